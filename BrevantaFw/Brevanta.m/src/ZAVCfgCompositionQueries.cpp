/*
 * Runs two repository queries for a list of models: the tree of models below them by template
 * relations, and the composition binaries of their products, builds and plans. Both go through
 * RunTraced, which executes the query and hands back records only if the result check gives S_OK.
 * For the binaries the path is LookUpSchema, QueryBinaries, ReadBinaries, Gather: records are
 * filed in Findings by owner or holder, and joined for each model only after the last one is read.
 * An answer that may lack something is marked by isPartial.
 */
#include "ZAVCfgCompositionQueries.h"

#include "support/Expressions.h"
#include "support/Query.h"

using namespace support;

namespace {

// What the two queries share

constexpr Wording kWording = {
    .anyNull = "ERROR: nullptr pointer.",
    .dictionaryTypeFailed = "ERROR: GetPLMType FAILED.",
    .statementServiceNull = "piStatementService is a nullptr pointer.",
    .selectCriteriaFailed = "ERROR: AddSelectCondition FAILED.",
    .resultsNull = "ERROR : null results for query",
    .readerNull = "ERROR: nullptr pointer",
    .textNull = "ERROR: nullptr pointer",
};

constexpr auto kNoType = "nullptr pointer";

void TreatModels(const Operation& op, const Query& query, const ZAVListValZAVPLMID& models)
{
    op.Info("Adding objects to treat... list size : ", models.Size());
    for (const ZAVPLMID& model : models) {
        ZAVCfgCompositionQueries::TraceDump(op, "Adding object to treat : ", model);
        query.Treat(model);
    }
}

/// Nothing when the check of the results finds none to read. Error records are traced and passed over: the repository
/// could not read their objects.
std::optional<Records> RunTraced(const Operation& op, const Query& query, ErrorRecords errorRecords,
                                 NullRecords nullRecords, Message filterTextNull)
{
    if (op.Tracing()) {
        std::unique_ptr<ZAVUnicodeString> text;
        op.Check(query->GetXMLExpression(Out(text)), "ERROR : GetXMLExpression FAILED");
        op.Require(text, filterTextNull);
        op.Info("Query Filter sent : ", *text);
    }
    op.Info("Execute query");
    RecordSet set;
    op.Status(query.ExecuteInto(Out(set)));
    const HRESULT check = CheckResults(op, set.get());
    op.Info("Processing results");
    op.Status(check);
    // Callers turn this into a partial answer rather than a failure. The set is dereferenced below
    // only once the check gave S_OK.
    if (check != S_OK) {
        return std::nullopt;
    }
    std::optional<Records> records(std::in_place, op, kWording, *set, errorRecords);
    records->Treat(nullRecords);
    return records;
}

bool IsRelation(const Operation& op, const ZAVPLMID& id, const char* relation)
{
    return IsOfType(op, id, relation, ARelation, "ERROR: IsPLMIDOfType failed");
}

// Model templates

using ChildrenByModel = platform::HashMap<ZAVPLMID, ZAVListValZAVPLMID>;

// Bounds both the query and the walk in AddChildless. The two must agree: a deeper walk would mark
// models as childless under which the query did not look.
constexpr int kTemplateLevels = 10;

std::optional<Records> QueryTemplates(const Operation& op, const ZAVListValZAVPLMID& models)
{
    const Types types(op, kWording);
    const Type model = types.Entity(entity_Model, kNoType);
    const Type templateRel = types.Relation(rel_ModelTemplate, kNoType);

    const Query query(op, kWording);
    query.Mode(Navigate).Level(kTemplateLevels);
    TreatModels(op, query, models);
    // Relation records carry the parent at A_from and the child at A_to, which is all that
    // ReadTemplates needs. With tracing on, models are selected too, so ReadTemplates has to tell
    // the two kinds of record apart.
    query.SelectEach(templateRel, {A_to, A_from});
    if (op.Tracing()) {
        query.Select(model, A_name).Hint(model, {{2, 1}});
    }
    query.Where(AllOf).Hop(model, templateRel, FromEnd).Hop(templateRel, model, ToEnd);
    return RunTraced(
        op, query, ErrorRecords::FlagAndSkip, NullRecords::Fail,
        "ERROR : null pointer and by the way, those who do not know the use of references make coding painful.");
}

/// Tells whether it could read every record: false when it passed over error records.
bool ReadTemplates(const Operation& op, Records& records, ChildrenByModel& children, ZAVListValZAVPLMID& found)
{
    constexpr auto kEndFailed = "ERROR: GetAssociatedObject (hardware product) FAILED.";
    for (const Record& record : records) {
        const ZAVPLMID id = record.Id();
        op.Value("currentPLMID", id);
        if (IsRelation(op, id, rel_ModelTemplate)) {
            op.Info("Model");
            const ZAVPLMID child = record.End(A_to, kEndFailed);
            // The bracket access creates the parent's list on its first child. `found` takes a
            // child once for each relation, so one with two parents is in it twice.
            children[record.End(A_from, kEndFailed)].Append(child);
            found.Append(child);
        }
    }
    op.Info("no more record");
    // Asked after the loop, because error records are met only while reading.
    return records.GaveAll();
}

/// Gives an empty entry to each model that the query has looked under in vain. Those on its last level get none: it
/// reached them, but did not look.
void AddChildless(ZAVListValZAVPLMID level, ChildrenByModel& children)
{
    // Expands a model once, so a cycle or a model with two parents adds no repeated work.
    platform::HashSet<ZAVPLMID> visited;
    // With a chain M0 to M10, where M0 was asked for, the pass at depth 0 handles M0 and that at
    // depth 9 handles M9. M10 is left in `next` and gets no entry, as the query ended on it.
    for (int depth = 0; depth < kTemplateLevels; ++depth) {
        ZAVListValZAVPLMID next;
        for (const ZAVPLMID& model : level) {
            if (visited.Insert(model)) {
                // The bracket access does the job: it adds an empty list for a model without an
                // entry, and otherwise gives its children for the next level.
                next.Append(children[model]);
            }
        }
        level = std::move(next);
    }
}

// Composition binaries

/// Any type may be null, except the first three and the last two.
struct Schema {
    Type product;
    Type model;
    Type productsRel;
    Type build;
    Type planMaster;
    Type plan;
    Type mainProductRel;
    Type buildsRel;
    Type seriesMasterRel;
    Type managedSeriesRel;
    Type managedRootRel;
    Type parentBinaryRel;
    Type childBinaryRel;
    /// A lookup gave no type, although the dictionary did not say that it lacks one.
    bool isInDoubt = false;
};

Schema LookUpSchema(const Operation& op)
{
    Schema schema;
    const auto optional = [&](const char* name, ZAVPLMTypeId_Classification classification) {
        Type type;
        const HRESULT status = op.Check(ZAVCfgDictionaryServices::GetERPLMType(name, Out(type), classification, 1),
                                        "ERROR : GetERPLMType FAILED");
        // Null with S_FALSE means that the dictionary lacks the type, which is an answer. Null
        // with another success code leaves the question open, and a single such case marks the
        // whole schema, and later the answer of BinariesOf.
        schema.isInDoubt = schema.isInDoubt || (!type && status != S_FALSE);
        return type;
    };
    const Types types(op, kWording);
    schema.product = types.Entity(entity_Products, kNoType);
    schema.model = types.Entity(entity_Model, kNoType);
    schema.build = optional(entity_Builds, AnEntity);
    schema.planMaster = optional(entity_ManufacturingPlanMaster, AnEntity);
    schema.plan = optional(entity_ManufacturingPlan, AnEntity);
    schema.productsRel = types.Relation(rel_Products, kNoType);
    schema.mainProductRel = optional(rel_MainProduct, ARelation);
    schema.buildsRel = optional(rel_ModelBuilds, ARelation);
    schema.seriesMasterRel = optional(rel_SeriesMaster, ARelation);
    schema.managedSeriesRel = optional(rel_ManagedSeries, ARelation);
    schema.managedRootRel = optional(rel_ManagedRoot, ARelation);
    schema.parentBinaryRel = optional(rel_ParentCompositionBinary, ARelation);
    schema.childBinaryRel = optional(rel_ChildCompositionBinary, ARelation);
    return schema;
}

void SelectBinaries(const Operation& op, const Query& query, const Schema& schema)
{
    for (const Type& relation : {schema.productsRel, schema.mainProductRel, schema.seriesMasterRel,
                                 schema.managedSeriesRel, schema.managedRootRel, schema.buildsRel}) {
        query.SelectEach(relation, {A_from, A_to});
    }
    // Here the from end is the holder and the key tells the kind of binary; FileBinary reads all
    // three.
    for (const Type& relation : {schema.childBinaryRel, schema.parentBinaryRel}) {
        query.SelectEach(relation, {A_from, A_CompositionBinary, A_CompositionBinaryKey});
    }
    // Names serve the trace alone. The entity records they bring match no row of kRelationKinds
    // and are dropped in FileRecord.
    if (!op.Tracing()) {
        return;
    }
    for (const Type& type :
         {schema.model, schema.product, schema.productsRel, schema.mainProductRel, schema.build, schema.plan}) {
        if (type) {
            query.Select(type, A_name);
            if (type.get() != schema.productsRel.get() && type.get() != schema.mainProductRel.get()) {
                query.Hint(type, {{2, 1}});
            }
        }
    }
}

void AddBinaryPaths(const Condition& either, const Schema& schema)
{
    // The model is the relation's from end and the holder its to end; the binary relation then
    // starts at the holder. All hops of a branch must hold.
    const auto throughHolder = [&](const Type& relation, const Type& holder, const Type& binary) {
        either.Branch(AllOf)
            .Hop(schema.model, relation, FromEnd)
            .Hop(relation, holder, ToEnd)
            .Hop(holder, binary, FromEnd);
    };
    // The master relation points the other way: the model is at its to end and the master at its
    // from end, which is why FilePlanMaster reads the ends in reverse.
    const auto throughPlan = [&](const Type& managed) {
        either.Branch(AllOf)
            .Hop(schema.model, schema.seriesMasterRel, ToEnd)
            .Hop(schema.seriesMasterRel, schema.planMaster, FromEnd)
            .Hop(schema.planMaster, managed, FromEnd)
            .Hop(managed, schema.plan, ToEnd)
            .Hop(schema.plan, schema.childBinaryRel, FromEnd);
    };
    throughHolder(schema.productsRel, schema.product, schema.childBinaryRel);
    // Left out when the dictionary lacks the relation, as is the branch for managedRootRel below;
    // the branches are joined by AnyOf, so the others match without it.
    if (schema.mainProductRel) {
        throughHolder(schema.mainProductRel, schema.product, schema.childBinaryRel);
    }
    throughHolder(schema.buildsRel, schema.build, schema.parentBinaryRel);
    throughPlan(schema.managedSeriesRel);
    if (schema.managedRootRel) {
        throughPlan(schema.managedRootRel);
    }
}

std::optional<Records> QueryBinaries(const Operation& op, const Schema& schema, const ZAVListValZAVPLMID& models)
{
    const Query query(op, kWording);
    query.Mode(Navigate).Level(1);
    TreatModels(op, query, models);
    SelectBinaries(op, query, schema);
    AddBinaryPaths(query.Where(AnyOf), schema);
    // Here S_OK with a null record asks for the next one.
    return RunTraced(op, query, ErrorRecords::Skip, NullRecords::PassOver,
                     "ERROR : null pointer and by the way, those who do not know the use of references are stupid.");
}

using Members = PLMCfgInMapVal<PLMCfgInGuid, PLMCfgInListVal<PLMCfgInGuid>>;
using BinaryByHolder = PLMCfgInMapVal<PLMCfgInGuid, PLMCfgInString>;

/// What the records say, by engine identifier.
struct Findings {
    Members products;                                      ///< of a model
    Members builds;                                        ///< of a model
    PLMCfgInMapVal<PLMCfgInGuid, PLMCfgInGuid> planMaster; ///< of a model
    Members plans;                                         ///< of a master

    // Keyed by the object at the from end of the binary relation. Gather looks up the first map by
    // product, the second by plan and the last two by build.
    BinaryByHolder effectivityMatrices;
    BinaryByHolder planBreakdowns;
    BinaryByHolder productBuilds;
    BinaryByHolder planBuilds;
};

struct BinaryKind {
    const char* key;
    BinaryByHolder Findings::*binaries;
};

// A further kind takes a row here and a lookup in Gather: without the row FileBinary fails the
// operation, without the lookup the binary is filed but not handed out.
constexpr BinaryKind kBinaryKinds[] = {
    {"EffectivityMatrix", &Findings::effectivityMatrices},
    {"MPBreakdown", &Findings::planBreakdowns},
    {"ProductBuilds", &Findings::productBuilds},
    {"MPBuilds", &Findings::planBuilds},
};

// Reads the two ends in the order given and converts them to engine identifiers. Braces evaluate
// from left to right, so a failure at the first end is met first.
std::pair<PLMCfgInGuid, PLMCfgInGuid> KeysAt(const Operation& op, const Record& record, const char* first,
                                             const char* second)
{
    return {KeyOf(op, record.End(first, "ERROR: GetAssociatedObject (model) FAILED."),
                  "ERROR: GenerateUuidFromPLMPhysicalId FAILED (model)."),
            KeyOf(op, record.End(second, "ERROR: GetAssociatedObject (hardware product) FAILED."),
                  "ERROR: GenerateUuidFromPLMPhysicalId FAILED (hardware product).")};
}

void FileMember(const Operation& op, const Record& record, Members& members)
{
    const auto [owner, member] = KeysAt(op, record, A_from, A_to);
    members[owner].PutBack(member);
}

void FileBinary(const Operation& op, const Record& record, const Attributes& attributes, Findings& findings)
{
    const PLMCfgInGuid holder = KeyOf(op, record.End(A_from), "ERROR : GenerateUuidFromPLMPhysicalId FAILED.");
    const ZAVUnicodeString key = attributes.Text(A_CompositionBinaryKey);
    op.Info("Retrieved Child Composition Binary Key = ", key);
    const ZAVUnicodeString binary = attributes.Text(A_CompositionBinary);
    op.Info("Retrieved Child Composition Binary = ", binary);

    // A key of "MPBuilds" stops at the fourth row, so its binary goes to planBuilds.
    const auto* kind = std::find_if(std::begin(kBinaryKinds), std::end(kBinaryKinds),
                                    [&](const BinaryKind& known) { return key.View() == known.key; });
    // Has to come before `kind` is dereferenced. An unknown key fails the whole operation instead
    // of dropping one binary.
    op.Require(kind != std::end(kBinaryKinds), "ERROR : unknown type of CCB : key is ", key);
    (findings.*kind->binaries).Put(holder, CoreText(binary));
    op.Info("##################### Added composition matrix Binary. ", key);
}

void FilePlanMaster(const Operation& op, const Record& record, Findings& findings)
{
    // Ends swapped against FileMember: the model is the to end here. The map holds one master for
    // a model.
    const auto [model, master] = KeysAt(op, record, A_to, A_from);
    findings.planMaster.Put(model, master);
    op.Info("Put MP Model to MP Master rel in map");
}

enum class Says { Binary, Member, PlanMaster };

// `members` has to be set in a row that says Member, because FileRecord dereferences it in that
// case; the other rows leave it null.
struct RelationKind {
    const char* name;
    Says says;
    Members Findings::*members = nullptr;
    Type Schema::*onlyWith = nullptr; ///< not tested for when the dictionary lacks this type
};

/// In the order in which a record is tested.
constexpr RelationKind kRelationKinds[] = {
    {rel_ChildCompositionBinary, Says::Binary},
    {rel_Products, Says::Member, &Findings::products},
    {rel_MainProduct, Says::Member, &Findings::products, &Schema::mainProductRel},
    {rel_SeriesMaster, Says::PlanMaster},
    {rel_ManagedSeries, Says::Member, &Findings::plans},
    {rel_ManagedRoot, Says::Member, &Findings::plans, &Schema::managedRootRel},
    {rel_ModelBuilds, Says::Member, &Findings::builds},
    {rel_ParentCompositionBinary, Says::Binary},
};

void FileRecord(const Operation& op, const Schema& schema, const Record& record, const ZAVPLMID& id, Findings& findings)
{
    const Attributes attributes = record.ReadAttributes();
    // The first matching row wins. The test of `onlyWith` stands before IsRelation, so when that
    // type is null the relation's name is not asked about.
    const auto* kind =
        std::find_if(std::begin(kRelationKinds), std::end(kRelationKinds), [&](const RelationKind& known) {
            return (known.onlyWith == nullptr || schema.*known.onlyWith) && IsRelation(op, id, known.name);
        });
    if (kind == std::end(kRelationKinds)) {
        return;
    }
    switch (kind->says) {
    case Says::Binary:
        FileBinary(op, record, attributes, findings);
        break;
    case Says::Member:
        FileMember(op, record, findings.*kind->members);
        break;
    case Says::PlanMaster:
        FilePlanMaster(op, record, findings);
        break;
    }
}

/// Tells whether it could read every record: false when it passed over error records.
bool ReadBinaries(const Operation& op, const Schema& schema, Records& records, Findings& findings)
{
    for (const Record& record : records) {
        FileRecord(op, schema, record, record.Id(), findings);
    }
    return records.GaveAll();
}

// Joins the maps for one model: matrices of its products, then for each build its product binary
// and its plan binary, then the breakdowns of the plans under its master. Two products of which
// one has a matrix, one build with both binaries and no master give three strings.
PLMCfgInListVal<PLMCfgInString> Gather(const Operation& op, const Findings& findings, const PLMCfgInGuid& model)
{
    PLMCfgInListVal<PLMCfgInString> gathered;
    const auto take = [&](const BinaryByHolder& binaries, const PLMCfgInGuid& holder) {
        const PLMCfgInString* binary = binaries.Get(holder);
        if (binary != nullptr) {
            gathered.PutBack(*binary);
        }
        return binary != nullptr;
    };

    if (const auto* products = findings.products.Get(model)) {
        for (const PLMCfgInGuid& product : *products) {
            take(findings.effectivityMatrices, product);
        }
    }
    if (const auto* builds = findings.builds.Get(model)) {
        for (const PLMCfgInGuid& build : *builds) {
            take(findings.productBuilds, build);
            take(findings.planBuilds, build);
        }
    }
    // Plans hang on the master, not on the model, hence the extra step; without a master, what the
    // products and builds gave still counts.
    const PLMCfgInGuid* master = findings.planMaster.Get(model);
    if (master == nullptr) {
        return gathered;
    }
    op.Info("retrieved MP Master Guid");
    if (const auto* plans = findings.plans.Get(*master)) {
        op.Info("retrieved List Mps, length is ", plans->GetLength());
        for (const PLMCfgInGuid& plan : *plans) {
            if (take(findings.planBreakdowns, plan)) {
                op.Info("Binary put back");
            }
        }
    }
    return gathered;
}

} // namespace

ZAVCfgCompositionQueries::Templates ZAVCfgCompositionQueries::TemplatesBelow(const Operation& op,
                                                                             const ZAVListValZAVPLMID& models,
                                                                             ZAVListValZAVPLMID& found)
{
    Templates answer;
    auto records = QueryTemplates(op, models);
    // Without records to read, the answer is partial, and AddChildless still gives each model
    // asked for an empty entry, so only isPartial tells such a model from one that is known to be
    // childless.
    answer.isPartial = !records || !ReadTemplates(op, *records, answer.children, found);
    AddChildless(models, answer.children);
    return answer;
}

std::optional<ZAVCfgCompositionQueries::Binaries> ZAVCfgCompositionQueries::BinariesOf(const Operation& op,
                                                                                       const ZAVListValZAVPLMID& models)
{
    const Schema schema = LookUpSchema(op);
    // Without both relations no query runs. The caller gets nullopt, which differs from an answer
    // whose lists are empty.
    if (!schema.parentBinaryRel || !schema.childBinaryRel) {
        op.Info(kNoType);
        return std::nullopt;
    }

    Binaries answer;
    Findings findings;
    auto records = QueryBinaries(op, schema, models);
    // isInDoubt stands last because `||` stops at the first true operand: in front, a doubtful
    // schema would keep ReadBinaries from running and leave the findings empty.
    answer.isPartial = !records || !ReadBinaries(op, schema, *records, findings) || schema.isInDoubt;
    op.Info("Nb MPs in map Model to MPMaster", findings.planMaster.GetLength());
    op.Info("Nb binaries in map MP to CCB ", findings.planBreakdowns.GetLength());
    op.Info("Nb MPs in map MPMaster to MPs", findings.plans.GetLength());

    // Models are told apart by engine identifier, so asking for A, B, A gives the entries A and B.
    platform::HashSet<PLMCfgInGuid> filed;
    for (const ZAVPLMID& model : models) {
        const PLMCfgInGuid key = KeyOf(op, model, "ERROR : GenerateUuidFromPLMPhysicalId FAILED");
        if (filed.Insert(key)) {
            answer.binaries.emplace_back(key, Gather(op, findings, key));
        }
    }
    return answer;
}

void ZAVCfgCompositionQueries::TraceDump(const Operation& op, Message label, const ZAVPLMID& model)
{
    if (op.Tracing()) {
        ZAVUnicodeString dump;
        op.Check(model.GetUnicodeDump(dump), label.Saying("ERROR : GetUnicodeDump FAILED"));
        op.Info(label, dump);
    }
}
