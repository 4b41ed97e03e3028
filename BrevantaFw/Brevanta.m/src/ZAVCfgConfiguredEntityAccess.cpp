#include "ZAVCfgConfiguredEntityAccess.h"

#include "ZAVCfgConfiguredEntityPrivateAccess.h"
#include "ZAVCfgConstants.h"
#include "core/Conversions.h"
#include "support/Query.h"

using namespace support;

namespace {

PLMCfgInTraceClass s_trace("ZAVCfgConfiguredEntityAccess", "CfgNav");

// Dictionaries

constexpr Wording kDictionariesWording = {
    .statementServiceNull = "piStatementService is a NULL pointer.",
    .conditionTypeFailed = "ERROR: Set AND condition FAILED.",
};

bool IsCoreEntity(const Operation& op, const ZAVPLMID& object)
{
    return !IsKindOf(object, ZAVPLMTypeId_CoreReference) &&
           op.Check(ZAVPLMTypeDescriptor(object).IsKindOf(ZAVPLMTypeH(PLMType_CoreEntity)),
                    "ERROR: Check if input PLMID is of PLMCoreReference or Entity type FAILED.") == S_OK;
}

Records QueryDictionaries(const Operation& op, const ZAVPLMID& entity)
{
    Types types(op, kDictionariesWording);
    const ZAVPLMTypeId entityId = types.IdOf(entity);
    const bool isCoreEntity = IsCoreEntity(op, entity);
    const Type entityType = types.ById(entityId);
    const Type context = types.ById({WKMCfgContextName, PLMConnectionName});
    // Null when the dictionary lacks it: a core entity then has no road to its models.
    const Type contextRel = types.Get({rel_ConfigurationContext, ARelation, Need::Expected});
    const Type model = types.ById({AnEntity, entity_Model});

    const Query query(op, kDictionariesWording);
    query.Mode(Navigate).Select(model, A_name).Select(entityType, A_PLM_ExternalID).Hint(entityType, {{4, 3}});
    const Condition road = query.Treat(entity).Where(AllOf);
    if (!isCoreEntity) {
        road.Hop(entityType, context, FromEnd).Hop(context, model, PointsAt);
    } else if (contextRel) {
        road.Hop(entityType, contextRel, FromEnd).Hop(contextRel, model, ToEnd);
    }
    return query.Run();
}

void AppendModelsOfPaths(const Operation& op, const Record& reference, ZAVListValZAVPLMID& models)
{
    for (int position = 1, count = reference.PathCount(); position <= count; ++position) {
        const ZAVPLMPathDataH path = reference.Path(position);
        const ZAVPLMID target = reference.SimpleTarget(path);
        if (path.GetPathTypeH().IsKindOf(path_ConfigurationContext)) {
            op.Info("Model");
            models.Append(target);
        }
    }
}

// Domains

constexpr Wording kDomainsWording = {
    .anyNull = "ERROR: NULL pointer",
    .coreTypeFailed = "ERROR: GetPLMType FAILED.",
    .resultsNull = "piResults is a NULL pointer.",
};

/// The bits of A_Y_EffectivityKind.
enum EffectivityKind : int {
    OptionBit = 0x001,
    ProductStateBit = 0x002,
    DomainBit = 0x008,
    ManufPlanBit = 0x010,
    UnitBit = 0x020,
    GlobalDateBit = 0x040,
    ContextualDateBit = 0x080,
    MilestoneBit = 0x100,
    EvolutionBits = ProductStateBit | ManufPlanBit | UnitBit | GlobalDateBit | ContextualDateBit | MilestoneBit,
    CriteriaBits = EvolutionBits | OptionBit,
};

/// In the order in which callers get the codes.
constexpr std::pair<EffectivityKind, ZAVCfgCriteria> kCriteriaOfBits[] = {
    {ProductStateBit, CfgCriteria_ProductState},
    {ManufPlanBit, CfgCriteria_ManufPlan},
    {UnitBit, CfgCriteria_Unit},
    {OptionBit, CfgCriteria_Option},
    {EvolutionBits, CfgCriteria_Evolution},
    {ContextualDateBit, CfgCriteria_ContextualDate},
    {GlobalDateBit, CfgCriteria_GlobalDate},
    {MilestoneBit, CfgCriteria_Milestone},
};

void ReadDomains(const Operation& op, const Attributes& reference, unsigned char& domainFlag,
                 unsigned char& changeControl, ZAVRawCollint& criteria)
{
    int kind = 0;
    op.Check(reference->GetIntValue(A_Y_EffectivityKind, kind), "ERROR: GetIntValue on Y_EffectivityKind FAILED.");
    domainFlag = kind & DomainBit;
    for (const auto& [bits, code] : kCriteriaOfBits) {
        if ((kind & bits) != 0) {
            criteria.Append(code);
        }
    }

    op.Check(reference->GetBooleanValue(A_Y_ChangeHistory, changeControl),
             "ERROR: GetBooleanValue on A_Y_ChangeHistory FAILED.");
    if (changeControl == 0 && (kind & CriteriaBits) != 0) {
        op.Check(reference->GetBooleanValue(A_Y_AuthorityControl, changeControl),
                 "ERROR: GetBooleanValue on A_Y_AuthorityControl FAILED.");
    }
}

// The generic item

constexpr Wording kGenericItemWording = {
    .anyNull = "NULL pointer.",
    .knowledgeTypeFailed = "RetrieveKnowledgeType FAILED.",
    .statementServiceFailed = "GetStatementService FAILED.",
    .statementServiceNull = "piStatementService is a NULL pointer.",
    .statementFailed = "CreateStatement FAILED.",
    .filterFailed = "GetQueryFilter FAILED.",
    .levelFailed = "SetLevel FAILED.",
    .treatFailed = "AddObjectToTreat FAILED.",
    .selectFailed = "AddSelectCondition FAILED.",
    .selectCriteriaFailed = "AddFilterSelectCriteria FAILED.",
    .criteriaFailed = "AddCriteria FAILED.",
    .conditionFailed = "CreateFilterCondition FAILED.",
    .conditionNull = "pFilterCondition_is a NULL pointer",
    .conditionTypeFailed = "SetConditionType FAILED.",
    .hopFailed = "AddFilterRelation FAILED.",
    .queryFailed = "Query FAILED.",
    .resultsNull = "pRecordSet is a NULL pointer",
    .recordNull = "pRecordRead is a NULL pointer.",
    .idFailed = "GetPLMID FAILED.",
    .identificatorFailed = "GetAdpIdentificatorFromPLMID FAILED.",
    .identificatorNull = "pPLMIdentificator is a NULL pointer",
    .supportsTypeFailed = "DoesObjectSupportsType FAILED.",
};

struct GenericItemTypes {
    Type reference;
    Type relation;
    Type item;
    ZAVIType_var itemKnowledge;
    ZAVIType_var relationKnowledge;
};

GenericItemTypes LookUpGenericItemTypes(const Types& types)
{
    return {
        .reference = types.Core(PLMCoreReferenceName, "pPLMType_CoreReference is a NULL pointer",
                                "GetPLMType PLMCoreReference FAILED."),
        .relation = types.Relation(rel_xRevisionContext, "pRelxRevisionContext_PLMType is a NULL pointer",
                                   "GetERPLMType rel_xRevisionContext FAILED."),
        .item = types.Entity(entity_GenericPLMItem, "pEntityGenericPLMItem_PLMType is a NULL pointer",
                             "GetPLMType entity_GenericPLMItem FAILED."),
        .itemKnowledge = types.Knowledge(entity_GenericPLMItem, "spTypeGenericPLMItem is a nullvar."),
        .relationKnowledge = types.Knowledge(rel_xRevisionContext, "spRelxRevisionContext is a nullvar."),
    };
}

Records QueryGenericItem(const Operation& op, const GenericItemTypes& types, const ZAVPLMID& reference)
{
    const Query query(op, kGenericItemWording, {.filterFlags = 1});
    query.Treat(reference).Level(1).SelectAll(types.item).Hint(types.item, {{2, 1}}).SelectAll(types.relation);
    query.Where(AllOf).Hop(types.reference, types.relation, FromEnd).Hop(types.relation, types.item, ToEnd);

    RecordSet set;
    const HRESULT status = query.Submit(Out(set));
    op.Status(status);
    if (FAILED(status) && !TraceErrorStack(op)) {
        op.Info("pErrorStack is null");
    }
    query.Accept(status, set.get());
    op.Check(Brevanta::CheckResults(set.get()), "CheckResults FAILED.");
    return {op, kGenericItemWording, *set};
}

// Instances

constexpr Wording kInstancesWording = {
    .anyNull = "ERROR: NULL pointer",
    .resultsNull = "piResults is a NULL pointer.",
};

void RequireReferences(const Operation& op, const ZAVListValZAVPLMID& entities)
{
    for (const ZAVPLMID& entity : entities) {
        op.Value("plmid", entity);
        if (entity.IsNull()) {
            op.Fail(E_INVALIDARG, "ERROR: zavplmid is null");
        }
        op.Require(IsKindOf(entity, ZAVPLMTypeId_CoreReference),
                   "ERROR: input object PLMID is not a PLMCoreReference.");
    }
}

Records QueryInstances(const Operation& op, const ZAVListValZAVPLMID& references, int levels)
{
    const Types types(op, kInstancesWording);
    types.Core(PLMCoreReferenceName, "ERROR: pPLMType_CoreReference is a NULL pointer",
               "ERROR: GetPLMType CoreReference FAILED.");
    const Type instance = types.Core(PLMCoreInstanceName, "ERROR: pPLMType_CoreInstance is a NULL pointer",
                                     "ERROR: GetPLMType CoreInstance FAILED.");

    const Query query(op, kInstancesWording);
    query.Mode(Navigate).Level(levels).Treat(references).Select(instance, A_Y_EffectivityCompiledForm);
    return query.Run();
}

/// An absent form is the empty one; a form that cannot be read fails the operation, since the empty form would make
/// the instance effective everywhere.
ZAVBinary CompiledFormOrEmpty(const Operation& op, const Attributes& instance)
{
    std::unique_ptr<ZAVBinary> stored;
    const HRESULT status =
        op.Check(instance->GetBinaryValue(A_Y_EffectivityCompiledForm, Out(stored)), "ERROR: GetBinaryValue FAILED.");
    ZAVBinary form = status == S_OK && stored ? std::move(*stored) : ZAVBinary();
    op.Value("compiledForm", [&] { return ZAVCfgTypesConversionServices::ConvertBinaryToString(form); });
    return form;
}

} // namespace

HRESULT ZAVCfgConfiguredEntityAccess::GetDictionaries(const ZAVPLMID& in_entity, ZAVListValZAVPLMID& out_models)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgConfiguredEntityAccess::GetDictionaries(const class ZAVPLMID &,class ZAVListValZAVPLMID &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        out_models.RemoveAll();
        const ZAVPLMTypeH referenceKind(PLMType_CoreReference);
        const ZAVPLMTypeH modelKind(entity_Model);
        for (const Record& record : QueryDictionaries(op, in_entity)) {
            const ZAVPLMID id = record.Id();
            op.Value("id", id);
            if (IsKindOf(id, modelKind)) {
                out_models.Append(id);
            } else if (IsKindOf(id, referenceKind)) {
                AppendModelsOfPaths(op, record, out_models);
            }
        }
        return out_models.IsEmpty() ? S_FALSE : S_OK;
    });
}

HRESULT ZAVCfgConfiguredEntityAccess::GetDomainsStatus(const ZAVPLMID& in_reference, unsigned char& out_domainFlag,
                                                       unsigned char& out_changeControl, ZAVRawCollint& out_criteria)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgConfiguredEntityAccess::GetDomainsStatus(const class ZAVPLMID &,unsigned char &,unsigned char &,class ZAVRawCollint &)";
    return Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        const Types types(op, kDomainsWording);
        op.Require(IsKindOf(types.IdOf(in_reference), ZAVPLMTypeId_CoreReference),
                   "ERROR: Check if input object PLMID is of PLMCoreReference type FAILED.");
        const Type reference = types.Core(PLMCoreReferenceName);

        const Query query(op, kDomainsWording);
        query.Mode(OwnAttributes)
            .SelectEach(reference, {A_Y_EffectivityKind, A_Y_ChangeHistory, A_Y_AuthorityControl})
            .Treat(in_reference);

        Records records = query.Run();
        if (const auto record = records.First()) {
            ReadDomains(op, record->ReadAttributes(), out_domainFlag, out_changeControl, out_criteria);
        }
        return S_OK;
    });
}

HRESULT ZAVCfgConfiguredEntityAccess::GetDomainsStatus(const ZAVPLMID& in_reference, unsigned char& out_domainFlag,
                                                       unsigned char& out_alwaysSet, unsigned char& out_changeControl,
                                                       ZAVRawCollint& out_criteria)
{
    out_alwaysSet = 1;
    return GetDomainsStatus(in_reference, out_domainFlag, out_changeControl, out_criteria);
}

HRESULT ZAVCfgConfiguredEntityAccess::GetGenericPLMItem(const ZAVPLMID& in_plmidRef, ZAVPLMID& out_genericItem,
                                                        ZAVPLMID& out_xRevisionContext)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgConfiguredEntityAccess::GetGenericPLMItem(const class ZAVPLMID &,class ZAVPLMID &,class ZAVPLMID &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        op.Value("in_plmidRef", in_plmidRef);
        const Types types(op, kGenericItemWording);
        const GenericItemTypes wanted = LookUpGenericItemTypes(types);

        for (const Record& record : QueryGenericItem(op, wanted, in_plmidRef)) {
            const ZAVPLMID id = record.Id();
            op.Value("plmID", id);
            const auto identificator = types.Identificator(id);
            const auto supports = [&](const ZAVIType_var& type) {
                const bool typesMatch = types.Supports(identificator, type);
                op.Flag("typesMatch", typesMatch);
                return typesMatch;
            };
            if (supports(wanted.itemKnowledge)) {
                out_genericItem = id;
            } else if (supports(wanted.relationKnowledge)) {
                out_xRevisionContext = id;
            }
        }
        op.Require(!out_genericItem.IsNull(), "No GenericPLMItem retrieved");
        op.Require(!out_xRevisionContext.IsNull(), "No xRevisionContext retrieved");
        return S_OK;
    });
}

HRESULT ZAVCfgConfiguredEntityAccess::GetInstances(const ZAVListValZAVPLMID& in_entities, const int& in_nbLevels,
                                                   ZAVListValZAVPLMID& out_instances,
                                                   ZAVListValZAVBinary& out_compiledForms)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgConfiguredEntityAccess::GetInstances(const class ZAVListValZAVPLMID &,const int &,class ZAVListValZAVPLMID &,class ZAVListValZAVBinary &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        op.Count("nbEnt", in_entities.Size());
        if (in_entities.IsEmpty()) {
            op.Fail(E_INVALIDARG, "ERROR: no entities");
        }
        op.Count("in_nbLevels", in_nbLevels);
        RequireReferences(op, in_entities);

        for (const Record& record : QueryInstances(op, in_entities, in_nbLevels)) {
            const ZAVPLMID id = record.Id();
            op.Value("plmid", id);
            if (IsKindOf(id, ZAVPLMTypeId_CoreInstance)) {
                out_instances.Append(id);
                out_compiledForms.Append(CompiledFormOrEmpty(op, record.ReadAttributes()));
            }
        }
        op.Count("nbInst", out_instances.Size());
        op.Require(out_compiledForms.Size() == out_instances.Size(), "ERROR: ", out_compiledForms.Size(),
                   " binaries for ", out_instances.Size());
        return S_OK;
    });
}

HRESULT ZAVCfgConfiguredEntityAccess::GetInstances(const ZAVPLMID& in_Entity, ZAVListValZAVPLMID& out_instances,
                                                   ZAVListValZAVBinary& out_compiledForms)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgConfiguredEntityAccess::GetInstances(const class ZAVPLMID &,class ZAVListValZAVPLMID &,class ZAVListValZAVBinary &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        op.Value("in_Entity", in_Entity);
        if (in_Entity.IsNull()) {
            op.Fail(E_INVALIDARG, "ERROR: in_Entity is null");
        }
        return op.Check(GetInstances({in_Entity}, 1, out_instances, out_compiledForms), "ERROR: GetInstances failed");
    });
}

HRESULT ZAVCfgConfiguredEntityAccess::GetConfigurations(const ZAVPLMID& in_configuredEntity,
                                                        const ZAVListValZAVString& in_configurationAttributes,
                                                        const ZAVListValZAVString& in_productConfigurationAttributes,
                                                        ZAVIPLMCompRecordReadSet*& out_results)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgConfiguredEntityAccess::GetConfigurations(const class ZAVPLMID &,const class ZAVListValZAVString &,const class ZAVListValZAVString &,class ZAVIPLMCompRecordReadSet *&)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation&) {
        return ZAVCfgConfiguredEntityPrivateAccess::GetConfigurations(in_configuredEntity, in_configurationAttributes,
                                                                      in_productConfigurationAttributes, out_results,
                                                                      ZAVPLMID_Null);
    });
}

HRESULT ZAVCfgConfiguredEntityAccess::GetConfigurations(const ZAVPLMID& in_configuredEntity,
                                                        const ZAVListValZAVString& in_configurationAttributes,
                                                        const ZAVListValZAVString& in_productConfigurationAttributes,
                                                        ZAVListPtrZAVIPLMRecordRead& out_records)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgConfiguredEntityAccess::GetConfigurations(const class ZAVPLMID &,const class ZAVListValZAVString &,const class ZAVListValZAVString &,class ZAVListPtrZAVIPLMRecordRead &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation&) {
        return ZAVCfgConfiguredEntityPrivateAccess::GetConfigurations(in_configuredEntity, in_configurationAttributes,
                                                                      in_productConfigurationAttributes, out_records,
                                                                      ZAVPLMID_Null);
    });
}

HRESULT ZAVCfgConfiguredEntityAccess::GetConfigurations(
    const ZAVPLMID& in_configuredEntity, const ZAVListValZAVString& in_configurationAttributes,
    const ZAVListValZAVString& in_configurationFilterAttributes,
    const ZAVListValZAVUnicodeString& in_configurationFilterOperators,
    const ZAVListValZAVUnicodeString& in_configurationFilterValues,
    const ZAVListValZAVString& in_productConfigurationAttributes,
    const ZAVListValZAVString& in_productConfigurationFilterAttributes,
    const ZAVListValZAVUnicodeString& in_productConfigurationFilterOperators,
    const ZAVListValZAVUnicodeString& in_productConfigurationFilterValues, const unsigned char& in_caseSensitive,
    const int& in_orMode, ZAVListPtrZAVIPLMRecordRead& out_records)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgConfiguredEntityAccess::GetConfigurations(const class ZAVPLMID &,const class ZAVListValZAVString &,const class ZAVListValZAVString &,const class ZAVListValZAVUnicodeString &,const class ZAVListValZAVUnicodeString &,const class ZAVListValZAVString &,const class ZAVListValZAVString &,const class ZAVListValZAVUnicodeString &,const class ZAVListValZAVUnicodeString &,const unsigned char &,const int &,class ZAVListPtrZAVIPLMRecordRead &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation&) {
        return ZAVCfgConfiguredEntityPrivateAccess::GetConfigurations(
            in_configuredEntity, in_configurationAttributes, in_configurationFilterAttributes,
            in_configurationFilterOperators, in_configurationFilterValues, in_productConfigurationAttributes,
            in_productConfigurationFilterAttributes, in_productConfigurationFilterOperators,
            in_productConfigurationFilterValues, in_caseSensitive, in_orMode, out_records);
    });
}

HRESULT ZAVCfgConfiguredEntityAccess::GetConfigurations(const ZAVPLMID& in_configuredEntity,
                                                        const ZAVListValZAVString& in_configurationAttributes,
                                                        ZAVListValZAVPLMID& out_configurations,
                                                        ZAVListPtrZAVListOfZAVUnicodeString& out_attributeValues)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgConfiguredEntityAccess::GetConfigurations(const class ZAVPLMID &,const class ZAVListValZAVString &,class ZAVListValZAVPLMID &,class ZAVListPtrZAVListOfZAVUnicodeString &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        const HRESULT status = ZAVCfgConfiguredEntityPrivateAccess::GetConfigurations(
            in_configuredEntity, in_configurationAttributes, out_configurations, out_attributeValues, ZAVPLMID_Null);
        op.Info("nb conf = ", out_configurations.Size());
        return status;
    });
}
