#pragma once

#include "BrevantaExport.h"

#include "system/Strings.h"

/// What the effectivity of one filterable object is made of, in one diversity domain. At first no flag is set.
class BREVANTA_EXPORT ZAVCfgFilterableEffKind {
public:
    ZAVCfgFilterableEffKind();
    ZAVCfgFilterableEffKind(const ZAVCfgFilterableEffKind&) = default;
    ZAVCfgFilterableEffKind& operator=(const ZAVCfgFilterableEffKind&);

    /// Two kinds differ when any flag does.
    bool operator==(const ZAVCfgFilterableEffKind&) const = default;
    int operator!=(const ZAVCfgFilterableEffKind& other) const;

    /// A line for each flag, such as "hasEvolution = TRUE".
    ZAVUnicodeString toString() const;

    bool hasEvolution = false;
    bool hasVariant = false;
    bool hasChange = false;
    bool hasBuild = false;
    bool hasManuf = false;
    bool hasState = false;
    bool hasMilestone = false;
    bool hasTrue = false;
    bool hasFalse = false;
    bool hasnoEff = false;
};
