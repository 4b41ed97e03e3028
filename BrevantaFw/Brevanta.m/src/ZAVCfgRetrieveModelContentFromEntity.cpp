#include "ZAVCfgRetrieveModelContentFromEntity.h"

#include "ZAVCfgContentQueries.h"
#include "query/RelatedObjects.h"
#include "system/Environment.h"

#include <algorithm>

using namespace support;

namespace {

using Tables = ZAVCfgContentQueries;

PLMCfgInTraceClass s_trace("ZAVCfgRetrieveModelContentFromEntity", "CfgSes");
constexpr const char* kInstanceOf = "ISINSTANCEOF";
const bool ZAVCfgNoSplitQuery = ZAVGetEnv("WNZ_NoSplitQuery") != nullptr;
const bool ZAVCfgNoVariantParameter = ZAVGetEnv("WNZ_NoVariantParameter") != nullptr;

Query OpenNavigation(const Operation& op, const Wording& wording)
{
    Types(op, wording).Metadata();
    Query query(op, wording);
    query.Mode(Navigate);
    return query;
}

/// Runs a query, and traces why if it fails. A set that the operation reads itself must also pass CheckResults.
void RunInto(const Operation& op, const Query& query, ZAVIPLMCompRecordReadSet*& records, Here here = {})
{
    const HRESULT status = query.Submit(records);
    if (FAILED(status)) {
        TraceErrorStack(op, here);
    }
    query.Accept(status, records, here);
}

/// A query that is built from tables. Once constructed it lacks only its criteria.
class TableQuery : public Query {
public:
    TableQuery(const Operation& op, const Tables::Frame& frame, const ZAVListValZAVPLMID& objects,
               const ZAVRawCollint& options = {})
        : Query(OpenNavigation(op, frame.wording)), m_frame(frame)
    {
        const auto isChosen = [&](int option) { return options.Locate(option) != 0; };
        for (const Tables::TypeBlock& block : frame.types) {
            if (block.wantedBy.empty() || std::any_of(block.wantedBy.begin(), block.wantedBy.end(), isChosen)) {
                LookUp(block);
            }
        }
        SelectNames();
        Treat(objects).Level(frame.level);
    }

    bool Knows(const char* type) const { return m_types.Contains(type); }

    /// Makes a condition what the path describes.
    void Fill(const Condition& condition, const Tables::Path& path) const
    {
        if (path.type) {
            condition.Combine(*path.type);
        }
        AddHops(condition, path.hops);
        AddHops(condition, path.optionalHops);
        for (const Tables::Path& branch : path.branches) {
            AddBranch(condition, branch);
        }
    }

    /// Adds the path as a sub-condition, unless a type that it needs is missing.
    void AddBranch(const Condition& condition, const Tables::Path& path) const
    {
        if (IsOpen(path)) {
            Fill(condition.Branch(path.null), path);
        }
    }

private:
    void LookUp(const Tables::TypeBlock& block)
    {
        if (block.line != nullptr) {
            m_op.Info(block.line);
        }
        for (const auto& [request, foundLine] : block.rows) {
            if (Type type = Types(m_op, m_wording).Get(request)) {
                m_types.Insert(request.name, std::move(type));
                if (foundLine != nullptr) {
                    m_op.Info(foundLine);
                }
            }
        }
    }

    void SelectNames() const
    {
        for (const auto& [entity, hint] : m_frame.entities) {
            if (Knows(entity)) {
                Select(TypeOf(entity), A_name).Hint(TypeOf(entity), {hint});
            }
        }
        for (const char* relation : m_frame.relations) {
            if (Knows(relation)) {
                Select(TypeOf(relation), A_name);
            }
        }
    }

    void AddHops(const Condition& condition, const Tables::Hops& hops) const
    {
        for (const Tables::Hop& hop : hops) {
            if (!IsOpen(hop)) {
                continue;
            }
            if (hop.link == PointsAt || hop.link == PointedAtBy) {
                const Quality quality = {.category = kInstanceOf, .isOptional = !m_frame.insistsOnQualities};
                condition.Hop(TypeOf(hop.from), TypeOf(hop.to), hop.link, quality);
            } else {
                condition.Hop(TypeOf(hop.from), TypeOf(hop.to), hop.link);
            }
        }
    }

    bool IsOpen(const Tables::Hop& hop) const { return Knows(hop.from) && Knows(hop.to); }

    bool IsOpen(const Tables::Path& path) const
    {
        const auto isOpen = [this](const auto& part) { return IsOpen(part); };
        return path.hops.empty() ? std::any_of(path.branches.begin(), path.branches.end(), isOpen)
                                 : std::all_of(path.hops.begin(), path.hops.end(), isOpen);
    }

    const Type& TypeOf(const char* known) const { return *m_types.Find(known); }

    const Tables::Frame& m_frame;
    platform::HashMap<std::string_view, Type> m_types; ///< those that were found
};

void TraceOptions(const Operation& op, const ZAVRawCollint& options)
{
    for (const int option : options) {
        if (option >= IncludeVariant && option <= IfNotAlreadyInSession) {
            op.Value("criteria", ZAVCfgIncludeOptionNames[option - IncludeVariant]);
        } else {
            op.Value("criteria", option);
        }
    }
}

void AddConfigurationContent(const Operation& op, const TableQuery& query, const Condition& either)
{
    query.AddBranch(either, Tables::kToProductState);
    if (ZAVCfgNoSplitQuery) {
        query.AddBranch(either, Tables::kToSelectedFeatureRelations);
        query.AddBranch(either, Tables::kToSelectedVariants);
        op.Flag("WNZ_NoVariantParameter", ZAVCfgNoVariantParameter);
        if (!ZAVCfgNoVariantParameter) {
            query.AddBranch(either, Tables::kToSelectedParameters);
        }
    } else {
        query.AddBranch(either, Tables::kToSelectedOptions);
    }
    query.AddBranch(either, Tables::kToFilterCriteria);
}

HRESULT AppendReached(const Operation& op, const Tables::Frame& frame, const Tables::Path& criteria,
                      const ZAVListValZAVPLMID& selectedOptions, ZAVListValZAVPLMID& ids)
{
    op.Count("nbSelectedOptions", selectedOptions.Size());
    if (selectedOptions.IsEmpty()) {
        op.Info("no selected options");
        return S_FALSE;
    }
    const TableQuery query(op, frame, selectedOptions);
    query.Fill(query.Where(), criteria);

    RecordSet records;
    RunInto(op, query, Out(records));
    CheckResults(op, records.get());
    for (const Record& record : Records(op, frame.wording, *records)) {
        ids.Append(record.Id());
    }
    return S_OK;
}

/// The connection that a reference owns and that points at its models.
struct Binding {
    const char* type;
    const char* typeFailed;
    const char* typeNull;
    const char* knowledgeTypeNull;
    Wording wording;
};

constexpr Wording BindingWording(const char* conditionNull, const char* resultsNull)
{
    return {.statementServiceNull = "piStatementService is a NULL pointer.",
            .conditionNull = conditionNull,
            .resultsNull = resultsNull,
            .recordNull = "pRecordRead is a NULL pointer.",
            .identificatorNull = "ERROR: pPLMIdentificator is a NULL pointer"};
}

constexpr Binding kContext = {
    .type = WKMCfgContextName,
    .typeFailed = "ERROR: GetPLMType WKMCfgContext FAILED.",
    .typeNull = "pPLMType_CfgContext is a NULL pointer",
    .knowledgeTypeNull = "ERROR: RetrieveKnowledgeType WKMCfgContext Model FAILED.",
    .wording = BindingWording("pFilterCondition_is a NULL pointer", "pRecordSet is a NULL pointer"),
};

constexpr Binding kApplicability = {
    .type = WKMCfgApplicabilityName,
    .typeFailed = "ERROR: GetPLMType WKMCfgApplicability FAILED.",
    .typeNull = "pPLMType_CfgApplicability is a NULL pointer",
    .knowledgeTypeNull = "ERROR: RetrieveKnowledgeType WKMCfgApplicability FAILED.",
    .wording = BindingWording("NULL pointer", "NULL pointer"),
};

RecordSet QueryBoundModels(const Operation& op, const Binding& binding, const ZAVPLMID& owner)
{
    const Query query = OpenNavigation(op, binding.wording);
    const Types types(op, binding.wording);
    const Type connection = types.Core(binding.type, binding.typeNull, binding.typeFailed);
    const Type reference = types.Core(PLMCoreReferenceName, "pPLMType_CoreReference is a NULL pointer",
                                      "ERROR: GetPLMType PLMCoreReference FAILED.");
    const Type model = types.Entity(entity_Model, "NULL pointer", "ERROR: GetPLMType FAILED.");

    query.Select(reference, A_PLM_ExternalID).Hint(reference, {{1, 1}, {2, 1}});
    query.Select(connection, A_PLM_ExternalID).Hint(connection, {{1, 1}, {2, 1}});
    query.Select(model, A_name).Hint(model, {{2, 1}});
    query.Treat(owner).Level(1);
    query.Where(AllOf).Hop(reference, connection, FromEnd).Hop(connection, model, PointsAt);

    RecordSet records;
    RunInto(op, query, Out(records));
    CheckResults(op, records.get());
    return records;
}

HRESULT AppendBoundModels(const Operation& op, const Binding& binding, const ZAVPLMID& owner, ZAVPLMID& connection,
                          ZAVListValZAVPLMID& models)
{
    const RecordSet records = QueryBoundModels(op, binding, owner);
    const Types types(op, binding.wording);
    const ZAVIType_var modelType = types.Knowledge(entity_Model, "ERROR: RetrieveKnowledgeType Model FAILED.");
    const ZAVIType_var connectionType = types.Knowledge(binding.type, binding.knowledgeTypeNull);

    for (const Record& record : Records(op, binding.wording, *records)) {
        const ZAVPLMID id = record.Id();
        const auto object = types.Identificator(id);
        if (types.Supports(object, modelType)) {
            models.Append(id);
        } else if (connection.IsNull() && types.Supports(object, connectionType)) {
            connection = id;
        }
    }
    return S_OK;
}

constexpr Wording kExtractionWording = {
    .anyNull = "ERROR: NULL pointer",
    .recordNull = "ZAVIPLMCompRecordReadSet::Next() returned NULL pointer.",
    .relationNull = "ERROR: pSRData is a NULL pointer",
    .roleFailed = "ERROR: GetSemanticsN FAILED.",
};

void AppendAttachedModels(const Operation& op, const Record& context, ZAVListValZAVPLMID& models)
{
    for (int position = 1, count = context.RelationCount(); position <= count; ++position) {
        const SemanticRelation relation = context.Relation(position);
        if (context.RoleOf(relation) == SR_Y_AttachedModels) {
            models.Append(relation.target);
            op.Value("dependencyPLMID", relation.target);
        }
    }
}

} // namespace

HRESULT ZAVCfgRetrieveModelContentFromEntity::RunNavigateFromModels(const ZAVListValZAVPLMID& in_models,
                                                                    ZAVRawCollint in_options,
                                                                    ZAVIPLMCompRecordReadSet*& out_pRecordSet)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgRetrieveModelContentFromEntity::RunNavigateFromModels(const class ZAVListValZAVPLMID &,class ZAVRawCollint,class ZAVIPLMCompRecordReadSet *&)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        TraceOptions(op, in_options);
        const TableQuery query(op, Tables::kModels, in_models, in_options);
        query.Fill(query.Where(), Tables::kModelContent);
        RunInto(op, query, out_pRecordSet);
        return S_OK;
    });
}

HRESULT ZAVCfgRetrieveModelContentFromEntity::RunNavigateFromModel(const ZAVPLMID& in_model, ZAVRawCollint in_options,
                                                                   ZAVIPLMCompRecordReadSet*& out_pRecordSet)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgRetrieveModelContentFromEntity::RunNavigateFromModel(const class ZAVPLMID &,class ZAVRawCollint,class ZAVIPLMCompRecordReadSet *&)";
    const ZAVCfgTraceScope scope(s_trace, kSignature);
    return RunNavigateFromModels({in_model}, std::move(in_options), out_pRecordSet);
}

HRESULT ZAVCfgRetrieveModelContentFromEntity::RunNavigateFromEntity(const ZAVPLMID& in_entity, ZAVRawCollint in_options,
                                                                    ZAVPLMID& out_context,
                                                                    ZAVIPLMCompRecordReadSet*& out_pRecordSet)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgRetrieveModelContentFromEntity::RunNavigateFromEntity(const class ZAVPLMID &,class ZAVRawCollint,class ZAVPLMID &,class ZAVIPLMCompRecordReadSet *&)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        ZAVListValZAVPLMID models;
        op.Check(GetModelsFromEntity(in_entity, out_context, models), "ERROR: GetModelsFromEntity failed");
        return op.Check(RunNavigateFromModels(models, std::move(in_options), out_pRecordSet),
                        "ERROR: RunNavigateFromModels failed");
    });
}

HRESULT ZAVCfgRetrieveModelContentFromEntity::RunNavigateFromChange(const ZAVPLMID& in_change,
                                                                    ZAVPLMID& out_applicability,
                                                                    ZAVIPLMCompRecordReadSet*& out_pRecordSet)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgRetrieveModelContentFromEntity::RunNavigateFromChange(const class ZAVPLMID &,class ZAVPLMID &,class ZAVIPLMCompRecordReadSet *&)";
    return Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        ZAVListValZAVPLMID models;
        op.Check(GetModelsFromChange(in_change, out_applicability, models), "ERROR: GetModelsFromChange failed");
        const ZAVRawCollint options = {IncludeBuilds, IncludeProductStates, IncludeMP, IncludeVariant, IncludeDates};
        return op.Check(RunNavigateFromModels(models, options, out_pRecordSet), "ERROR: RunNavigateFromModels failed");
    });
}

HRESULT ZAVCfgRetrieveModelContentFromEntity::GetModelsFromEntity(const ZAVPLMID& in_entity, ZAVPLMID& out_context,
                                                                  ZAVListValZAVPLMID& out_models)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgRetrieveModelContentFromEntity::GetModelsFromEntity(const class ZAVPLMID &,class ZAVPLMID &,class ZAVListValZAVPLMID &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        return AppendBoundModels(op, kContext, in_entity, out_context, out_models);
    });
}

HRESULT ZAVCfgRetrieveModelContentFromEntity::GetModelsFromChange(const ZAVPLMID& in_change,
                                                                  ZAVPLMID& out_applicability,
                                                                  ZAVListValZAVPLMID& out_models)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgRetrieveModelContentFromEntity::GetModelsFromChange(const class ZAVPLMID &,class ZAVPLMID &,class ZAVListValZAVPLMID &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        return AppendBoundModels(op, kApplicability, in_change, out_applicability, out_models);
    });
}

HRESULT
ZAVCfgRetrieveModelContentFromEntity::RunNavigateFromProdConfs(const ZAVListValZAVPLMID& in_productConfigurations,
                                                               ZAVIPLMCompRecordReadSet*& out_pRecordSet,
                                                               const unsigned char& in_loadCompositionMatrix)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgRetrieveModelContentFromEntity::RunNavigateFromProdConfs(const class ZAVListValZAVPLMID &,class ZAVIPLMCompRecordReadSet *&,const unsigned char &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        op.Flag("WNZ_NoSplitQuery", ZAVCfgNoSplitQuery);
        const TableQuery query(op, Tables::kProductConfigurations, in_productConfigurations);

        op.Flag("in_loadCompositionMatrix", in_loadCompositionMatrix != 0);
        const Condition either = query.Where(AnyOf);
        if (in_loadCompositionMatrix != 0) {
            query.AddBranch(either, Tables::kToCompositionBinaries);
            query.AddBranch(either, Tables::kToModelsAndTemplates);
        } else if (query.Knows(entity_ProductConfiguration) && query.Knows(rel_SelectedOptions)) {
            AddConfigurationContent(op, query, either);
        }
        RunInto(op, query, out_pRecordSet);
        return S_OK;
    });
}

HRESULT ZAVCfgRetrieveModelContentFromEntity::RunNavigateFromProdConf(const ZAVPLMID& in_productConfiguration,
                                                                      ZAVIPLMCompRecordReadSet*& out_pRecordSet,
                                                                      const unsigned char& in_loadCompositionMatrix)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgRetrieveModelContentFromEntity::RunNavigateFromProdConf(const class ZAVPLMID &,class ZAVIPLMCompRecordReadSet *&,const unsigned char &)";
    const ZAVCfgTraceScope scope(s_trace, kSignature);
    return RunNavigateFromProdConfs({in_productConfiguration}, out_pRecordSet, in_loadCompositionMatrix);
}

HRESULT
ZAVCfgRetrieveModelContentFromEntity::GetVariantsFromSelectedOptions(const ZAVListValZAVPLMID& in_selectedOptions,
                                                                     ZAVListValZAVPLMID& out_ids)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgRetrieveModelContentFromEntity::GetVariantsFromSelectedOptions(const class ZAVListValZAVPLMID &,class ZAVListValZAVPLMID &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        return AppendReached(op, Tables::kVariants, Tables::kVariantsOfSelectedOptions, in_selectedOptions, out_ids);
    });
}

HRESULT ZAVCfgRetrieveModelContentFromEntity::GetVariantParametersFromSelectedOptions(
    const ZAVListValZAVPLMID& in_selectedOptions, ZAVListValZAVPLMID& out_ids)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgRetrieveModelContentFromEntity::GetVariantParametersFromSelectedOptions(const class ZAVListValZAVPLMID &,class ZAVListValZAVPLMID &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        return AppendReached(op, Tables::kVariantParameters, Tables::kParametersOfSelectedOptions, in_selectedOptions,
                             out_ids);
    });
}

HRESULT ZAVCfgRetrieveModelContentFromEntity::ExtractAllIDsWithPointedDictionaries(
    const ZAVIPLMCompRecordReadSet& in_recordSet, ZAVListValZAVPLMID& out_ids, ZAVListValZAVPLMID& out_models)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgRetrieveModelContentFromEntity::ExtractAllIDsWithPointedDictionaries(const class ZAVIPLMCompRecordReadSet &,class ZAVListValZAVPLMID &,class ZAVListValZAVPLMID &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        const Types types(op, kExtractionWording);
        const ZAVIType_var contextType = types.Knowledge(WKMCfgContextName, "ERROR: RetrieveKnowledgeType FAILED.");
        for (const Record& record : Records(op, kExtractionWording, in_recordSet)) {
            const ZAVPLMID id = record.Id();
            op.Value("plmID", id);
            out_ids.Append(id);
            if (types.Supports(types.Identificator(id), contextType)) {
                AppendAttachedModels(op, record, out_models);
            }
        }
        return S_OK;
    });
}

HRESULT ZAVCfgRetrieveModelContentFromEntity::GetDependenciesFromChanges(const ZAVListValZAVPLMID& in_changes,
                                                                         ZAVListValZAVPLMID& out_models,
                                                                         ZAVListValZAVPLMID& out_criteria)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgRetrieveModelContentFromEntity::GetDependenciesFromChanges(const class ZAVListValZAVPLMID &,class ZAVListValZAVPLMID &,class ZAVListValZAVPLMID &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        op.Info("check the inputs");
        op.Count("nbChanges", in_changes.Size());
        if (in_changes.IsEmpty()) {
            op.Info("no changes");
            return S_FALSE;
        }
        const ZAVPLMTypeH changeAction(entity_ChangeAction);
        for (const ZAVPLMID& change : in_changes) {
            if (!IsKindOf(change, changeAction)) {
                op.Fail(E_INVALIDARG, "ERROR: not a Change Action");
            }
        }
        return op.Check(ZAVCfgRetrieveExpressionRelatedObjects::RunNavigateQueryForChangeAction(in_changes, out_models,
                                                                                                out_criteria),
                        "ERROR: RunNavigateQueryForChangeAction failed.");
    });
}
