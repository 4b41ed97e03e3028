#pragma once

#include "ZAVCfgExpressionCacheImpl.h"

class ZAVCfgNavExpressionHelper {
public:
    /// The longest chain of inherited effectivities that is followed.
    static constexpr int kMaxInheritanceDepth = 1000;

    /// Gives the change references and inherited effectivities that the data depends on their expressions of one
    /// domain, through inherited effectivities to any depth. Afterwards no other object of the cache holds one.
    ///
    /// S_FALSE when, with decoupling on, a change that cannot be decoupled has no expression in the domain; the
    /// dependencies after it get none. E_FAIL for inherited effectivities in a cycle or in too long a chain.
    static HRESULT RestituteExpressionCriteria(const ZAVCfgExpressionCacheImpl& cache, const PLMCfgBinaryExprData& data,
                                               ZAVCfgDiversityDomain domain);
};
