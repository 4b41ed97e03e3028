/*
 * Gives tests separate instances, either default-constructed or made by the copy constructor,
 * which returning a const reference by value runs.
 */
#pragma once

#include "ZAVCfgFilteringNavServices.h"

/// Makes instances beside the singleton.
struct ZAVCfgFilteringNavServicesPeer {
    static ZAVCfgFilteringNavServices New() { return {}; }
    static ZAVCfgFilteringNavServices ConstructFrom(const ZAVCfgFilteringNavServices& other) { return other; }
};
