#pragma once

#include "BrevantaExport.h"

#include "core/Domains.h"
#include "system/Lists.h"

/// One effectivity in one diversity domain. A plain value: a copy holds every field.
class BREVANTA_EXPORT ZAVCfgEffectivityInfo {
public:
    ZAVCfgEffectivityInfo();
    ZAVCfgEffectivityInfo(const ZAVCfgEffectivityInfo&);
    ZAVCfgEffectivityInfo(ZAVCfgEffectivityInfo&&) noexcept = default;
    ZAVCfgEffectivityInfo& operator=(const ZAVCfgEffectivityInfo&);
    ZAVCfgEffectivityInfo& operator=(ZAVCfgEffectivityInfo&&) noexcept = default;
    virtual ~ZAVCfgEffectivityInfo();

    /// Only the bytes of `exprBinary` count.
    int operator==(const ZAVCfgEffectivityInfo& other) const;
    int operator!=(const ZAVCfgEffectivityInfo& other) const;

    /// The fields, for people to read. A domain that has no name is written as its number.
    ZAVUnicodeString toString() const;

    ZAVCfgDiversityDomain domain = CfgDomain_Unset;
    ZAVUnicodeString coupleId; ///< The couple that the effectivity belongs to.
    ZAVUnicodeString context;
    ZAVBinary exprBinary;                ///< The compiled form of the expression.
    ZAVListValZAVUnicodeString criteria; ///< The names of the criteria that the expression uses.
};
