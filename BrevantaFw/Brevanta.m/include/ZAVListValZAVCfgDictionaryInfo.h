#pragma once

#include "ZAVCfgDictionaryInfo.h"
#include "ZAVCfgInfoList.h"

/// A list of models, told apart by their `plmid`.
class BREVANTA_EXPORT ZAVListValZAVCfgDictionaryInfo : public ZAVCfgInfoList<ZAVCfgDictionaryInfo> {
public:
    ZAVListValZAVCfgDictionaryInfo();
    /// An empty list with room for `capacity` elements. The second argument is ignored.
    explicit ZAVListValZAVCfgDictionaryInfo(int capacity, int = 0);
};
