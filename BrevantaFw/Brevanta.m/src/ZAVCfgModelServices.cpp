#include "ZAVCfgModelServices.h"

#include "ZAVCfgRetrieveModelContentFromEntity.h"
#include "support/Query.h"

#include <algorithm>

using namespace support;

namespace {

struct FrozenFilters {
    PLMCfgInString modelVersion;
    PLMCfgInString manufacturingPlan;
    PLMCfgInString unit;
};

PLMCfgInTraceClass s_trace("ZAVCfgModelServices", "CfgNav");

/// By a model's physical identifier. An entry is never changed or removed.
platform::HashMap<PLMCfgInGuid, FrozenFilters> ZAVCfgFrozenFilterCache;

constexpr Wording kWording = {
    .anyNull = "ERROR: NULL pointer",
    .statementServiceNull = "ERROR: piStatementService is a NULL pointer",
    .resultsNull = "pRecordReadSet is a NULL pointer.",
    .readerNull = "ERROR: pAttrAccess is a NULL pointer",
    .textFailed = "ERROR: GetAttributeAccess FAILED.",
    .textNull = "ERROR: pTemp is a NULL pointer",
};

void RequireSome(const Operation& op, bool areThereSome, Message none)
{
    if (!areThereSome) {
        op.Fail(E_INVALIDARG, none);
    }
}

void RequireModel(const Operation& op, const ZAVPLMID& object, const ZAVPLMTypeH& modelKind, Here here = {})
{
    if (!IsKindOf(object, modelKind)) {
        op.Fail(E_INVALIDARG, {"the PLMID is not from a Model", here});
    }
}

Type ModelType(const Operation& op, Here here = {})
{
    return Types(op, kWording)
        .Entity(entity_Model, {"ERROR: pEntityModel_PLMType is a NULL pointer", here},
                "ERROR: GetERPLMType Model FAILED.");
}

void TraceName(const Operation& op, const Attributes& attributes, Here here = {})
{
    if (op.Tracing()) {
        op.Value({"name", here}, attributes.Text(A_name, {nullptr, here}));
    }
}

void TraceName(const Operation& op, const Record& record, Here here = {})
{
    if (op.Tracing()) {
        TraceName(op, record.ReadAttributes({nullptr, here}), here);
    }
}

// Attributes

using ElementsByModel = platform::HashMap<ZAVPLMID, std::vector<ZAVCfgDictionaryInfo*>>;

Records QueryAttributes(const Operation& op, const ZAVListValZAVUnicodeString& names,
                        const std::vector<ZAVCfgDictionaryInfo>& elements)
{
    const Type model = ModelType(op);
    const Query query(op, kWording);
    query.Mode(OwnAttributes).Level(0);

    const ZAVPLMTypeH modelKind(entity_Model);
    for (const ZAVCfgDictionaryInfo& element : elements) {
        RequireModel(op, element.plmid, modelKind);
        query.Treat(element.plmid);
    }
    query.Select(model, A_name);
    for (const ZAVUnicodeString& name : names) {
        if (name != A_name) {
            query.Select(model, name);
        }
    }
    return query.Run();
}

void FillElements(const Operation& op, const Record& record, const ZAVListValZAVUnicodeString& names,
                  const ElementsByModel& elementsByModel)
{
    const ZAVPLMID id = record.Id();
    const Attributes attributes = record.ReadAttributes();
    TraceName(op, attributes);

    const auto* elements = elementsByModel.Find(id);
    op.Require(elements, "ERROR: PLMID not found in the list");
    for (const ZAVUnicodeString& name : names) {
        const ZAVUnicodeString value = attributes.Text(name);
        for (ZAVCfgDictionaryInfo* element : *elements) {
            element->plmid = id;
            element->attributeNames.Append(name);
            element->attributeValues.Append(value);
        }
    }
}

// Frozen filters

/// The entries for the caller's map, with the kinds of filter that were asked for.
class FilterAnswer {
public:
    FilterAnswer(const Operation& op, const ZAVRawCollint& kinds)
        : m_op(op), m_wantsModelVersion(kinds.Locate(CfgCriteria_ProductState) != 0),
          m_wantsPlan(kinds.Locate(CfgCriteria_ManufPlan) != 0), m_wantsUnit(kinds.Locate(CfgCriteria_Unit) != 0)
    {
        op.Flag("retrieveMVFilter", m_wantsModelVersion);
        op.Flag("retrieveMPFilter", m_wantsPlan);
        op.Flag("retrieveUnitFilter", m_wantsUnit);
    }

    void Add(const PLMCfgInGuid& key, const FrozenFilters& filters)
    {
        FrozenFilters wanted = {m_wantsModelVersion ? filters.modelVersion : "",
                                m_wantsPlan ? filters.manufacturingPlan : "", m_wantsUnit ? filters.unit : ""};
        if (wanted.modelVersion.IsEmpty() && wanted.manufacturingPlan.IsEmpty() && wanted.unit.IsEmpty()) {
            m_op.Info("no filter found");
            return;
        }
        m_op.Info("filters found");
        m_entries.push_back({key, std::move(wanted)});
    }

    /// In the order of the keys, which is that of their texts: a large map takes them several times faster so.
    void CopyInto(std::map<PLMCfgInString, std::vector<PLMCfgInString>>& map)
    {
        std::sort(m_entries.begin(), m_entries.end(),
                  [](const Entry& left, const Entry& right) { return left.key < right.key; });
        for (const auto& [key, filters] : m_entries) {
            map.try_emplace(map.end(), key.toString(),
                            std::vector{filters.modelVersion, filters.manufacturingPlan, filters.unit});
        }
    }

private:
    struct Entry {
        PLMCfgInGuid key;
        FrozenFilters filters;
    };

    const Operation& m_op;
    bool m_wantsModelVersion;
    bool m_wantsPlan;
    bool m_wantsUnit;
    std::vector<Entry> m_entries;
};

PLMCfgInGuid KeyOf(const ZAVPLMID& model)
{
    return model.Target().physicalId.bytes;
}

/// A query for frozen filters that treats no model yet.
Query OpenFilterQuery(const Operation& op, const Type& model, const Type& extension)
{
    Query query(op, kWording);
    query.Mode(OwnAttributes).Level(0).Select(model, A_name).Hint(model, {{1, 0}});

    ZAVPLMTypeId carrier;
    op.Check(ZAVPLMTypeH(entity_Model).GetPLMTypeId(carrier), "ERROR: GetPLMTypeId FAILED.");
    for (const char* attribute : {A_FrozenModelVersionFCB, A_FrozenManufacturingPlanFCB, A_FrozenUnitFCB}) {
        op.Check(query->AddExtensionSelectCondition(extension.get(), attribute, {carrier}),
                 "ERROR: AddExtensionSelectCondition FAILED.");
    }
    return query;
}

/// Answers for the models that the cache holds, leaves the others to the query, and gives their number.
int AnswerFromCache(const Operation& op, const ZAVListValZAVPLMID& models, const Query& query, FilterAnswer& answer)
{
    const ZAVPLMTypeH modelKind(entity_Model);
    int missing = 0;
    for (const ZAVPLMID& model : models) {
        RequireModel(op, model, modelKind);
        const PLMCfgInGuid key = KeyOf(model);
        if (const FrozenFilters* cached = ZAVCfgFrozenFilterCache.Find(key)) {
            answer.Add(key, *cached);
        } else {
            query.Treat(model);
            ++missing;
        }
    }
    return missing;
}

FrozenFilters ReadFilters(const Attributes& extension)
{
    const auto read = [&](const char* attribute) {
        return PLMCfgInString(extension.Text(attribute, {}, "ERROR: GetStringValue FAILED.").View());
    };
    FrozenFilters filters;
    filters.manufacturingPlan = read(A_FrozenManufacturingPlanFCB);
    filters.modelVersion = read(A_FrozenModelVersionFCB);
    filters.unit = read(A_FrozenUnitFCB);
    return filters;
}

/// The filters of a model as its record gives them: three empty texts when it does not carry the extension, which the
/// reader tells by S_FALSE. A reader that cannot be had fails the operation, before anything is remembered.
FrozenFilters FiltersOf(const Operation& op, const Record& record, const Type& extension)
{
    ZAVOmxSR<ZAVIPLMAttributeRead> reader;
    const HRESULT status = op.Check(record->GetExtensionAttributeAccess(Out(reader), extension.get()),
                                    "ERROR: GetExtensionAttributeAccess FAILED.");
    if (status != S_OK) {
        op.Info("no extension CfgPreComputedInformation: no filter");
        return {};
    }
    op.Require(reader, "ERROR: pExtensionAccess is a NULL pointer");
    return ReadFilters({op, kWording, std::move(reader)});
}

void AnswerFromRecord(const Operation& op, const Record& record, const Type& extension, FilterAnswer& answer)
{
    const ZAVPLMID id = record.Id();
    TraceName(op, record);

    FrozenFilters filters = FiltersOf(op, record, extension);
    const PLMCfgInGuid key = KeyOf(id);
    answer.Add(key, filters);
    ZAVCfgFrozenFilterCache.Insert(key, std::move(filters));
}

HRESULT FindFilters(const Operation& op, const ZAVListValZAVPLMID& models, FilterAnswer& answer)
{
    RequireSome(op, !models.IsEmpty(), "ERROR: no Models given");

    const Type model = ModelType(op);
    const Type extension = Types(op, kWording)
                               .Get({ext_CfgPreComputedInformation, AnExtension, Need::Optional,
                                     "ERROR: GetERAdpType CfgPreComputedInformation FAILED."});
    if (!extension) {
        op.Error("no Extension CfgPreComputedInformation, no filter");
        return S_FALSE;
    }

    const Query query = OpenFilterQuery(op, model, extension);
    const int missing = AnswerFromCache(op, models, query, answer);
    op.Count("nbNew", missing);
    if (missing == 0) {
        op.Info("no query is necessary");
        return S_OK;
    }
    for (const Record& record : query.Run()) {
        AnswerFromRecord(op, record, extension, answer);
    }
    return S_OK;
}

// Kinds of content

struct ContentKind {
    ZAVCfgIncludeOption option;
    ZAVPLMTypeH type;
    const char* label;
    bool isFound = false;
};

/// The kinds in the order in which they are reported, each marked if a record is of it; none for an empty set. No
/// object is of two of them.
std::vector<ContentKind> FindKinds(const Operation& op, const ZAVIPLMCompRecordReadSet& content)
{
    std::vector<ContentKind> kinds = {
        {IncludeBuilds, ZAVPLMTypeH(entity_Builds), "bBuilds"},
        {IncludeProductStates, ZAVPLMTypeH(entity_Products), "bProductStates"},
        {IncludeProductConfiguration, ZAVPLMTypeH(entity_ProductConfiguration), "bProductConfiguration"},
        {IncludeMP, ZAVPLMTypeH(entity_ManufacturingPlan), "bMP"},
        {IncludeVariant, ZAVPLMTypeH(entity_ConfigurationFeature), "bVariant"},
    };
    bool isEmpty = true;
    for (const Record& record : Records(op, kWording, content)) {
        isEmpty = false;
        const ZAVPLMID id = record.Id();
        TraceName(op, record);
        for (ContentKind& kind : kinds) {
            kind.isFound = kind.isFound || IsKindOf(id, kind.type);
        }
    }
    return isEmpty ? std::vector<ContentKind>() : kinds;
}

} // namespace

HRESULT ZAVCfgModelServices::GetAttributes(const ZAVListValZAVUnicodeString& in_attributes,
                                           std::vector<ZAVCfgDictionaryInfo>& io_models)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgModelServices::GetAttributes(const class ZAVListValZAVUnicodeString &,class std::vector<class ZAVCfgDictionaryInfo> &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        op.Count("nbModels", io_models.size());
        RequireSome(op, !io_models.empty(), "ERROR: no Models given");
        op.Count("nbAtt", in_attributes.Size());
        RequireSome(op, !in_attributes.IsEmpty(), "ERROR: no attributes given");

        // A copy, since the names may be those of an element, which grow.
        const auto names = in_attributes; // NOLINT(performance-unnecessary-copy-initialization)
        ElementsByModel elementsByModel;
        for (ZAVCfgDictionaryInfo& element : io_models) {
            elementsByModel[element.plmid].push_back(&element);
        }
        for (const Record& record : QueryAttributes(op, names, io_models)) {
            FillElements(op, record, names, elementsByModel);
        }
        return S_OK;
    });
}

HRESULT ZAVCfgModelServices::GetAttributes(const ZAVListValZAVUnicodeString& in_attributes,
                                           ZAVListValZAVCfgDictionaryInfo& io_models)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgModelServices::GetAttributes(const class ZAVListValZAVUnicodeString &,class ZAVListValZAVCfgDictionaryInfo &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        std::vector<ZAVCfgDictionaryInfo> filled(io_models.begin(), io_models.end());
        op.Check(GetAttributes(in_attributes, filled), "ERROR: GetAttributes failed");
        std::move(filled.begin(), filled.end(), io_models.begin());
        return S_OK;
    });
}

HRESULT ZAVCfgModelServices::GetFilters(ZAVListValZAVPLMID in_models,
                                        std::map<PLMCfgInString, std::vector<PLMCfgInString>>& out_filters,
                                        const ZAVRawCollint& in_kinds)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgModelServices::GetFilters(class ZAVListValZAVPLMID,class std::map<class PLMCfgInString,class std::vector<class PLMCfgInString> > &,const class ZAVRawCollint &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        FilterAnswer answer(op, in_kinds);
        const HRESULT status = Operation::Attempt([&] { return FindFilters(op, in_models, answer); });
        answer.CopyInto(out_filters);
        return status;
    });
}

HRESULT ZAVCfgModelServices::GetFilters(ZAVListValZAVPLMID in_models,
                                        std::map<PLMCfgInString, std::vector<PLMCfgInString>>& out_filters)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgModelServices::GetFilters(class ZAVListValZAVPLMID,class std::map<class PLMCfgInString,class std::vector<class PLMCfgInString> > &)";
    const ZAVCfgTraceScope scope(s_trace, kSignature);
    return GetFilters(std::move(in_models), out_filters,
                      {CfgCriteria_ProductState, CfgCriteria_ManufPlan, CfgCriteria_Unit});
}

HRESULT ZAVCfgModelServices::GetModelCriteria(ZAVPLMID in_model, ZAVRawCollint& out_options)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgModelServices::GetModelCriteria(class ZAVPLMID,class ZAVRawCollint &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        RequireModel(op, in_model, ZAVPLMTypeH(entity_Model));

        const ZAVRawCollint options = {IncludeProductStates, IncludeBuilds, IncludeMP, IncludeVariant,
                                       IncludeProductConfiguration};
        RecordSet content;
        op.Check(ZAVCfgRetrieveModelContentFromEntity::RunNavigateFromModel(in_model, options, Out(content)),
                 "ERROR: RunNavigateFromModel failed");
        op.Require(content, "ERROR: pRecordReadSet is a null pointer");
        CheckResults(op, content.get());

        HRESULT status = S_FALSE;
        for (const ContentKind& kind : FindKinds(op, *content)) {
            op.Flag(kind.label, kind.isFound);
            if (kind.isFound) {
                out_options.Append(kind.option);
                status = S_OK;
            }
        }
        return status;
    });
}
