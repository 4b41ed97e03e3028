#include "ZAVCfgNavExpressionHelper.h"

#include "identity/Switches.h"
#include "support/Expressions.h"

using namespace support;
using platform::Cast;

namespace {

PLMCfgInTraceClass s_trace("ZAVCfgNavExpressionHelper", "CfgNav");

constexpr auto kNull = "NULL pointer";

/// The walk of one read over the dependencies of an expression.
class Restitution {
public:
    Restitution(const ZAVCfgExpressionCacheImpl& cache, ZAVCfgDiversityDomain domain, bool isDecoupling)
        : m_cache(cache), m_domain(domain), m_isDecoupling(isDecoupling)
    {}

    HRESULT Run(const PLMCfgBinaryExprData& data, int depth)
    {
        constexpr auto kSignature =
            "long __cdecl ZAVCfgNavExpressionHelper::RestituteExpressionCriteria(const class ZAVCfgExpressionCacheImpl &,const class PLMCfgBinaryExprData &,enum ZAVCfgDiversityDomain)";
        return Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
            for (PLMCfgInObject* change : data.getListExprImpactingCriteria()) {
                if (const HRESULT status = RestituteChange(op, Cast<PLMCfgEePredefEff>(change)); status != S_OK) {
                    return status;
                }
            }
            for (PLMCfgInObject* effectivity : data.getListInheritedEffectivity()) {
                RestituteInherited(op, Cast<PLMCfgEeBasicEff>(effectivity), depth + 1);
            }
            return S_OK;
        });
    }

private:
    enum class Progress { Unmet, Begun, Done };

    const PLMCfgBinaryExprData& DataOf(const Operation& op, const PLMCfgEeEffectivity* dependency) const
    {
        op.Require(dependency, kNull);
        const auto* data = Cast<PLMCfgBinaryExprData>(m_cache.m_mapGuid2Object.Get(dependency->getGuid()));
        op.Require(data, kNull);
        return *data;
    }

    /// Tells whether there is an expression for the domain.
    bool Give(PLMCfgEeEffectivity& dependency, PLMCfgDomainExpressions& expressions, ZAVCfgDiversityDomain domain) const
    {
        if (!expressions.ContainsKey(domain)) {
            return false;
        }
        m_cache.m_restituted.push_back(&dependency);
        dependency.setExpr(expressions.Remove(domain));
        return true;
    }

    HRESULT RestituteChange(const Operation& op, PLMCfgEePredefEff* change) const
    {
        const PLMCfgBinaryExprData& data = DataOf(op, change);
        if (!HasBytes(data)) {
            return S_OK;
        }
        if (m_isDecoupling) {
            return RestituteDecoupled(op, *change, data);
        }
        Give(*change, *Parse(op, data, kNull), m_domain);
        return S_OK;
    }

    /// A change that falls into an evolution and a variant half stands for the former, whatever the domain.
    HRESULT RestituteDecoupled(const Operation& op, PLMCfgEePredefEff& change, const PLMCfgBinaryExprData& data) const
    {
        auto status = PLMCfgBinaryExprParser::NoConfigChange;
        const auto expressions =
            Parse(op, data, "ERROR: Call to PLMCfgBinaryExprParser::Read() returns a null pointer.", &status,
                  "ERROR: Call to PLMCfgBinaryExprParser::Read() has failed.");
        if (status == PLMCfgBinaryExprParser::Decoupled || status == PLMCfgBinaryExprParser::Decouplable) {
            op.Info(status == PLMCfgBinaryExprParser::Decoupled ? "decoupled" : "decouplable");
            const bool hasHalf = Give(change, *expressions, CfgDomain_ConfigChange_Evolution) ||
                                 Give(change, *expressions, CfgDomain_ConfigChange_Variant);
            return hasHalf ? S_OK : E_FAIL;
        }
        if (status == PLMCfgBinaryExprParser::Undecouplable) {
            op.Info("undecouplable");
        }
        return Give(change, *expressions, m_domain) ? S_OK : S_FALSE;
    }

    void RestituteInherited(const Operation& op, PLMCfgEeBasicEff* effectivity, int depth)
    {
        const PLMCfgBinaryExprData& data = DataOf(op, effectivity);
        Progress& progress = m_progress[effectivity];
        if (progress == Progress::Done) {
            return;
        }
        op.Require(progress == Progress::Unmet, "ERROR: cycle of inherited effectivities through ",
                   effectivity->getName());
        op.Require(depth <= ZAVCfgNavExpressionHelper::kMaxInheritanceDepth,
                   "ERROR: chain of inherited effectivities too deep at ", effectivity->getName());
        progress = Progress::Begun;

        op.Check(Run(data, depth), "ERROR: ZAVCfgNavExpressionHelper::RestituteExpressionCriteria FAILED.");
        Give(*effectivity, *Parse(op, data, kNull), m_domain);
        m_progress[effectivity] = Progress::Done;
    }

    const ZAVCfgExpressionCacheImpl& m_cache;
    ZAVCfgDiversityDomain m_domain;
    bool m_isDecoupling;
    platform::HashMap<const PLMCfgEeBasicEff*, Progress> m_progress;
};

} // namespace

HRESULT ZAVCfgNavExpressionHelper::RestituteExpressionCriteria(const ZAVCfgExpressionCacheImpl& cache,
                                                               const PLMCfgBinaryExprData& data,
                                                               ZAVCfgDiversityDomain domain)
{
    static const bool s_isDecouplingActivated = ZAVCfgInfraServices::IsDecouplingActivated() != 0;

    for (PLMCfgEeEffectivity* stale : cache.m_restituted) {
        stale->setExpr(nullptr);
    }
    cache.m_restituted.clear();
    return Restitution(cache, domain, s_isDecouplingActivated).Run(data, 0);
}
