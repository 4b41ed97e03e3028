/*
 * Finds the configurations and product configurations of a core reference by building one query
 * and sifting its records. LookUpRoads resolves the types, QueryConfigurations joins up to two
 * roads from the entity under one "any of" condition, and KeepRecords decides which records reach
 * the caller. The GetConfigurations overloads share these steps and differ in what they hand out:
 * the raw record set, a list of records, or identifiers with attribute texts. The last overload
 * takes a shorter way that follows the configuration road alone. GetConfiguredEntityEffectivities
 * runs a separate query that looks for one given model among those reached through the entity's
 * effectivities.
 */
#include "ZAVCfgConfiguredEntityPrivateAccess.h"

#include "identity/Switches.h"
#include "support/Query.h"

using namespace support;

namespace {

PLMCfgInTraceClass s_trace("ZAVCfgConfiguredEntityPrivateAccess", "CfgNav");
// Read once, when the module's statics are initialised, so a later change of the setting is not
// seen. LookUpRoads and AddProductConfigurationRoad both go by this one value, which is why
// mainProductRel is looked up exactly when the second path needs it.
const bool s_BranchingVar = ZAVCfgInfraServices::GetBranchingVar() != 0;

/// Refuses any entity but a core reference.
Type TypeOfEntity(const Operation& op, Types& types, const ZAVPLMID& entity)
{
    const ZAVPLMTypeId id = types.IdOf(entity);
    op.Require(IsKindOf(entity, ZAVPLMTypeId_CoreReference),
               "ERROR: Check if input PLMID is of PLMCoreReference type FAILED.");
    return types.ById(id);
}

// The query for configurations

constexpr Wording kWording = {
    .metadataNull = "ERROR: MetadataService is a NULL pointer.",
    .coreTypeFailed = "ERROR: GetPLMTypeFromTypeId FAILED.",
    .dictionaryTypeFailed = "ERROR: GetPLMTypeFromTypeId FAILED.",
    .statementServiceNull = "piStatementService is a NULL pointer.",
    .statementNull = "ERROR: piStatement is a NULL pointer.",
    .criteriaNull = "ERROR: piFilterCriteria is a NULL pointer.",
    .conditionNull = "ERROR: piFilterCondition is a NULL pointer.",
    .testFailed = "ERROR: AddFilterAttribute failed",
    .testNull = "ERROR: pFilterAttribute is a null pointer",
    .valuesFailed = "ERROR: SetValues failed",
};

// The lambda is called on the spot, so the copy can be altered and the result still be constexpr.
// It is kWording plus one message for null results, used where QueryOwnConfigurations runs the
// query itself.
constexpr Wording kIdentifiersWording = [] {
    Wording wording = kWording;
    wording.resultsNull = "ERROR: piResults is a null pointer";
    return wording;
}();

/// The attribute tests on one kind of object, position for position.
struct Tests {
    // These are references, so the caller's lists must outlive the Tests, the Filter that holds it
    // and the Request that holds a copy of the Filter.
    const ZAVListValZAVString& attributes;
    const ZAVListValZAVUnicodeString& operators;
    const ZAVListValZAVUnicodeString& values;

    // Longer operator or value lists pass, since AddTests walks the attributes and ignores the
    // surplus. Three attributes with two values give false; no attributes at all give true.
    // AddTests indexes without checking, so this has to be asked before a query is built.
    bool AreComplete() const { return operators.Size() >= attributes.Size() && values.Size() >= attributes.Size(); }
};

// Each of the two Tests goes to the branch for its own kind of object, while caseSensitive is set
// once for the whole query. The combination joins the tests inside a branch and does not affect
// how the roads are joined.
struct Filter {
    Tests onConfigurations;
    Tests onProductConfigurations;
    unsigned char caseSensitive;
    platform::ConditionType combination;
};

struct Request {
    const ZAVPLMID& entity;
    const ZAVListValZAVString& configurationAttributes;
    const ZAVListValZAVString& productConfigurationAttributes;
    // GetConfigurations clears this when it is given a complex identifier, because KeepRecords
    // would drop the product configurations anyway.
    bool wantsProductConfigurations = true;
    // Being empty differs from holding empty test lists: the presence of a filter alone changes
    // how LookUpRoads treats a null model, what SelectAttributes selects and how the product
    // branches are created.
    std::optional<Filter> filter;
};

/// The types on the roads from an entity to its configurations and its product configurations.
struct Roads {
    Type entity;
    Type configuration;
    Type context;
    // All null when the model type cannot be had.
    Type model;
    Type product;
    Type mainProductRel; ///< only with branching on
    Type productsRel;
    Type productConfiguration;
    Type productConfigurationRel;
};

constexpr auto kConfigurationTypeNull = "ERROR: pTypeConfiguration is a NULL pointer.";

// Starts with every type null and fills in the product side only when the dictionary has models.
// The nulls left behind are signals: SelectAttributes tests productConfiguration and
// QueryConfigurations tests model before using that side.
Roads LookUpRoads(const Operation& op, const Request& request)
{
    Roads roads;
    Types types(op, kWording);
    roads.entity = TypeOfEntity(op, types, request.entity);
    roads.configuration = types.Core(WKMCfgConfigurationName, kConfigurationTypeNull);
    roads.context = types.Core(WKMCfgContextName, "ERROR: pTypeContext is a NULL pointer.");

    // S_FALSE when the dictionary lacks models: there are no product configurations to look for.
    Type model;
    if (op.Check(ZAVCfgDictionaryServices::GetERPLMType(entity_Model, Out(model), AnEntity, false),
                 "ERROR: GetERPLMType Model FAILED.") != S_OK) {
        return roads;
    }
    // Copied only after S_OK, so on the early return above roads.model is still null, whatever the
    // lookup left in the local variable.
    roads.model = model;
    // Without a filter a null model is an error at this point. With one it is let through, and
    // QueryConfigurations then leaves out the product road.
    if (request.filter) {
        roads.product = types.Entity(entity_Products, "ERROR: pTypeeProducts is a NULL pointer.");
    } else {
        op.Require(roads.model, "ERROR: pTypeModel is a NULL pointer.");
        roads.product = types.Entity(entity_Products, "NULL pointer", "ERROR: GetPLMType Products FAILED.");
    }
    if (s_BranchingVar) {
        roads.mainProductRel = types.Relation(rel_MainProduct, "ERROR: pTypeMainProductRel is a NULL pointer.");
    }
    roads.productsRel = types.Relation(rel_Products, "ERROR: pTypeProductsRel is a NULL pointer.");
    roads.productConfiguration =
        types.Entity(entity_ProductConfiguration, "ERROR: pTypeProductConfiguration is a NULL pointer.");
    roads.productConfigurationRel =
        types.Relation(rel_ProductConfiguration, "ERROR: pTypeProductConfigurationRel is a NULL pointer.");
    return roads;
}

// An empty list stands for "just the name", so the queries select at least one attribute of each
// kind. It returns by value because one of the two results is a temporary.
ZAVListValZAVString OrName(const ZAVListValZAVString& attributes)
{
    return attributes.IsEmpty() ? ZAVListValZAVString{A_name} : attributes;
}

void SelectAttributes(const Query& query, const Roads& roads, const Request& request)
{
    query.SelectEach(roads.configuration, OrName(request.configurationAttributes));
    if (!roads.productConfiguration) {
        return;
    }
    query.SelectEach(roads.productConfiguration, OrName(request.productConfigurationAttributes));
    // Positions start at 1, so 0 means the caller did not ask for the compiled form. It is
    // selected all the same, because KeepsProductConfiguration reads it and drops records where it
    // is empty. With an empty request the query therefore selects A_name and A_FilterCompiledForm;
    // if the caller already listed the compiled form, it is not selected twice.
    if (request.productConfigurationAttributes.Locate(A_FilterCompiledForm) == 0) {
        query.Select(roads.productConfiguration, A_FilterCompiledForm);
    }
    if (request.filter) {
        query.Select(roads.productConfigurationRel, A_name);
    }
}

void AddTests(const Condition& condition, const Type& type, const Tests& tests, platform::ConditionType combination)
{
    // With no attributes nothing is set and nothing is tested, so the branch is restricted only by
    // its hops.
    if (!tests.attributes.IsEmpty()) {
        condition.Combine(combination, "ERROR: SetConditionType failed");
    }
    // The three lists are read in step, from position 1: the second attribute is tested with the
    // second operator against the second value. The loop relies on AreComplete having been checked
    // by the filtering overload.
    for (int i = 1; i <= tests.attributes.Size(); ++i) {
        condition.Test(type, tests.attributes[i], tests.operators[i], ZAVOmxAny(tests.values[i]));
    }
}

// The short road: a single hop from the entity to its configurations. It sits in a branch of its
// own so that its tests apply to configurations and leave the product road alone.
void AddConfigurationRoad(const Query& query, const Condition& root, const Roads& roads,
                          const std::optional<Filter>& filter)
{
    const Condition road = root.Branch();
    if (filter) {
        AddTests(road, roads.configuration, filter->onConfigurations, filter->combination);
    }
    road.Hop(roads.entity, roads.configuration, FromEnd);
    query.Hint(roads.configuration, {{3, 1}, {2, 1}});
}

// The long road: entity, context, attached model, product, product configuration. The part up to
// the model is common and must hold as a whole; below it an "any of" branch takes one path for
// each relation that can lead from model to product. That makes one path normally and two with
// branching on, and a product configuration reached by either of them counts.
void AddProductConfigurationRoad(const Query& query, const Condition& root, const Roads& roads,
                                 const std::optional<Filter>& filter)
{
    const Condition either =
        root.Branch("ERROR: piSubFilterCondition2 is a NULL pointer.")
            .Hop(roads.entity, roads.context, FromEnd)
            .Hop(roads.context, roads.model, PointsAt, {SR_Category_AttachedModel, SR_Role_AttachedModel})
            .Combine(AllOf)
            .Branch(AnyOf, "ERROR: piSubFilterCondition3 is a NULL pointer.");

    const auto descend = [&](const Type& modelToProduct, std::initializer_list<SelectCriteria> hints, Message null) {
        // With a filter the branch is created without a combination, because AddTests sets the one
        // the caller chose when there are tests. Without a filter it is fixed here to AllOf.
        const Condition path = filter ? either.Branch(null) : either.Branch(AllOf, null);
        path.Hop(roads.model, modelToProduct, FromEnd)
            .Hop(modelToProduct, roads.product, ToEnd)
            .Hop(roads.product, roads.productConfigurationRel, FromEnd)
            .Hop(roads.productConfigurationRel, roads.productConfiguration, ToEnd);
        query.Hint(roads.productConfiguration, hints);
        if (filter) {
            AddTests(path, roads.productConfiguration, filter->onProductConfigurations, filter->combination);
        }
    };
    descend(roads.productsRel, {{3, 1}, {2, 1}}, "ERROR: piSubFilterConditionProd is a NULL pointer.");
    if (s_BranchingVar) {
        descend(roads.mainProductRel, {}, "ERROR: piSubFilterConditionMain is a NULL pointer.");
    }
}

HRESULT QueryConfigurations(const Operation& op, const Request& request, ZAVIPLMCompRecordReadSet*& results)
{
    const Roads roads = LookUpRoads(op, request);
    const Query query(op, kWording);
    query.Mode(Navigate);
    if (request.filter) {
        op.Check(query->CaseSensitive(request.filter->caseSensitive), "CaseSenstitive failed");
    }
    SelectAttributes(query, roads, request);

    // AnyOf lets an object qualify by either road. When the product road is left out, the
    // configuration road is the only branch and decides alone.
    const Condition root = query.Treat(request.entity).Where(AnyOf);
    AddConfigurationRoad(query, root, roads, request.filter);
    // Both conditions are needed: the first is the caller's wish, the second says whether the
    // model type was found. Without the second the road would be built from null types.
    if (request.wantsProductConfigurations && roads.model) {
        AddProductConfigurationRoad(query, root, roads, request.filter);
    }

    query.ExecuteInto(results);
    return CheckResults(op, results);
}

// Asks for configurations only, so a record from this query has not come by way of a model or a
// product. As elsewhere, an empty attribute list selects the name.
Records QueryOwnConfigurations(const Operation& op, const ZAVPLMID& entity, const ZAVListValZAVString& attributes)
{
    Types types(op, kIdentifiersWording);
    const Type entityType = TypeOfEntity(op, types, entity);
    const Type configuration = types.Core(WKMCfgConfigurationName, kConfigurationTypeNull);

    const Query query(op, kIdentifiersWording);
    query.Mode(Navigate).SelectEach(configuration, OrName(attributes)).Treat(entity);
    query.Where(AllOf).Hop(entityType, configuration, FromEnd);
    return query.Run();
}

// Its records

/// Without a complex identifier every configuration is kept.
bool KeepsConfiguration(const Operation& op, const Record& configuration, const ZAVPLMID& complexId)
{
    op.Info("Configuration found");
    if (complexId.IsNull()) {
        return true;
    }
    // Relation positions start at 1 and the search stops at the first match. If the second of
    // three relations points at complexId, the third is not read. A configuration without
    // relations is dropped once a complex identifier is given.
    for (int position = 1, count = configuration.RelationCount(); position <= count; ++position) {
        // Without its data the relation was not read, and its target is no answer.
        const ZAVPLMID target = configuration.Relation(position).target;
        unsigned char isComplex = 0;
        op.Check(target.IsComplex(isComplex), "ERROR: PLMID IsComplex FAILED.");
        // Both halves must hold: a target that equals complexId but is not reported as complex
        // does not count.
        if (isComplex == 1 && target == complexId) {
            return true;
        }
    }
    return false;
}

// A product configuration is kept only if its compiled filter form has text. The query must have
// selected that attribute, which SelectAttributes sees to even when the caller did not list it.
bool KeepsProductConfiguration(const Operation& op, const Record& productConfiguration)
{
    op.Info("Product configuration found");
    return !productConfiguration.ReadAttributes().TextOrEmpty(A_FilterCompiledForm).IsEmpty();
}

// S_FALSE needs both a last status of S_FALSE and an empty output list. S_FALSE with two records
// kept gives S_OK, and so does a last status of S_OK when sifting has dropped every record. The
// size is that of the whole list, so entries the caller left in it count too.
HRESULT StatusAfter(const Records& records, int outputSize)
{
    return records.LastStatus() == S_FALSE && outputSize == 0 ? S_FALSE : S_OK;
}

HRESULT KeepRecords(const Operation& op, const ZAVIPLMCompRecordReadSet& set, const ZAVPLMID& complexId,
                    ZAVListPtrZAVIPLMRecordRead& kept)
{
    const Types types(op, kWording);
    const ZAVPLMTypeH productConfigurationKind(entity_ProductConfiguration);
    // Decides by the record's type. Configurations are matched against complexId, product
    // configurations pass only when there is no complexId, and records of other kinds are dropped.
    const auto keeps = [&](const Record& record) {
        const ZAVPLMTypeId type = types.IdOf(record.Id());
        if (IsKindOf(type, ZAVPLMTypeId_WKMCfgConfiguration)) {
            return KeepsConfiguration(op, record, complexId);
        }
        // The cheap tests come first, so the attributes are read only for a product configuration
        // that could still be kept.
        return complexId.IsNull() && IsKindOf(type, productConfigurationKind) && KeepsProductConfiguration(op, record);
    };

    // Kept in a named variable because StatusAfter asks it for its last status once the loop is
    // through.
    Records records(op, kWording, set);
    for (const Record& record : records) {
        if (keeps(record)) {
            // Detach gives up the reference without releasing it, so the list now holds it and
            // whoever empties the list has to release the record.
            kept.Append(record.Share().Detach());
        }
    }
    return StatusAfter(records, kept.Size());
}

// The models of effectivities

constexpr Wording kEffectivitiesWording = {
    .coreTypeFailed = "ERROR: GetPLMTypeFromTypeId FAILED.",
    .dictionaryTypeFailed = "ERROR: GetPLMTypeFromTypeId FAILED.",
    .statementServiceNull = "piStatementService is a NULL pointer.",
};

// Goes from the entity to its effectivities, then by any of up to three ways to a model: directly,
// through an applicability, or through a change action. Only the model's name is selected, as the
// caller compares nothing but identifiers.
Records QueryModelsOfEffectivities(const Operation& op, const ZAVPLMID& entity)
{
    Types types(op, kEffectivitiesWording);
    const Type entityType = TypeOfEntity(op, types, entity);
    const Type effectivity = types.Core(WKMCfgEffectivityName, "ERROR: pTypeCfgEffectivity is a NULL pointer.");
    const Type model = types.Entity(entity_Model, "ERROR: pTypeModel is a NULL pointer.");
    const Type applicability = types.Core(WKMCfgApplicabilityName, "ERROR: pTypeCfgApplicability is a NULL pointer.");
    // This type is optional: when it comes back null the third way is left out below, and the
    // other two still answer.
    const Type changeAction =
        types.Get({entity_ChangeAction, AnEntity, Need::Optional, "ERROR: GetERPLMType Change Action FAILED."});

    const Query query(op, kEffectivitiesWording);
    query.Mode(Navigate).Select(model, A_name).Treat(entity);

    constexpr Quality kCriteriaModels = {SR_Category_CriteriaModels, SR_Role_CriteriaModels};
    constexpr Quality kImpacting = {SR_Category_ExpressionImpactingCriteria, SR_Role_ExpressionImpactingCriteria};
    const Condition either =
        query.Where(AllOf, "ERROR: Set AND condition FAILED.").Hop(entityType, effectivity, FromEnd).Branch(AnyOf);
    either.Hop(effectivity, model, PointsAt, kCriteriaModels);
    either.Branch(AllOf)
        .Hop(effectivity, applicability, PointsAt, kImpacting)
        .Hop(applicability, model, PointsAt, kCriteriaModels);
    if (changeAction) {
        // Only the role is given for this hop, so the category keeps its default value. The other
        // way through an intermediate object, the one by applicability, names both.
        either.Branch(AllOf, "NULL pointer")
            .Hop(effectivity, changeAction, PointsAt, {.role = kImpacting.role}, "ERROR: NULL pointer")
            .Hop(changeAction, model, PointsAt);
    }
    return query.Run();
}

} // namespace

// Hands out the query's result unsifted. A complex identifier here only leaves out the product
// road; it is not part of the query, so the set can hold configurations that have no relation to
// it. The overload that returns a list of records does that comparison in KeepRecords.
HRESULT ZAVCfgConfiguredEntityPrivateAccess::GetConfigurations(
    const ZAVPLMID& in_configuredEntity, const ZAVListValZAVString& in_configurationAttributes,
    const ZAVListValZAVString& in_productConfigurationAttributes, ZAVIPLMCompRecordReadSet*& out_results,
    const ZAVPLMID& in_complexPLMID)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgConfiguredEntityPrivateAccess::GetConfigurations(const class ZAVPLMID &,const class ZAVListValZAVString &,const class ZAVListValZAVString &,class ZAVIPLMCompRecordReadSet *&,const class ZAVPLMID &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        const Request request = {.entity = in_configuredEntity,
                                 .configurationAttributes = in_configurationAttributes,
                                 .productConfigurationAttributes = in_productConfigurationAttributes,
                                 .wantsProductConfigurations = in_complexPLMID.IsNull()};
        return QueryConfigurations(op, request, out_results);
    });
}

HRESULT ZAVCfgConfiguredEntityPrivateAccess::GetConfigurations(
    const ZAVPLMID& in_configuredEntity, const ZAVListValZAVString& in_configurationAttributes,
    const ZAVListValZAVString& in_productConfigurationAttributes, ZAVListPtrZAVIPLMRecordRead& out_records,
    const ZAVPLMID& in_complexPLMID)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgConfiguredEntityPrivateAccess::GetConfigurations(const class ZAVPLMID &,const class ZAVListValZAVString &,const class ZAVListValZAVString &,class ZAVListPtrZAVIPLMRecordRead &,const class ZAVPLMID &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        RecordSet set;
        // The type of the fourth argument picks the overload above, which returns a record set.
        // The identifier is passed on so that the product road is left out there, and is used
        // again below to sift the configurations.
        op.Check(GetConfigurations(in_configuredEntity, in_configurationAttributes, in_productConfigurationAttributes,
                                   Out(set), in_complexPLMID),
                 "ERROR: GetConfigurations failed");
        // Has to come before the next line, which dereferences the set without a test of its own.
        op.Require(set, kWording.anyNull);
        return KeepRecords(op, *set, in_complexPLMID, out_records);
    });
}

HRESULT ZAVCfgConfiguredEntityPrivateAccess::GetConfigurations(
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
        "long __cdecl ZAVCfgConfiguredEntityPrivateAccess::GetConfigurations(const class ZAVPLMID &,const class ZAVListValZAVString &,const class ZAVListValZAVString &,const class ZAVListValZAVUnicodeString &,const class ZAVListValZAVUnicodeString &,const class ZAVListValZAVString &,const class ZAVListValZAVString &,const class ZAVListValZAVUnicodeString &,const class ZAVListValZAVUnicodeString &,const unsigned char &,const int &,class ZAVListPtrZAVIPLMRecordRead &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        // Holds references to this method's parameters, which live until the call is over. Any
        // non-zero in_orMode means that one passing test is enough; zero asks for all of them.
        const Filter filter = {
            .onConfigurations = {in_configurationFilterAttributes, in_configurationFilterOperators,
                                 in_configurationFilterValues},
            .onProductConfigurations = {in_productConfigurationFilterAttributes, in_productConfigurationFilterOperators,
                                        in_productConfigurationFilterValues},
            .caseSensitive = in_caseSensitive,
            .combination = in_orMode != 0 ? AnyOf : AllOf,
        };
        // Checked before any type is looked up or any query built, since AddTests reads operators
        // and values at each attribute's position.
        if (!filter.onConfigurations.AreComplete() || !filter.onProductConfigurations.AreComplete()) {
            op.Fail(E_INVALIDARG, "ERROR: a filter attribute has no operator or no value.");
        }
        const Request request = {.entity = in_configuredEntity,
                                 .configurationAttributes = in_configurationAttributes,
                                 .productConfigurationAttributes = in_productConfigurationAttributes,
                                 .filter = filter};
        RecordSet set;
        QueryConfigurations(op, request, Out(set));
        // The null identifier makes KeepRecords keep every configuration and let product
        // configurations through, in line with the request above, which leaves
        // wantsProductConfigurations at true.
        return KeepRecords(op, *set, ZAVPLMID_Null, out_records);
    });
}

HRESULT ZAVCfgConfiguredEntityPrivateAccess::GetConfigurations(const ZAVPLMID& in_configuredEntity,
                                                               const ZAVListValZAVString& in_configurationAttributes,
                                                               ZAVListValZAVPLMID& out_configurations,
                                                               ZAVListPtrZAVListOfZAVUnicodeString& out_attributeValues,
                                                               const ZAVPLMID& in_complexPLMID)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgConfiguredEntityPrivateAccess::GetConfigurations(const class ZAVPLMID &,const class ZAVListValZAVString &,class ZAVListValZAVPLMID &,class ZAVListPtrZAVListOfZAVUnicodeString &,const class ZAVPLMID &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        // The work runs inside Attempt, which turns its outcome into a status, so that the number
        // of configurations can be written to the trace before that status is returned.
        const HRESULT status = Operation::Attempt([&] {
            const Types types(op, kIdentifiersWording);
            Records records = QueryOwnConfigurations(op, in_configuredEntity, in_configurationAttributes);
            for (const Record& record : records) {
                const ZAVPLMID id = record.Id();
                if (IsKindOf(types.IdOf(id), ZAVPLMTypeId_WKMCfgConfiguration) &&
                    KeepsConfiguration(op, record, in_complexPLMID)) {
                    // The unique_ptr owns the list while the texts are being read, so an exception
                    // there does not leak it.
                    auto values = std::make_unique<ZAVListValZAVUnicodeString>();
                    // Reads the attributes the caller listed, not the name that OrName puts in for
                    // an empty list.
                    record.ReadAttributes().AppendTexts(in_configurationAttributes, *values);
                    out_configurations.Append(id);
                    // From here the output list holds the raw pointer and its owner must delete
                    // it. Both outputs grow together, so the values appended with an identifier
                    // belong to it.
                    out_attributeValues.Append(values.release());
                }
            }
            return StatusAfter(records, out_configurations.Size());
        });
        op.Info("nb conf = ", out_configurations.Size());
        return status;
    });
}

HRESULT ZAVCfgConfiguredEntityPrivateAccess::GetConfiguredEntityEffectivities(const ZAVPLMID& in_ConfiguredEntity,
                                                                              const ZAVPLMID& in_ModelDictionary)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgConfiguredEntityPrivateAccess::GetConfiguredEntityEffectivities(const class ZAVPLMID &,const class ZAVPLMID &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        op.Value("in_ConfiguredEntity", in_ConfiguredEntity);
        op.Value("in_ModelDictionary", in_ModelDictionary);
        // The returned records are a temporary that the range-based loop keeps alive until it
        // ends. The first match settles the answer and the remaining records are not read.
        for (const Record& record : QueryModelsOfEffectivities(op, in_ConfiguredEntity)) {
            if (record.Id() == in_ModelDictionary) {
                return S_OK;
            }
        }
        // S_FALSE is a success code too, so a caller must compare with S_OK; SUCCEEDED is true in
        // both cases.
        return S_FALSE;
    });
}
