#pragma once

#include "ZAVCfgConfiguredEntityInfo.h"
#include "ZAVCfgInfoList.h"

/// A list of configured entities, told apart by their `plmid`.
class BREVANTA_EXPORT ZAVListValZAVCfgConfiguredEntityInfo : public ZAVCfgInfoList<ZAVCfgConfiguredEntityInfo> {
public:
    ZAVListValZAVCfgConfiguredEntityInfo();
    /// An empty list with room for `capacity` elements. The second argument is ignored.
    explicit ZAVListValZAVCfgConfiguredEntityInfo(int capacity, int = 0);
};
