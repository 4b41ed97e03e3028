#include "ZAVCfgNavExpressionHelper.h"

#include "identity/Switches.h"
#include "support/Expressions.h"

#include <vector>

using namespace support;
using platform::Cast;

namespace {

PLMCfgInTraceClass s_trace("ZAVCfgNavExpressionHelper", "CfgNav");
const bool s_isDecouplingActivatedAtLoad = ZAVCfgInfraServices::IsDecouplingActivated() != 0;

constexpr auto kNull = "NULL pointer";

/// The walk of one read over what an expression depends on: the changes and inherited effectivities that it names,
/// those that their own expressions name, and so on. Each dependency gets the expression of the domain once its own
/// dependencies have theirs. The walk keeps its own stack, so that the deepest chain it accepts needs no more of the
/// thread's than a short one.
class Restitution {
public:
    Restitution(const Operation& op, const ZAVCfgExpressionCacheImpl& cache, ZAVCfgDiversityDomain domain,
                bool isDecoupling)
        : m_op(op), m_cache(cache), m_domain(domain), m_isDecoupling(isDecoupling)
    {}

    HRESULT Run(const PLMCfgBinaryExprData& data)
    {
        m_walks.push_back({&data});
        for (;;) {
            Walk& walk = m_walks.back();
            const PLMCfgBinaryExprData::List& changes = walk.data->getListExprImpactingCriteria();
            const PLMCfgBinaryExprData::List& inherited = walk.data->getListInheritedEffectivity();
            HRESULT status = S_OK;
            if (walk.next < changes.GetLength()) {
                status = Meet(Cast<PLMCfgEePredefEff>(*(changes.begin() + walk.next++)), Kind::Change);
            } else if (walk.next < changes.GetLength() + inherited.GetLength()) {
                const int position = walk.next++ - changes.GetLength();
                status = Meet(Cast<PLMCfgEeBasicEff>(*(inherited.begin() + position)), Kind::Inherited);
            } else if (m_walks.size() == 1) {
                return S_OK;
            } else {
                status = Finish();
            }
            // A change that stops the walk over one expression's dependencies stops that walk only: what depends
            // on that expression still gets it.
            while (status == S_FALSE) {
                if (m_walks.size() == 1) {
                    return S_FALSE;
                }
                status = Finish();
            }
        }
    }

    /// Whether the walk is within a dependency.
    bool IsNested() const { return m_walks.size() > 1; }

private:
    enum class Kind { Change, Inherited };

    /// The walk over the dependencies of one expression.
    struct Walk {
        const PLMCfgBinaryExprData* data;
        PLMCfgEeEffectivity* owner = nullptr; ///< null for the expression read
        Kind kind = Kind::Inherited;
        int next = 0; ///< among the changes, then among the inherited effectivities
    };

    enum class Progress { Unmet, Begun, Given, Stopping };

    const PLMCfgBinaryExprData& DataOf(const PLMCfgEeEffectivity* dependency) const
    {
        m_op.Require(dependency, kNull);
        const auto* data = Cast<PLMCfgBinaryExprData>(m_cache.m_mapGuid2Object.Get(dependency->getGuid()));
        m_op.Require(data, kNull);
        return *data;
    }

    /// Begins the walk over a dependency's own dependencies. S_FALSE for a change met before that stops the walk.
    HRESULT Meet(PLMCfgEeEffectivity* dependency, Kind kind)
    {
        const PLMCfgBinaryExprData& data = DataOf(dependency);
        if (kind == Kind::Change && !HasBytes(data)) {
            return S_OK;
        }
        const Progress progress = m_progress[dependency];
        if (progress == Progress::Given) {
            return S_OK;
        }
        if (progress == Progress::Stopping) {
            return S_FALSE;
        }
        const bool isChange = kind == Kind::Change;
        m_op.Require(progress == Progress::Unmet,
                     isChange ? "ERROR: cycle of changes through " : "ERROR: cycle of inherited effectivities through ",
                     dependency->getName());
        m_op.Require(m_walks.size() <= ZAVCfgNavExpressionHelper::kMaxInheritanceDepth,
                     isChange ? "ERROR: chain of changes too deep at "
                              : "ERROR: chain of inherited effectivities too deep at ",
                     dependency->getName());
        m_progress[dependency] = Progress::Begun;
        m_walks.push_back({&data, dependency, kind});
        return S_OK;
    }

    /// Gives the dependency of the walk that has come to its end its expression, and takes the walk off the stack.
    /// S_FALSE when it is a change that stops the walk that met it.
    HRESULT Finish()
    {
        const Walk walk = m_walks.back();
        m_walks.pop_back();
        HRESULT status = S_OK;
        if (walk.kind == Kind::Change) {
            auto& change = static_cast<PLMCfgEePredefEff&>(*walk.owner);
            status = m_isDecoupling ? GiveDecoupled(change, *walk.data) : GiveChange(change, *walk.data);
        } else {
            Give(*walk.owner, *Parse(m_op, *walk.data, kNull), m_domain);
        }
        m_progress[walk.owner] = status == S_OK ? Progress::Given : Progress::Stopping;
        return status;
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

    HRESULT GiveChange(PLMCfgEePredefEff& change, const PLMCfgBinaryExprData& data) const
    {
        Give(change, *Parse(m_op, data, kNull), m_domain);
        return S_OK;
    }

    /// A change that falls into an evolution and a variant half stands for the former, whatever the domain.
    HRESULT GiveDecoupled(PLMCfgEePredefEff& change, const PLMCfgBinaryExprData& data) const
    {
        auto status = PLMCfgBinaryExprParser::NoConfigChange;
        const auto expressions =
            Parse(m_op, data, "ERROR: Call to PLMCfgBinaryExprParser::Read() returns a null pointer.", &status,
                  "ERROR: Call to PLMCfgBinaryExprParser::Read() has failed.");
        if (status == PLMCfgBinaryExprParser::Decoupled || status == PLMCfgBinaryExprParser::Decouplable) {
            m_op.Info(status == PLMCfgBinaryExprParser::Decoupled ? "decoupled" : "decouplable");
            const bool hasHalf = Give(change, *expressions, CfgDomain_ConfigChange_Evolution) ||
                                 Give(change, *expressions, CfgDomain_ConfigChange_Variant);
            if (!hasHalf) {
                Operation::Leave(E_FAIL);
            }
            return S_OK;
        }
        if (status == PLMCfgBinaryExprParser::Undecouplable) {
            m_op.Info("undecouplable");
        }
        return Give(change, *expressions, m_domain) ? S_OK : S_FALSE;
    }

    const Operation& m_op;
    const ZAVCfgExpressionCacheImpl& m_cache;
    ZAVCfgDiversityDomain m_domain;
    bool m_isDecoupling;
    std::vector<Walk> m_walks;
    platform::HashMap<const PLMCfgEeEffectivity*, Progress> m_progress;
};

} // namespace

bool ZAVCfgNavExpressionHelper::IsDecouplingActivated()
{
    return s_isDecouplingActivatedAtLoad;
}

HRESULT ZAVCfgNavExpressionHelper::RestituteExpressionCriteria(const ZAVCfgExpressionCacheImpl& cache,
                                                               const PLMCfgBinaryExprData& data,
                                                               ZAVCfgDiversityDomain domain)
{
    for (PLMCfgEeEffectivity* stale : cache.m_restituted) {
        stale->setExpr(nullptr);
    }
    cache.m_restituted.clear();

    constexpr auto kSignature =
        "long __cdecl ZAVCfgNavExpressionHelper::RestituteExpressionCriteria(const class ZAVCfgExpressionCacheImpl &,const class PLMCfgBinaryExprData &,enum ZAVCfgDiversityDomain)";
    return Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        Restitution restitution(op, cache, domain, s_isDecouplingActivatedAtLoad);
        const HRESULT status = Operation::Attempt([&] { return restitution.Run(data); });
        if (FAILED(status) && restitution.IsNested()) {
            op.Error("ERROR: ZAVCfgNavExpressionHelper::RestituteExpressionCriteria FAILED.");
        }
        return status;
    });
}
