#pragma once

#include "ZAVCfgExpressionCacheImpl.h"

class ZAVCfgNavExpressionHelper {
public:
    /// The longest chain of changes and inherited effectivities, one named by the other, that is followed.
    static constexpr int kMaxInheritanceDepth = 1000;

    /// The platform's decoupling switch as the module was loaded with it. The reads of effectivities parse by it as
    /// the restitution does, whatever the switch says later.
    static bool IsDecouplingActivated();

    /// Gives the change references and inherited effectivities that the data depends on their expressions of one
    /// domain, and so those that their expressions depend on, to any depth up to that limit. Afterwards no other
    /// object of the cache holds one. Needs no more of the thread's stack for a deep chain than for a short one.
    ///
    /// S_FALSE when, with decoupling on, a change that cannot be decoupled has no expression in the domain; the
    /// dependencies of the same expression after it get none. E_FAIL for changes or inherited effectivities in a cycle
    /// or in too long a chain.
    static HRESULT RestituteExpressionCriteria(const ZAVCfgExpressionCacheImpl& cache, const PLMCfgBinaryExprData& data,
                                               ZAVCfgDiversityDomain domain);
};
