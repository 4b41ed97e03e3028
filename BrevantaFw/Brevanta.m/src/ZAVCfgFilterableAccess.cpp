#include "ZAVCfgFilterableAccess.h"

#include "core/Conversions.h"
#include "query/CompiledForms.h"
#include "support/Query.h"

using namespace support;

namespace {

PLMCfgInTraceClass s_trace("ZAVCfgFilterableAccess", "CfgNav");

} // namespace

// Comparisons

namespace {

struct Comparison {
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
        out_results.RemoveAll();
        const ZAVListValZAVBinary forms = CompiledEffectivities(op, in_instances);
        const auto* reference = in_handler.getInternal();
        op.Require(reference, "ERROR : return value of getInternal is null");
        out_results = Compare(op, in_test, reference->GetDNFBinary(), in_view, forms, in_view);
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

EffectivityTypes LookUpEffectivityTypes(const Operation& op)
{
    Types types(op, kInstanceWording);
    return {InstanceType(types),
            types.ById(ZAVPLMTypeId_WKMCfgEffectivity, "ERROR: pTypeEffectivity is a NULL pointer."),
            types.Entity(entity_Model, "ERROR: pTypeModel is a NULL pointer")};
}

void AppendReadable(const Operation& op, const Query& query, ZAVListValZAVPLMID& objects)
{
    for (const Record& record : query.Run(ErrorRecords::Skip)) {
        const ZAVPLMID id = record.Id();
        op.Value("plmid", id);
        objects.Append(id);
    }
}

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
            ZAVUnicodeString* expression = expressionOf.Find(relation.target);
            op.Require(expression, "ERROR: instance not found in the input list");
            *expression = effectivity.ReadAttributes().Text(A_Y_Expression);
            op.Value("expressionBinary", *expression);
        }
    }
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
        query.Where(AllOf)
            .Hop(instance, instanceConfiguration, PointedAtBy)
            .Hop(instanceConfiguration, configuration, PointsAt);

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
        op.Count("nbInst", in_instances.Size());
        out_expressions.RemoveAll();
        RequireCoreInstances(op, in_instances);
        for (const ZAVPLMID& instance : in_instances) {
            dependencies.expressionOf.Insert(instance);
        }
        for (const Record& effectivity : QueryEffectivities(op, in_instances)) {
            dependencies.Read(op, effectivity);
        }
        for (const ZAVPLMID& instance : in_instances) {
            out_expressions.Append(dependencies.expressionOf[instance]);
        }
        return S_OK;
    });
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
        const std::string lookupFailed = std::string("ERROR: GetERPLMType ") + rel_UnifiedEffectivityInfo + " FAILED.";
        const Type unified = types.Relation(rel_UnifiedEffectivityInfo, "ERROR: pTypeEffectivity is a NULL pointer",
                                            lookupFailed.c_str());

        const Query query(op, kInstanceWording);
        query.Mode(Navigate).Select(unified, A_name).Hint(unified, {{1, 0}}).Treat(in_instances);
        query.Where(AllOf).Hop(instance, unified, OwnRelations, Quality(), "ERROR: piFilterRelation is a null pointer");

        AppendReadable(op, query, out_unifiedEffectivities);
        return S_OK;
    });
}
