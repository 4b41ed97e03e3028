#pragma once

#include "ZAVCfgFilterableEffKind.h"
#include "ZAVCfgValueList.h"

/// A list of effectivity kinds.
class BREVANTA_EXPORT ZAVListValZAVCfgFilterableEffKind : public ZAVCfgValueList<ZAVCfgFilterableEffKind> {
public:
    ZAVListValZAVCfgFilterableEffKind();
    /// An empty list with room for `capacity` elements. The second argument is ignored.
    explicit ZAVListValZAVCfgFilterableEffKind(int capacity, int = 0);
};
