/*
 * Answers questions about the effectivities of instances, either from an expression cache that a
 * fetch has filled beforehand or by direct queries. A cached read finds the effectivity by the
 * instance's key, restores the criteria it depends on, parses it, picks one domain's expression
 * and transforms that in place before it is written as XML or classified. Comparisons work on
 * compiled forms, and the query methods follow relations from instances to configurations, models
 * and criteria. Helpers report failures through op, which ends the operation, and the public
 * methods return an HRESULT; in cached reads, S_FALSE means that there is no effectivity to give.
 */
#include "ZAVCfgFilterableAccess.h"

#include "ZAVCfgExpressionCacheBuilder.h"
#include "ZAVCfgNavExpressionHelper.h"
#include "query/CompiledForms.h"
#include "query/RelatedObjects.h"
#include "support/Expressions.h"
#include "support/Query.h"
#include "system/Environment.h"

#include <array>
#include <span>

using namespace support;

namespace {

PLMCfgInTraceClass s_trace("ZAVCfgFilterableAccess", "CfgNav");

} // namespace

// Effectivities

namespace {

using platform::Cast;

constexpr auto kNull = "NULL pointer";

/// How a read words the failures on the road that GetEffectivityData and GetEffectivityKind share.
struct ReadWording {
    const char* dataAbsent;
    const char* dataMistyped = kNull;
    const char* expressionsNull;
    const char* expressionMistyped = kNull;
    const char* substituteFailed;
    const char* modelAbsent = kNull;
    const char* viewFailed;
};

constexpr ReadWording kDataWording = {
    .dataAbsent = "pInObject is a NULL pointer",
    .expressionsNull = "pDomain2ExpressionMap is a NULL pointer",
    .substituteFailed = "ERROR : substituteReferencedEffsByCriteria FAILED",
    .viewFailed = "ERROR: transformToView FAILED.",
};

constexpr ReadWording kKindWording = {
    .dataAbsent = "ERROR: No Effectivity in map for specified Uuid.",
    .dataMistyped = "ERROR: Retrieved object isn't a PLMCfgBinaryExprData.",
    .expressionsNull = "ERROR: Call to PLMCfgBinaryExprParser::Read() returns a null pointer.",
    .expressionMistyped = "ERROR : Retrieved object isn't a PLMCfgEeEffectivityExpression.",
    .substituteFailed = "ERROR: Call to substituteReferencedEffsByCriteria has failed.",
    .modelAbsent = "ERROR: Unable to retrieve dictionary into EeContext",
    .viewFailed = "ERROR: Call to transformToView has failed",
};

// The value is the index into names, so the arrays must list the names in the order of the
// enumerators' values, starting at 0. In TraceDomain, 2 gives " = CfgDomain_ConfigChange" and 9
// gives " Unknown domain (9)": the opening bracket belongs to the text passed in, the closing one
// is added here.
void TraceEnum(const Operation& op, Message label, int value, std::span<const char* const> names, const char* unknown)
{
    if (value >= 0 && value < std::ssize(names)) {
        op.Info(label, names[value]);
    } else {
        op.Info(label, unknown, value, ")");
    }
}

void TraceDomain(const Operation& op, ZAVCfgDiversityDomain domain, Here here = {})
{
    static constexpr std::array kNames = {" = CfgDomain_Unset",
                                          " = CfgDomain_KPR",
                                          " = CfgDomain_ConfigChange",
                                          " = CfgDomain_EngineeringActivation",
                                          " = CfgDomain_ConfigChange_Evolution",
                                          " = CfgDomain_ConfigChange_Variant"};
    TraceEnum(op, {"in_domain", here}, domain, kNames, " Unknown domain (");
}

void TraceView(const Operation& op, ZAVCfgEffectivityView view, Here here = {})
{
    static constexpr std::array kNames = {" = CfgEffectivityView_Unset", " = CfgEffectivityView_Source",
                                          " = CfgEffectivityView_Current", " = CfgEffectivityView_Projected"};
    TraceEnum(op, {"in_effectivityView", here}, view, kNames, " Unknown view (");
}

/// The steps of one read of one instance's effectivity, in the order in which they are taken.
class EffectivityRead {
public:
    // Keeps references to op, wording and cache, which must outlive the object, and looks the
    // effectivity up at once. An instance without an entry leaves m_effectivity null, and the
    // caller has to rule that out with IsInCache before it calls Data or Name, which dereference
    // it.
    EffectivityRead(const Operation& op, const ReadWording& wording, const ZAVCfgExpressionCacheImpl& cache,
                    const ZAVPLMID& instance, ZAVCfgDiversityDomain domain)
        : m_op(op), m_wording(wording), m_cache(cache), m_instance(KeyOf(op, instance)),
          m_effectivity(cache.m_mapInstance2Effectivity.Get(m_instance)), m_domain(domain)
    {}

    bool IsInCache() const { return m_effectivity != nullptr; }

    const PLMCfgBinaryExprData& Data() const
    {
        const PLMCfgInObject* object = m_cache.m_mapGuid2Object.Get(*m_effectivity);
        m_op.Require(object, m_wording.dataAbsent);
        // Cast gives null for an object of another type, so the second check tells a mistyped
        // entry from a missing one.
        const auto* data = Cast<PLMCfgBinaryExprData>(object);
        m_op.Require(data, m_wording.dataMistyped);
        return *data;
    }

    ZAVUnicodeString Name() const
    {
        const PLMCfgEeDicoObject* effectivity = m_cache.m_pExpressionContext->GetEEObject(*m_effectivity);
        m_op.Require(effectivity, kNull);
        return ZAVCfgTypesConversionServices::ConvertString(effectivity->getName());
    }

    // Prepares the expressions that this one depends on, for the read's domain. Both readers call
    // it before Unserialize, and a new reader has to keep that order.
    void Restitute(const PLMCfgBinaryExprData& data) const
    {
        m_op.Check(ZAVCfgNavExpressionHelper::RestituteExpressionCriteria(m_cache, data, m_domain),
                   "ERROR: ZAVCfgNavExpressionHelper::RestituteExpressionCriteria FAILED.");
    }

    // Parses the data into expressions by domain and keeps them in m_expressions. The option is
    // passed by address while decoupling is on and as null otherwise. A second call would free the
    // first set and leave m_expression dangling until ChooseExpression has run again.
    void Unserialize(const PLMCfgBinaryExprData& data)
    {
        auto decoupling = PLMCfgBinaryExprParser::NoConfigChange;
        m_expressions = Parse(m_op, data, m_wording.expressionsNull,
                              ZAVCfgNavExpressionHelper::IsDecouplingActivated() ? &decoupling : nullptr);
    }

    /// False when the effectivity has no expression in the domain.
    bool ChooseExpression()
    {
        PLMCfgEeExpression* expression = m_expressions->Get(m_domain);
        m_expression = Cast<PLMCfgEeEffectivityExpression>(expression);
        // Cast gives null for null, so the pointers are equal both for the right type and for a
        // domain without an expression. They differ just when there is an expression of another
        // type, and that is a failure.
        m_op.Require(m_expression == expression, m_wording.expressionMistyped);
        return m_expression != nullptr;
    }

    // Works on the expression that ChooseExpression found, as do ApplyView, Transform, Write and
    // Classify, so that has to have returned true first. Each case returns, so the failure at the
    // end is met by a mode outside the three.
    void ApplyMode(ZAVCfgFilterableAccess::InheritedEffectivitiesMode mode) const
    {
        switch (mode) {
        case ZAVCfgFilterableAccess::InheritedEffs_Keep:
            return;
        case ZAVCfgFilterableAccess::InheritedEffs_SubstituteByCriteria:
            m_op.Check(m_expression->substituteReferencedEffsByCriteria(), m_wording.substituteFailed);
            return;
        case ZAVCfgFilterableAccess::InheritedEffs_DeleteCriteria:
            m_op.Check(m_expression->deleteInheritedCriteria(), "ERROR : deleteInheritedCriteria FAILED.");
            return;
        }
        m_op.Fail(E_FAIL, "ERROR : unexpected inherited eff mode");
    }

    // Rewrites the expression in place. ApplyingView maps the interface's view to the one that the
    // expressions use, and the attached models go with it; outside the domains of configuration
    // change that set is empty.
    void ApplyView(ZAVCfgEffectivityView view) const
    {
        m_op.Check(m_expression->transformToView(ZAVCfgConstantsConversion::ApplyingView(view), AttachedModels()),
                   m_wording.viewFailed);
    }

    // Takes the steps in the caller's order, repeats included: Develop then Simplify ends with a
    // simplified form, the reverse with a developed one. A number that is neither is passed over
    // without failure, and an empty collection leaves the expression as it is.
    void Transform(const ZAVRawCollint& transformations) const
    {
        for (const int transformation : transformations) {
            if (transformation == ZAVCfgFilterableAccess::Transformation_Develop) {
                m_op.Check(m_expression->develop(), "ERROR: develop FAILED.");
            } else if (transformation == ZAVCfgFilterableAccess::Transformation_Simplify) {
                m_op.Check(m_expression->simplify(), "ERROR: simplify FAILED.");
            }
        }
    }

    // Fills xml and returns the objects that the text refers to, which AppendIdentifiers then
    // resolves. The fallback alters the expression itself, so a step that needs the expression as
    // Transform left it has to come before this one.
    PLMCfgXMLV2ExpressionData Write(bool withDescription, ZAVUnicodeString& xml) const
    {
        PLMCfgXMLV2ExpressionData written;
        const auto write = [&] {
            return ZAVCfgXMLExprParser::Write(*m_expression, m_cache, xml, written, withDescription);
        };
        if (FAILED(write())) {
            // What is too deep or too shared for the writer may fit once developed and simplified. A normal form too
            // large to make leaves the expression to simplify: only the second write decides.
            m_expression->develop();
            m_expression->simplify();
            m_op.Check(write(), "ERROR: ZAVCfgXMLExprParser::Write FAILED.");
        }
        return written;
    }

    // The flag is stored by instance, not by effectivity, and its number is cast to the
    // enumeration, so whoever fills the map must store the enumerators' values. An instance
    // without a flag fails the read.
    ZAVCfgFilterableAccess::FilteringCacheStatus CacheStatus() const
    {
        const PLMCfgInIntHolder* flag = m_cache.m_mapInstance2SyncFlag.Get(m_instance);
        m_op.Require(flag, kNull);
        return static_cast<ZAVCfgFilterableAccess::FilteringCacheStatus>(*flag);
    }

    // Turns context objects into identifiers through the cache's map from key to identifier. The
    // list is added to, not emptied, so earlier contents stay. A reference without an identifier
    // ends the read, with those before it already appended.
    void AppendIdentifiers(const PLMCfgInSet<const PLMCfgEeDicoObject*>& references, ZAVListValZAVPLMID& identifiers,
                           Message absent) const
    {
        for (const PLMCfgEeDicoObject* reference : references) {
            const ZAVPLMID* identifier = m_cache.m_mapGuid2PLMID.Get(reference->getGuid());
            m_op.Require(identifier, absent);
            identifiers.Append(*identifier);
        }
    }

    ZAVCfgFilterableEffKind Classify() const
    {
        // The visitor sees the expression as it stands, so the kinds found depend on the mode,
        // view and transformations applied before.
        PLMCfgEeVisitor_GetCriteriaTypes visitor;
        m_op.Check(m_expression->runConstVisitor(visitor),
                   "ERROR: Call to runConstVisitor PLMCfgEeVisitor_GetCriteriaTypes has failed.");
        const PLMCfgEVCClassification& found = visitor.getResultClassification();
        ZAVCfgFilterableEffKind kind;
        kind.hasTrue = found.isTrue();
        kind.hasFalse = found.isFalse();
        // Evolution is the wide flag: a milestone or a date sets it as well. When the
        // classification has a milestone and nothing else, hasEvolution and hasMilestone are both
        // true, while hasVariant and hasChange are false.
        kind.hasEvolution = found.isEvolution() || found.isMilestone() || found.isDate();
        kind.hasVariant = found.isVariant();
        kind.hasChange = found.isChange();
        kind.hasBuild = found.isEvolutionType(PLMCfgEeSerialVar::Unit);
        kind.hasManuf = found.isEvolutionType(PLMCfgEeSerialVar::ManufacturingPlan);
        kind.hasState = found.isEvolutionType(PLMCfgEeSerialVar::ProductState);
        kind.hasMilestone = found.isMilestone();
        m_op.Info("", [&] { return found.toString(); });
        m_op.Info("", [&] { return kind.toString(); });
        return kind;
    }

private:
    /// The models of the instance's owner, which count only in the domains of configuration change.
    PLMCfgEeExpression::ModelSet AttachedModels() const
    {
        PLMCfgEeExpression::ModelSet models;
        const bool countsModels = m_domain == CfgDomain_ConfigChange || m_domain == CfgDomain_ConfigChange_Evolution ||
                                  m_domain == CfgDomain_ConfigChange_Variant;
        // A domain that does not count models and an instance without an entry both give a null
        // pointer, and with it an empty set. A key that is listed must be known to the context;
        // otherwise the read fails rather than leave a model out.
        if (const auto* keys = countsModels ? m_cache.m_mapInstance2AttachedModels.Get(m_instance) : nullptr) {
            for (const PLMCfgInGuid& key : *keys) {
                const PLMCfgEeDicoObject* model = m_cache.m_pExpressionContext->GetEEObject(key);
                m_op.Require(model, m_wording.modelAbsent);
                models.Put(model);
            }
        }
        return models;
    }

    const Operation& m_op;
    const ReadWording& m_wording;
    const ZAVCfgExpressionCacheImpl& m_cache;
    // Declared before m_effectivity, since members are initialized in order of declaration and the
    // lookup of the effectivity uses this key.
    PLMCfgInGuid m_instance;
    // Points into the cache's map; null when the instance has no effectivity there.
    const PLMCfgInGuid* m_effectivity;
    ZAVCfgDiversityDomain m_domain;
    std::unique_ptr<PLMCfgDomainExpressions> m_expressions;
    PLMCfgEeEffectivityExpression* m_expression = nullptr; ///< one of m_expressions
};

} // namespace

HRESULT ZAVCfgFilterableAccess::FetchEffectivityData(const ZAVListValZAVPLMID& in_instances,
                                                     ZAVCfgExpressionCache*& out_expressionCache,
                                                     unsigned char in_withDescription)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgFilterableAccess::FetchEffectivityData(const class ZAVListValZAVPLMID &,class ZAVCfgExpressionCache *&,unsigned char)";
    return Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        op.Flag("in_withDescription", in_withDescription != 0);
        // Read once, on the first call, so a later change of the environment has no effect in the
        // process. The variables count by being set, whatever their value, and either one turns
        // the description on for callers that pass 0.
        static const bool s_FillDescriptionInEffXML = ZAVGetEnv("WNZ_FillDescriptionInEffXML") != nullptr;
        static const bool s_FillDescriptionInEffXML_WithHP = ZAVGetEnv("WNZ_FillDescriptionInEffXML_WithHP") != nullptr;
        const bool withDescription =
            in_withDescription != 0 || s_FillDescriptionInEffXML_WithHP || s_FillDescriptionInEffXML;

        RecordSet records;
        op.Check(ZAVCfgRetrieveExpressionRelatedObjects::RunNavigateQueryForPointedObj(in_instances, Out(records),
                                                                                       withDescription),
                 "ERROR: Internal_RunNavigateQueryForPointedObj failed.");
        // Assigned last, so a failed query or build leaves the caller's pointer as it was.
        out_expressionCache = NewExpressionCache(op, records, withDescription);
        return S_OK;
    });
}

HRESULT ZAVCfgFilterableAccess::GetEffectivityData(
    const ZAVCfgExpressionCache& in_expressionCache, const ZAVPLMID& in_filterable, ZAVCfgDiversityDomain in_domain,
    ZAVCfgEffectivityView in_effectivityView, InheritedEffectivitiesMode in_inheritedEffectivitiesMode,
    const ZAVRawCollint& in_transformations, unsigned char in_exprWithDescription,
    ZAVUnicodeString& out_effectivityName, ZAVUnicodeString& out_filterableEffectivityExpression,
    ZAVListValZAVPLMID& out_inheritedEffectivities, ZAVListValZAVPLMID& out_criteria,
    FilteringCacheStatus& out_filteringCacheStatus)
{
    // The read proper, called further down inside the trace. S_FALSE comes about in two ways: an
    // instance that is not in the cache leaves the outputs untouched, while a domain without an
    // expression sets the name, empties the expression and gives the status as synchronised,
    // without touching the two lists.
    const auto readData = [&](const Operation& op) {
        op.Require(in_expressionCache.m_pImpl, "in_expressionCache is a NULL pointer");
        // A cache built without descriptions cannot supply them, so the request is refused instead
        // of giving an expression that lacks them. A cache that has them also serves a caller who
        // wants none.
        if (in_exprWithDescription != 0 && !in_expressionCache.m_pImpl->m_withDescription) {
            op.Fail(E_INVALIDARG, "the description is asked though it is not in the cache");
        }
        EffectivityRead read(op, kDataWording, *in_expressionCache.m_pImpl, in_filterable, in_domain);
        if (!read.IsInCache()) {
            op.Info("Instance Not found in cache");
            return S_FALSE;
        }
        const PLMCfgBinaryExprData& data = read.Data();
        out_effectivityName = read.Name();
        read.Restitute(data);
        op.Info("", [&] { return data.toString(); });
        read.Unserialize(data);
        if (!read.ChooseExpression()) {
            out_filterableEffectivityExpression = {};
            out_filteringCacheStatus = FilteringCache_Synchronised;
            return S_FALSE;
        }
        // The three change one expression in place, so each works on the outcome of the one
        // before: inherited effectivities are dealt with first, then the view is taken, and the
        // caller's transformations act on that result.
        read.ApplyMode(in_inheritedEffectivitiesMode);
        read.ApplyView(in_effectivityView);
        read.Transform(in_transformations);

        const auto written = read.Write(in_exprWithDescription != 0, out_filterableEffectivityExpression);
        out_filteringCacheStatus = read.CacheStatus();
        read.AppendIdentifiers(written.changeReferences, out_criteria, kNull);
        read.AppendIdentifiers(written.inheritedEffectivities, out_inheritedEffectivities,
                               "ERROR: GetPLMID in cache FAILED.");
        return S_OK;
    };

    constexpr auto kSignature =
        "long __cdecl ZAVCfgFilterableAccess::GetEffectivityData(const class ZAVCfgExpressionCache &,const class ZAVPLMID &,enum ZAVCfgDiversityDomain,enum ZAVCfgEffectivityView,enum ZAVCfgFilterableAccess::InheritedEffectivitiesMode,const class ZAVRawCollint &,unsigned char,class ZAVUnicodeString &,class ZAVUnicodeString &,class ZAVListValZAVPLMID &,class ZAVListValZAVPLMID &,enum ZAVCfgFilterableAccess::FilteringCacheStatus &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        op.Flag("in_exprWithDescription", in_exprWithDescription != 0);
        op.Value("in_filterable", in_filterable);
        TraceDomain(op, in_domain);
        TraceView(op, in_effectivityView);
        // The read runs as an operation of its own whose outcome comes back as a status, so the
        // expression is traced after S_FALSE or a failure too, with whatever the caller's string
        // then holds.
        const HRESULT status = Untraced(s_trace, readData);
        op.Value("out_filterableEffectivityExpression", out_filterableEffectivityExpression);
        return status;
    });
}

HRESULT ZAVCfgFilterableAccess::GetEffectivityKind(const ZAVCfgExpressionCache& in_expressionCache,
                                                   const ZAVPLMID& in_filterable,
                                                   const ZAVRawCollint& in_transformations,
                                                   ZAVCfgFilterableEffKind& out_kind, ZAVCfgDiversityDomain in_domain,
                                                   ZAVCfgEffectivityView in_effectivityView)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgFilterableAccess::GetEffectivityKind(const class ZAVCfgExpressionCache &,const class ZAVPLMID &,const class ZAVRawCollint &,class ZAVCfgFilterableEffKind &,enum ZAVCfgDiversityDomain,enum ZAVCfgEffectivityView)";
    // Set before the read starts, so that S_FALSE and a failure both leave a kind that says there
    // is no effectivity. Classify's result replaces the whole object once the read has got
    // through.
    out_kind = {};
    out_kind.hasnoEff = true;
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        op.Info("Check input cache object");
        op.Require(in_expressionCache.m_pImpl, "ERROR: Null pointer on internal expression cache.");
        op.Info("1. Get UUID of instance");
        EffectivityRead read(op, kKindWording, *in_expressionCache.m_pImpl, in_filterable, in_domain);
        op.Info("2. Retrieve UUID of eff object");
        if (!read.IsInCache()) {
            op.Info("Instance Not found in cache.");
            return S_FALSE;
        }
        op.Info("3. Retrieve eff expression data");
        const PLMCfgBinaryExprData& data = read.Data();
        op.Info("4. Explore dependencies to create all dependency expressions (RECURSIVE)");
        read.Restitute(data);
        op.Info("5. Unserialize eff");
        op.Flag("_Decoupling", ZAVCfgNavExpressionHelper::IsDecouplingActivated());
        read.Unserialize(data);
        op.Info("6. Get given domain expression");
        TraceDomain(op, in_domain);
        if (!read.ChooseExpression()) {
            op.Info("no effectivity for the domain");
            return S_FALSE;
        }
        op.Info("7. Apply inherited-effs mode");
        // Fixed here, unlike in GetEffectivityData: references to inherited effectivities are
        // replaced by criteria, so that Classify finds the kinds of criteria behind them.
        read.ApplyMode(InheritedEffs_SubstituteByCriteria);
        op.Info("8. Compute View");
        read.ApplyView(in_effectivityView);
        op.Info("9. Apply transformations");
        read.Transform(in_transformations);
        op.Info("10. Retrieve criteria types of expression");
        out_kind = read.Classify();
        return S_OK;
    });
}

HRESULT ZAVCfgFilterableAccess::GetEffectivityKind(const ZAVCfgExpressionCache& in_expressionCache,
                                                   const ZAVPLMID& in_filterable, ZAVCfgFilterableEffKind& out_kind,
                                                   ZAVCfgDiversityDomain in_domain)
{
    // The empty collection makes Transform do nothing, so the expression is classified as the
    // current view leaves it.
    return GetEffectivityKind(in_expressionCache, in_filterable, {}, out_kind, in_domain, CfgEffectivityView_Current);
}

HRESULT ZAVCfgFilterableAccess::GetEffectivityKind(const ZAVListValZAVPLMID& /*in_filterables*/,
                                                   ZAVListValZAVCfgFilterableEffKind& /*out_kinds*/)
{
    return E_NOTIMPL;
}

// Comparisons

namespace {

struct Comparison {
    // The type is taken from IsEqual, so a further comparison has to have the same signature to go
    // into the table.
    decltype(&ZAVCfgExpressionComparisonServices::IsEqual) run;
    const char* failed;
};

/// Indexed by EffectivityComparisonTest.
constexpr Comparison kComparisons[] = {
    {&ZAVCfgExpressionComparisonServices::IsEqual, "ERROR, ZAVCfgExpressionComparisonServices::IsEqual FAILED."},
    {&ZAVCfgExpressionComparisonServices::IsIntersect,
     "ERROR, ZAVCfgExpressionComparisonServices::IsIntersect FAILED."},
    {&ZAVCfgExpressionComparisonServices::IsIncluding,
     "ERROR, ZAVCfgExpressionComparisonServices::IsIncluding FAILED."},
};

// Asks for the effectivity forms alone: the two configuration lists are there because the call
// wants them, and their contents are dropped.
ZAVListValZAVBinary CompiledEffectivities(const Operation& op, const ZAVListValZAVPLMID& instances, Here here = {})
{
    ZAVListValZAVBinary forms;
    ZAVListValZAVBinary configurationForms;
    ZAVListValZAVPLMID configurations;
    op.Check(ZAVCfgInstanceInternalNavServices::RetrieveCompiledForms(instances, forms, configurationForms,
                                                                      configurations, /*withEffectivities=*/1,
                                                                      /*withConfigurations=*/0),
             {"ERROR : ZAVCfgInstanceInternalNavServices::RetrieveCompiledForms FAILED.", here});
    return forms;
}

ZAVRawCollint Compare(const Operation& op, ZAVCfgFilterableAccess::EffectivityComparisonTest test,
                      const ZAVBinary& reference, ZAVCfgEffectivityView referenceView,
                      const ZAVListValZAVBinary& others, ZAVCfgEffectivityView othersView)
{
    op.Require(test >= 0 && test < std::ssize(kComparisons),
               "ERROR : This case is most highly improbable, and should be impossible.");
    const Comparison& comparison = kComparisons[test];
    ZAVListValZAVBoolean verdicts;
    op.Check(comparison.run(reference, others, ZAVCfgConstantsConversion::ApplyingView(referenceView),
                            ZAVCfgConstantsConversion::ApplyingView(othersView), verdicts),
             comparison.failed);

    ZAVRawCollint results;
    // The verdicts are brought to 0 or 1, so that a caller can test for 1: verdicts 0 and 255 give
    // 0 and 1.
    for (const unsigned char holds : verdicts) {
        results.Append(holds != 0 ? 1 : 0);
    }
    return results;
}

} // namespace

HRESULT ZAVCfgFilterableAccess::CompareEffectivity(EffectivityComparisonTest in_test,
                                                   ZAVCfgEffectivityExpressionHandler& in_handler,
                                                   const ZAVListValZAVPLMID& in_instances, ZAVRawCollint& out_results,
                                                   ZAVCfgEffectivityView in_view)
{
    return Untraced(s_trace, [&](const Operation& op) {
        // Emptied first, so a failure later on leaves no results of an earlier call.
        out_results.RemoveAll();
        const ZAVListValZAVBinary forms = CompiledEffectivities(op, in_instances);
        const auto* reference = in_handler.getInternal();
        op.Require(reference, "ERROR : return value of getInternal is null");
        // The form that the handler was given means what its normal form does, and may be far smaller.
        out_results = Compare(op, in_test, reference->GetComparedBinary(), in_view, forms, in_view);
        return S_OK;
    });
}

HRESULT ZAVCfgFilterableAccess::CompareEffectivity(EffectivityComparisonTest in_test, const ZAVPLMID& in_reference,
                                                   const ZAVListValZAVPLMID& in_instances, ZAVRawCollint& out_results,
                                                   ZAVCfgEffectivityView in_firstView,
                                                   ZAVCfgEffectivityView in_secondView)
{
    return Untraced(s_trace, [&](const Operation& op) {
        out_results.RemoveAll();
        const ZAVListValZAVBinary forms = CompiledEffectivities(op, in_instances);
        // The reference goes through the same call as the instances, as a list of one, so both
        // sides are forms from one source. The lists count from 1: reference[1] is that one form,
        // and the size has to be checked before it is taken.
        const ZAVListValZAVBinary reference = CompiledEffectivities(op, {in_reference});
        op.Require(reference.Size() == 1, "ERROR : returned list is of unexpected length");
        out_results = Compare(op, in_test, reference[1], in_firstView, forms, in_secondView);
        return S_OK;
    });
}

// Queries

namespace {

constexpr Wording kConfigurationWording = {
    .statementNull = "st is a NULL pointer.",
    .resultsNull = "piResults is a NULL pointer.",
};

constexpr Wording kInstanceWording = {
    .metadataNull = "ERROR: piMetadataService is a NULL pointer.",
    .statementServiceNull = "ERROR: piStatementService is a NULL pointer.",
    .statementNull = "ERROR: piStatement is a NULL pointer.",
    .filterNull = "ERROR: piFilter is a NULL pointer.",
    .criteriaNull = "ERROR: piFilterCriteria is a NULL pointer.",
    .conditionNull = "ERROR: piFilterCondition is a NULL pointer.",
    .hopNull = "ERROR: piFilterRelation is a NULL pointer",
    .resultsNull = "piResults is a NULL pointer.",
    .readerNull = "ERROR: pAttrAccess is a NULL pointer",
    .textNull = "ERROR: pTemp is a NULL pointer",
    .relationNull = "ERROR: Call to GetSemanticRelation () returns a null pointer",
};

// Stops at the first object of another kind, before the callers make their query. An empty list
// passes, which is why GetUnifiedEffectivity tests for that itself.
void RequireCoreInstances(const Operation& op, const ZAVListValZAVPLMID& objects, Here here = {})
{
    for (const ZAVPLMID& object : objects) {
        if (!IsKindOf(object, ZAVPLMTypeId_CoreInstance)) {
            op.Fail(E_INVALIDARG, {"ERROR: Check if input PLMID is of PLMCoreInstance type FAILED.", here});
        }
    }
}

Type InstanceType(Types& types)
{
    return types.ById(ZAVPLMTypeId_CoreInstance, "ERROR: pTypeInputInstance is a NULL pointer.");
}

/// The types on the road from an instance to the models of its effectivity.
struct EffectivityTypes {
    Type instance;
    Type effectivity;
    Type model;
};

// The lookups run in the order written, as in a braced list, and the first missing type ends the
// operation. That holds for the model too, even when the caller uses just the other two, as
// QueryEffectivities does.
EffectivityTypes LookUpEffectivityTypes(const Operation& op)
{
    Types types(op, kInstanceWording);
    return {InstanceType(types),
            types.ById(ZAVPLMTypeId_WKMCfgEffectivity, "ERROR: pTypeEffectivity is a NULL pointer."),
            types.Entity(entity_Model, "ERROR: pTypeModel is a NULL pointer")};
}

// Records that come back as errors are skipped, and the others are still appended, behind what the
// list already has.
void AppendReadable(const Operation& op, const Query& query, ZAVListValZAVPLMID& objects, Here here = {})
{
    for (const Record& record : query.Run(ErrorRecords::Skip, here)) {
        const ZAVPLMID id = record.Id(here);
        op.Value({"plmid", here}, id);
        objects.Append(id);
    }
}

// The relation runs from the effectivity to the instance, so it is followed backwards here.
// Dependencies::Read meets it from the other end, by the same role, and learns from it which
// instance the effectivity belongs to.
Records QueryEffectivities(const Operation& op, const ZAVListValZAVPLMID& instances)
{
    const EffectivityTypes types = LookUpEffectivityTypes(op);
    const Query query(op, kInstanceWording);
    query.Mode(Navigate).Select(types.effectivity, A_Y_Expression).Hint(types.effectivity, {{3, 0}}).Treat(instances);
    query.Where(AllOf).Hop(types.instance, types.effectivity, PointedAtBy, {.role = SR_Role_FilterableObject});
    return query.Run(ErrorRecords::Skip);
}

/// Sorts what effectivities point at into the lists of GetDependencies.
struct Dependencies {
    void Read(const Operation& op, const Record& effectivity);

    ZAVListValZAVPLMID& criteriaModels;
    ZAVListValZAVPLMID& expressionCriteria;
    ZAVListValZAVPLMID& impactingCriteria;
    /// Has a key for each instance asked about.
    platform::HashMap<ZAVPLMID, ZAVUnicodeString> expressionOf;
    bool hasRead = false;
};

// A relation of another role is traced and passed over. Say an effectivity has one criteria model,
// one expression criterion and two filterable objects: the model and the criterion are appended to
// their lists, and both instances get the effectivity's expression.
void Dependencies::Read(const Operation& op, const Record& effectivity)
{
    for (int position = 1, count = effectivity.RelationCount(); position <= count; ++position) {
        const SemanticRelation relation = effectivity.Relation(position);
        op.Value("dependencyPLMID", relation.target);
        const ZAVUnicodeString role = effectivity.RoleOf(relation);
        op.Value("roleName", role);

        if (role.View() == SR_Role_CriteriaModels) {
            criteriaModels.Append(relation.target);
        } else if (role.View() == SR_Role_ExpressionCriteria) {
            expressionCriteria.Append(relation.target);
        } else if (role.View() == SR_Role_ExpressionImpactingCriteria) {
            impactingCriteria.Append(relation.target);
        } else if (role.View() == SR_Role_FilterableObject) {
            // Find gives null for an instance that was not asked about, and that is a failure.
            // Should two effectivities point at one instance, the later one's expression replaces
            // the earlier.
            ZAVUnicodeString* expression = expressionOf.Find(relation.target);
            op.Require(expression, "ERROR: instance not found in the input list");
            *expression = effectivity.ReadAttributes().Text(A_Y_Expression);
            op.Value("expressionBinary", *expression);
        }
    }
    // Set once a record has been read to its end; while it is false, GetDependencies does not
    // touch the three lists after the query.
    hasRead = true;
}

} // namespace

HRESULT ZAVCfgFilterableAccess::GetConfiguration(const ZAVPLMID& in_instance, ZAVPLMID& out_configuration)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgFilterableAccess::GetConfiguration(const class ZAVPLMID &,class ZAVPLMID &)";
    return Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        Types types(op, kConfigurationWording);
        const ZAVPLMTypeId instanceId = types.IdOf(in_instance);
        op.Require(IsKindOf(in_instance, ZAVPLMTypeId_CoreInstance),
                   "ERROR: Check if input object PLMID is of PLMCoreInstance type FAILED.");
        const Type instance = types.ById(instanceId);
        const Type instanceConfiguration = types.ById({WKMCfgInstanceConfigurationName, "PLMConnection"});
        const Type configuration = types.ById({WKMCfgConfigurationName, "PLMConnection"});

        const Query query(op, kConfigurationWording);
        query.Mode(Navigate).Select(configuration, A_PLM_ExternalID).Treat(in_instance);
        // Goes through the object that ties the two together: it points at the instance, so the
        // first hop is backwards, and at the configuration, so the second goes forwards.
        query.Where(AllOf)
            .Hop(instance, instanceConfiguration, PointedAtBy)
            .Hop(instanceConfiguration, configuration, PointsAt);

        // Several records would leave the last one's id; none leaves out_configuration as the
        // caller passed it, with S_OK in both cases.
        for (const Record& record : query.Run()) {
            out_configuration = record.Id();
        }
        return S_OK;
    });
}

HRESULT ZAVCfgFilterableAccess::GetDependencies(const ZAVListValZAVPLMID& in_instances,
                                                ZAVListValZAVUnicodeString& out_expressions,
                                                ZAVListValZAVPLMID& out_criteriaModels,
                                                ZAVListValZAVPLMID& out_expressionCriteria,
                                                ZAVListValZAVPLMID& out_impactingCriteria)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgFilterableAccess::GetDependencies(const class ZAVListValZAVPLMID &,class ZAVListValZAVUnicodeString &,class ZAVListValZAVPLMID &,class ZAVListValZAVPLMID &,class ZAVListValZAVPLMID &)";
    Dependencies dependencies{out_criteriaModels, out_expressionCriteria, out_impactingCriteria};
    const HRESULT status = Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        const int count = in_instances.Size(); // the list may be one of those that grow
        op.Count("nbInst", count);
        out_expressions.RemoveAll();
        RequireCoreInstances(op, in_instances);
        // The keys have to be there before the records are read, as Read fails on an instance
        // without one. A repeated instance shares one key.
        for (const ZAVPLMID& instance : in_instances) {
            dependencies.expressionOf.Insert(instance);
        }
        for (const Record& effectivity : QueryEffectivities(op, in_instances)) {
            dependencies.Read(op, effectivity);
        }
        // Goes by the input and not by the records, so out_expressions lines up with in_instances
        // whatever the order of the hits. For the instances A, B, A, where B has no effectivity,
        // it gets A's text, an empty one and A's text again. Lists that grow do so at the end, so
        // the first count positions still hold the input.
        for (int position = 1; position <= count; ++position) {
            out_expressions.Append(dependencies.expressionOf[in_instances[position]]);
        }
        return S_OK;
    });
    // Effectivities that share a model or criterion list it more than once. Duplicates go after
    // the expressions have been matched up, since the input may be one of these lists and would
    // lose positions. This also runs after a failure, if a record had been read by then.
    if (dependencies.hasRead) {
        out_expressionCriteria.RemoveDuplicates();
        out_criteriaModels.RemoveDuplicates();
        out_impactingCriteria.RemoveDuplicates();
    }
    return status;
}

HRESULT ZAVCfgFilterableAccess::GetDictionaries(const ZAVListValZAVPLMID& in_instances, ZAVListValZAVPLMID& out_models)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgFilterableAccess::GetDictionaries(const class ZAVListValZAVPLMID &,class ZAVListValZAVPLMID &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        op.Count("nbInst", in_instances.Size());
        RequireCoreInstances(op, in_instances);
        const EffectivityTypes types = LookUpEffectivityTypes(op);

        const Query query(op, kInstanceWording);
        query.Mode(Navigate).Select(types.model, A_name).Treat(in_instances);
        // Goes back from the instance to the effectivity that has it as filterable object, then on
        // to that effectivity's criteria models. The type selected is the one at the end of the
        // road, so the models themselves come back.
        query.Where(AllOf)
            .Hop(types.instance, types.effectivity, PointedAtBy, {.role = SR_Role_FilterableObject})
            .Hop(types.effectivity, types.model, PointsAt, {.role = SR_Role_CriteriaModels});

        AppendReadable(op, query, out_models);
        return S_OK;
    });
}

HRESULT ZAVCfgFilterableAccess::GetUnifiedEffectivity(const ZAVListValZAVPLMID& in_instances,
                                                      ZAVListValZAVPLMID& out_unifiedEffectivities)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgFilterableAccess::GetUnifiedEffectivity(const class ZAVListValZAVPLMID &,class ZAVListValZAVPLMID &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        op.Count("nbInst", in_instances.Size());
        if (in_instances.IsEmpty()) {
            op.Fail(E_INVALIDARG, "ERROR: no input instances");
        }
        RequireCoreInstances(op, in_instances);

        Types types(op, kInstanceWording);
        const Type instance = InstanceType(types);
        // Kept in a named string because c_str points into it, and it has to live until the lookup
        // has returned.
        const std::string lookupFailed = std::string("ERROR: GetERPLMType ") + rel_UnifiedEffectivityInfo + " FAILED.";
        const Type unified = types.Relation(rel_UnifiedEffectivityInfo, "ERROR: pTypeEffectivity is a NULL pointer",
                                            lookupFailed.c_str());

        const Query query(op, kInstanceWording);
        query.Mode(Navigate).Select(unified, A_name).Hint(unified, {{1, 0}}).Treat(in_instances);
        // The type selected is the relation itself, reached from the instance as one of its own,
        // so the ids appended are those of the relations and not of what they point at.
        query.Where(AllOf).Hop(instance, unified, OwnRelations, Quality(), "ERROR: piFilterRelation is a null pointer");

        AppendReadable(op, query, out_unifiedEffectivities);
        return S_OK;
    });
}
