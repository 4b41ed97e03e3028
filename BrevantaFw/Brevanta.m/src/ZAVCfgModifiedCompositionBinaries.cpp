/*
 * Finds the models whose product states or builds were modified after a date, and pairs each with
 * the composition binaries of its holders. Both kinds run through FindPairs, and a constant Side
 * supplies the types, relations, criteria and messages in which they differ. One query finds the
 * modified holders, and a second starts from them and reads relation records, which FileRecord
 * sorts into two tables: holders by model and binaries by holder. A visitor then joins the tables
 * into the parallel lists, so all records must be filed before the visit begins. MergeInto folds
 * such a result into lists that the caller already holds.
 */
#include "ZAVCfgModifiedCompositionBinaries.h"

#include "core/Conversions.h"
#include "identity/HashTable.h"
#include "support/Query.h"

#include <span>

using namespace support;

namespace {

using Pairs = ZAVCfgModifiedCompositionBinaries;

constexpr Wording kWording = {
    .metadataNull = "ERROR: piMetadataService is a NULL pointer.",
    .statementServiceNull = "piStatementService is a NULL pointer.",
    .statementNull = "ERROR: piStatement is a NULL pointer.",
    .filterNull = "ERROR: pQueryFilter is a NULL pointer.",
    .selectCriteriaFailed = "ERROR: AddSelectCondition FAILED.",
    .criteriaNull = "ERROR: pFilterCriteria is a NULL pointer.",
    .conditionNull = "ERROR: pFilterCondition is a NULL pointer.",
    .testNull = "ERROR: pFilterAttribute is a NULL pointer.",
    .readerNull = "ERROR: pAttrAccess is a NULL pointer",
    .textNull = "ERROR: pTemp is a NULL pointer",
};

// Takes its text from kWording at compile time, so a message changed there changes here too,
// except for the three set to null. Only QueryRules uses it, and only for builds.
constexpr Wording kTerseWording = [] {
    Wording wording = kWording;
    wording.metadataNull = wording.statementNull = wording.filterNull = nullptr;
    return wording;
}();

/// The types between a model and its binaries. A holder is a product state or a build.
struct Schema {
    // A type that the dictionary lacks stays null and tests as false; the code that builds the
    // query and sorts the records relies on this for mainProductRel.
    Type model;
    Type holder;
    Type holderRel;
    Type mainProductRel; ///< only for product states, and only if the dictionary has it
    Type binaryRel;
};

// Names a Schema field through a member pointer, so that one loop in LookUpSchema can fill the
// schema of either side.
struct TypeRow {
    Type Schema::*type;
    TypeRequest request;
};

struct RelationRow {
    // The same member pointer serves two ends in FileRecord: it tells whether the type was found,
    // and whether a matching record carries a binary or a holder.
    Type Schema::*type;
    const char* name;
};

/// All in which the child and the parent binaries differ.
struct Side {
    std::span<const TypeRow> types;         ///< in the order of lookup
    std::span<const RelationRow> relations; ///< in the order in which a record is tested
    void (*addCriteria)(const Query&, const Schema&);
    // A Side is a constexpr object, so this must refer to a wording with static storage, as the
    // two above have.
    const Wording& rulesWording;
    bool tracesRecords;

    const char* holdersTableNull;
    const char* rulesTableNull;
    const char* noBinaryType;
    const char* searching;
    const char* retrieved;
    const char* holderCount;
    const char* binaryMet;
    const char* binaryFromFailed;
    const char* keyRetrieved;
    const char* binaryAdded;
    const char* holderMet;
    const char* holderFromFailed;
    const char* holderToFailed;
    const char* visiting;
    const char* visitFailed;
};

constexpr TypeRequest kModelType = {entity_Model, AnEntity, Need::Required, "ERROR: GetPLMType Model FAILED.",
                                    "pPLMType_Model is a NULL pointer"};

// The order decides which missing type is reported first. Model and Products are required, so
// without either the operation fails before the test for the binary relation is reached.
constexpr TypeRow kChildTypes[] = {
    {&Schema::holder,
     {entity_Products, AnEntity, Need::Required, "ERROR: GetPLMType Products FAILED.",
      "pPLMType_Products is a NULL pointer"}},
    {&Schema::model, kModelType},
    {&Schema::holderRel, {rel_Products, ARelation, Need::Expected, "ERROR: GetPLMType Products FAILED."}},
    {&Schema::mainProductRel, {rel_MainProduct, ARelation, Need::Optional, "ERROR: GetPLMType MainProduct FAILED."}},
    {&Schema::binaryRel,
     {rel_ChildCompositionBinary, ARelation, Need::Optional, "ERROR: GetPLMType ChildCompositionBinary FAILED."}},
};

// There is no row for mainProductRel, so it stays null for builds and each step that depends on it
// is skipped. Builds is optional here, unlike Products above, so a dictionary with neither builds
// nor their binaries gives no result instead of a failure.
constexpr TypeRow kParentTypes[] = {
    {&Schema::model, kModelType},
    {&Schema::holder, {entity_Builds, AnEntity, Need::Optional, "ERROR: GetPLMType Builds FAILED."}},
    {&Schema::holderRel, {rel_ModelBuilds, ARelation, Need::Optional, "ERROR: GetPLMType rel Model Builds FAILED."}},
    {&Schema::binaryRel,
     {rel_ParentCompositionBinary, ARelation, Need::Optional, "ERROR: GetPLMType ParentCompositionBinary FAILED."}},
};

// The first matching row wins. A row added here must either be the binary relation or have the
// model at its from end and the holder at its to end, because FileRecord treats each other row as
// a holder relation.
constexpr RelationRow kChildRelations[] = {
    {&Schema::binaryRel, rel_ChildCompositionBinary},
    {&Schema::holderRel, rel_Products},
    {&Schema::mainProductRel, rel_MainProduct},
};

constexpr RelationRow kParentRelations[] = {
    {&Schema::holderRel, rel_ModelBuilds},
    {&Schema::binaryRel, rel_ParentCompositionBinary},
};

/// Up to the model, and down again to the binaries of all its product states. A main product leads up to its model
/// and down to its binaries as a product state does.
void AddChildCriteria(const Query& query, const Schema& schema)
{
    // Goes from the holder, at the relation's to end, to the model, at its from end. FileRecord
    // reads the two ends the same way round.
    const auto ascend = [&](const Condition& branch, const Type& relation) {
        branch.Hop(schema.holder, relation, ToEnd).Hop(relation, schema.model, FromEnd);
    };
    // The way back from the model, with the ends mirrored, and one hop further to the binary
    // relation. It passes through the model, so it also reaches product states that were not
    // modified themselves.
    const auto descend = [&](const Condition& branch, const Type& relation) {
        branch.Hop(schema.model, relation, FromEnd)
            .Hop(relation, schema.holder, ToEnd)
            .Hop(schema.holder, schema.binaryRel, FromEnd);
    };
    const Condition top = query.Where(AllOf);
    // Without the main product relation a single way up remains, so the hops go straight into the
    // top condition and need no AnyOf around them.
    if (schema.mainProductRel) {
        const Condition up = top.Branch(AnyOf, "ERROR: pFilterCondition_Up is a NULL pointer.");
        ascend(up.Branch(AllOf, "ERROR: pFilterConditionUpProd is a NULL pointer."), schema.holderRel);
        ascend(up.Branch(AllOf, "ERROR: pFilterConditionUpMainProd is a NULL pointer."), schema.mainProductRel);
    } else {
        ascend(top, schema.holderRel);
    }
    // Sits beside the way up under the AllOf condition, while its own branches are alternatives: a
    // binary may be reached through either relation.
    const Condition either = top.Branch(AnyOf, "ERROR: pFilterCondition_OR is a NULL pointer.");
    descend(either.Branch(AllOf, "ERROR: pFilterConditionProd is a NULL pointer."), schema.holderRel);
    if (schema.mainProductRel) {
        descend(either.Branch(AllOf, "ERROR: pFilterConditionMainProd is a NULL pointer."), schema.mainProductRel);
    }
}

/// Up to the model, and to the build's own binaries.
void AddParentCriteria(const Query& query, const Schema& schema)
{
    // The two branches are independent: one brings the relation to the model, the other the
    // binaries. The second does not pass through the model, so other builds of the same model, if
    // not modified, add no binaries.
    const Condition either = query.Where(AnyOf);
    either.Branch("ERROR: pFilterCondition_Model is a NULL pointer.")
        .Hop(schema.holder, schema.holderRel, ToEnd)
        .Hop(schema.holderRel, schema.model, FromEnd);
    either.Branch("ERROR: pFilterCondition_Compo is a NULL pointer.").Hop(schema.holder, schema.binaryRel, FromEnd);
}

constexpr Side kChild = {
    .types = kChildTypes,
    .relations = kChildRelations,
    .addCriteria = AddChildCriteria,
    .rulesWording = kWording,
    .tracesRecords = false,
    .holdersTableNull = "ERROR: pPLMIDhashtable_Model2Products is a NULL pointer",
    .rulesTableNull = "ERROR: pPLMIDhashtable_Products2RuleBinary is a NULL pointer",
    .noBinaryType = "No rel_ChildCompositionBinary",
    .searching = "Get modified Products",
    .retrieved = "Retrieved Product = ",
    .holderCount = "nbProd",
    .binaryMet = "bIsEqualToChildCompositionBinaryRel",
    .binaryFromFailed = "ERROR: GetAssociatedObject from Child Composition Binary rel FAILED.",
    .keyRetrieved = "Retrieved Child Composition Binary Key = ",
    .binaryAdded = "##################### Added Child Rule Binary. ",
    .holderMet = "bIsEqualToProductsRel",
    .holderFromFailed = "ERROR: GetAssociatedObject from Products rel FAILED.",
    .holderToFailed = "ERROR: GetAssociatedObject to Products rel FAILED.",
    .visiting = "Visit Products",
    .visitFailed = "ERROR: Visit Products FAILED.",
};

constexpr Side kParent = {
    .types = kParentTypes,
    .relations = kParentRelations,
    .addCriteria = AddParentCriteria,
    .rulesWording = kTerseWording,
    .tracesRecords = true,
    .holdersTableNull = "ERROR: pPLMIDhashtable_Model2Builds is a NULL pointer",
    .rulesTableNull = "ERROR: pPLMIDhashtable_Builds2RuleBinary is a NULL pointer",
    .noBinaryType = " no rel_ParentCompositionBinary",
    .searching = "Get modified Builds",
    .retrieved = "Retrieved Build = ",
    .holderCount = "nbBuilds",
    .binaryMet = "bIsEqualToParentCompositionBinaryRel",
    .binaryFromFailed = "ERROR: GetAssociatedObject from Parent Composition Binary rel FAILED.",
    .keyRetrieved = "Retrieved Parent Composition Binary Key = ",
    .binaryAdded = "##################### Added Parent Rule Binary. ",
    .holderMet = "bIsEqualToModelBuildsRel",
    .holderFromFailed = "ERROR: GetAssociatedObject from Builds rel FAILED.",
    .holderToFailed = "ERROR: GetAssociatedObject to Builds rel FAILED.",
    .visiting = "Visit Builds",
    .visitFailed = "ERROR: Visit Builds FAILED.",
};

/// A platform hash table with the items that its values stand for: a value is a position, counted from 1.
template <class Item>
class Table {
public:
    Table(const Operation& op, const char* null) : m_op(op)
    {
        constexpr int kBuckets = 1024;
        op.Check(ZAVPLMCreatePLMIDHashTable(Out(m_table), kBuckets), "ERROR: ZAVPLMCreatePLMIDHashTable FAILED.");
        op.Require(m_table, null);
    }

    /// The key's item, a new one if the key has none yet.
    Item& operator[](const ZAVPLMID& key)
    {
        if (Item* known = Find(key)) {
            return *known;
        }
        // The value is the position that the new item is about to take: the first key gets 1 and
        // its item lands in m_items[0]. Inserting first means that a failed insert leaves the
        // items as they were.
        m_op.Check(m_table->Insert(key, m_items.size() + 1), "ERROR: Insert FAILED.");
        // The reference holds only until the next new key, since a growing vector may move its
        // items.
        return m_items.emplace_back();
    }

    // Null for an unknown key. Zero can mark that case because positions start at 1. The pointer,
    // like the reference from operator[], must not be kept while keys are added.
    Item* Find(const ZAVPLMID& key)
    {
        std::uint64_t value = 0;
        m_op.Check(m_table->SearchById(key, value), "ERROR: SearchById FAILED.");
        return value != 0 ? &At(value) : nullptr;
    }

    // Needs a value that this table handed out; 0 would wrap around to an index far outside the
    // vector.
    Item& At(std::uint64_t value) { return m_items[value - 1]; }
    HRESULT Visit(ZAVPLMIDHashTableVisitor& visitor) { return m_table->Visit(visitor); }

private:
    // Held by reference, so the operation must outlive the table.
    const Operation& m_op;
    ZAVOmxSR<ZAVPLMIDHashTable> m_table;
    std::vector<Item> m_items;
};

struct Tables {
    Table<ZAVListValZAVPLMID> holders; ///< by model
    Table<ZAVListValZAVBinary> rules;  ///< by holder, in the order read
};

/// Pairs each model with each binary of each of its holders.
class PLMID2Record_Map_Visitor_MatchRules final : public ZAVPLMIDHashTableVisitor {
public:
    PLMID2Record_Map_Visitor_MatchRules(const Operation& op, Tables& tables, Pairs& pairs)
        : m_op(op), m_pHolderTable(&tables.holders), m_pRuleTable(&tables.rules), m_pModels(&pairs.models),
          m_pRules(&pairs.rules)
    {}

    ZAVBehaviour Visit(const ZAVPLMID& model, std::uint64_t& value) override
    {
        // Attempt turns a failing step into a status, which is kept in m_rc because the return
        // value can only say whether to go on.
        m_rc = Operation::Attempt([&] {
            if (model.IsNull()) {
                m_op.Fail(E_INVALIDARG, "ERROR: iPLMID is null");
            }
            if (value == 0) {
                m_op.Fail(E_INVALIDARG, "ERROR: iValue is a NULL pointer");
            }
            // The value visited is a position in the holders table, so it must be resolved there
            // and not in the rules table.
            Match(model, m_pHolderTable->At(value));
            return S_OK;
        });
        // Stopping at the first failure also preserves it, as a further visit would overwrite
        // m_rc.
        return SUCCEEDED(m_rc) ? Continue : Stop;
    }

    HRESULT Status() const { return m_rc; }

private:
    // Example: with holders H1, which has binaries R1 and R2, and H2, which has none, model M
    // gives the pairs (M, R1) and (M, R2). If H1 had none either, the result would be (M, empty).
    void Match(const ZAVPLMID& model, const ZAVListValZAVPLMID& holders)
    {
        m_op.Count("nbObjs", holders.Size());
        int hits = 0;
        for (const ZAVPLMID& holder : holders) {
            // Find is used instead of operator[], which would add an empty entry for each holder
            // without binaries.
            if (const ZAVListValZAVBinary* rules = m_pRuleTable->Find(holder)) {
                for (const ZAVBinary& rule : *rules) {
                    Add(model, rule);
                    ++hits;
                    m_op.Info("Rule");
                }
            }
        }
        // A model without binaries still gets one pair, with an empty binary, so that the caller
        // learns of the model. MergeInto relies on this empty entry as a place to fill.
        if (hits == 0) {
            Add(model, ZAVBinary());
        }
        if (m_op.Tracing()) {
            ZAVUnicodeString dump;
            model.GetUnicodeDump(dump);
            m_op.Info("Added Model ", dump, "with ", hits, " rules.");
        }
    }

    // The one place that writes the output lists; appending to both together keeps them parallel.
    void Add(const ZAVPLMID& model, const ZAVBinary& rule)
    {
        m_pModels->Append(model);
        m_pRules->Append(rule);
    }

    const Operation& m_op;
    Table<ZAVListValZAVPLMID>* m_pHolderTable;
    Table<ZAVListValZAVBinary>* m_pRuleTable;
    ZAVListValZAVPLMID* m_pModels;
    ZAVListValZAVBinary* m_pRules;
    HRESULT m_rc = S_OK;
};

/// Nothing when the dictionary lacks the side's binaries.
std::optional<Schema> LookUpSchema(const Operation& op, const Side& side)
{
    Schema schema;
    const Types types(op, kWording);
    for (const TypeRow& row : side.types) {
        // All rows are looked up before any result is judged, so a required type that is missing
        // fails the operation even when the binary relation is missing too.
        schema.*row.type = types.Get(row.request);
    }
    // Must come before the check below: a dictionary without this kind of binary is a normal case
    // and gives nothing, whatever other optional types it lacks.
    if (!schema.binaryRel) {
        op.Info(side.noBinaryType);
        return std::nullopt;
    }
    // Once the binary relation exists, the holder and its relation to the model are needed as
    // well. The main product relation is left out of the check because it may be absent.
    op.Require(schema.holder && schema.holderRel, kWording.anyNull);
    return schema;
}

ZAVListValZAVPLMID FindModifiedHolders(const Operation& op, const Side& side, const Schema& schema, const ZAVTime& date)
{
    op.Info(side.searching);
    Types(op, kWording).Metadata();
    const Query query(op, kWording);
    query.Mode(Search);
    op.Check(query->QLTOnly(0), "ERROR: QLTOnly FAILED.");
    query.Select(schema.holder, A_name, "ERROR: AddSelectCondition name FAILED.");
    query.Select(schema.holder, A_modified, "ERROR: AddSelectCondition modified FAILED.");
    const Condition where = query.Where();
    op.Info("start date = ", [&] { return date.ConvertToString("%d/%m/%Y %H:%M:%S"); });
    where.Test(schema.holder, A_modified, "GT", date);

    ZAVListValZAVPLMID holders;
    for (const Record& record : query.Run()) {
        const ZAVPLMID id = record.Id();
        if (op.Tracing()) {
            op.Info(side.retrieved, record.ReadAttributes().Text(A_name));
        }
        holders.Append(id);
    }
    op.Count(side.holderCount, holders.Size());
    return holders;
}

// Starts from the modified holders and returns models, holders and relations mixed in one result;
// FileRecord tells them apart.
Records QueryRules(const Operation& op, const Side& side, const Schema& schema, const ZAVListValZAVPLMID& holders)
{
    op.Info("Get parent Model with all associated rules");
    Types(op, side.rulesWording).Metadata();
    const Query query(op, side.rulesWording);
    query.Mode(Navigate);
    query.Select(schema.model, A_name).Hint(schema.model, {{2, 1}});
    query.Select(schema.holder, A_name).Hint(schema.holder, {{2, 1}});
    // Both ends are selected because FileRecord files the to end under the from end.
    query.SelectEach(schema.holderRel, {A_from, A_to});
    if (schema.mainProductRel) {
        query.SelectEach(schema.mainProductRel, {A_from, A_to});
    }
    // Only the from end is needed here: it is the holder, and the binary itself is an attribute of
    // the relation, stored as text. The key is read for tracing only.
    query.SelectEach(schema.binaryRel, {A_from, A_CompositionBinary, A_CompositionBinaryKey});
    query.Treat(holders);
    side.addCriteria(query, schema);

    Records records = query.Run();
    op.Info("PROCESS RESULTS");
    return records;
}

// Files one relation record in the table it belongs to. Records may come in any order, since the
// tables are joined only after the last one.
void FileRecord(const Operation& op, const Side& side, const Schema& schema, const Record& record, Tables& tables)
{
    const ZAVPLMID id = record.Id();
    if (side.tracesRecords) {
        op.Value("currentPLMID", id);
    }
    const Attributes attributes = record.ReadAttributes();
    const auto relation = std::find_if(side.relations.begin(), side.relations.end(), [&](const RelationRow& row) {
        // The null test comes first, so a relation that the dictionary lacks is not asked for by
        // name.
        return schema.*row.type && IsOfType(op, id, row.name, ARelation, "ERROR: IsPLMIDOfType failed");
    });
    // Models and holders are in the result as well, but match no relation row; the relations alone
    // carry what the tables need.
    if (relation == side.relations.end()) {
        return;
    }

    if (relation->type == &Schema::binaryRel) {
        op.Info(side.binaryMet);
        const ZAVPLMID holder = record.End(A_from, side.binaryFromFailed);
        if (op.Tracing()) {
            op.Info(side.keyRetrieved, attributes.Text(A_CompositionBinaryKey));
        }
        const ZAVUnicodeString text = attributes.Text(A_CompositionBinary);
        tables.rules[holder].Append(ZAVCfgTypesConversionServices::ConvertStringToBinary(text));
        op.Info(side.binaryAdded, text);
    } else {
        // Main product relations come here too, so a main product is filed as a holder like any
        // product state, and with the same messages.
        op.Info(side.holderMet);
        const ZAVPLMID model = record.End(A_from, side.holderFromFailed);
        const ZAVPLMID holder = record.End(A_to, side.holderToFailed);
        tables.holders[model].Append(holder);
    }
}

std::optional<Pairs> FindPairs(const Operation& op, const Side& side, const ZAVTime& date)
{
    Tables tables = {{op, side.holdersTableNull}, {op, side.rulesTableNull}};
    const std::optional<Schema> schema = LookUpSchema(op, side);
    if (!schema) {
        return std::nullopt;
    }
    // The search for modified holders is an argument, so it is complete before the second query is
    // built.
    for (const Record& record : QueryRules(op, side, *schema, FindModifiedHolders(op, side, *schema, date))) {
        FileRecord(op, side, *schema, record, tables);
    }

    op.Info("Build output");
    op.Info(side.visiting);
    Pairs pairs;
    // The visitor keeps pointers to the tables and the pairs, so both must outlive it and stay in
    // place during the visit.
    PLMID2Record_Map_Visitor_MatchRules visitor(op, tables, pairs);
    // Walks the holders table only, so a binary whose holder was filed under no model does not
    // reach the output. The order of the models is that of the platform table.
    op.Check(tables.holders.Visit(visitor), side.visitFailed);
    // A failure inside the visitor is known only from its status, so the result of the visit alone
    // is not enough.
    op.Check(visitor.Status(), side.visitFailed);
    op.Info("nb dic = ", pairs.models.Size());
    op.Info("nb rules = ", pairs.rules.Size());
    return pairs;
}

} // namespace

std::optional<Pairs> ZAVCfgModifiedCompositionBinaries::OfProducts(const Operation& op, const ZAVTime& date)
{
    return FindPairs(op, kChild, date);
}

std::optional<Pairs> ZAVCfgModifiedCompositionBinaries::OfBuilds(const Operation& op, const ZAVTime& date)
{
    return FindPairs(op, kParent, date);
}

// Example: merging (A, r2), (A, r3), (B, empty), (C, empty) into (A, empty), (B, r1) gives (A,
// r2), (B, r1), (A, r3), (C, empty). As A shows, the pairs of one model need not stay in a row.
void ZAVCfgModifiedCompositionBinaries::MergeInto(ZAVListValZAVPLMID& allModels, ZAVListValZAVBinary& allRules) const
{
    platform::HashMap<ZAVPLMID, int> firstPositions;
    // The platform lists count from 1, so the stored positions can index allRules directly.
    for (int position = 1; position <= allModels.Size(); ++position) {
        firstPositions.Insert(allModels[position], position);
    }
    for (int i = 1; i <= models.Size(); ++i) {
        const int* first = firstPositions.Find(models[i]);
        // An empty binary only marks a model without any, so the first real one takes its place
        // instead of adding a pair.
        if (first != nullptr && allRules[*first].IsEmpty()) {
            allRules[*first] = rules[i];
        } else if (first == nullptr || !rules[i].IsEmpty()) {
            // Reached by a model that is new, even with an empty binary, or by a further binary of
            // a known one. An empty binary for a model that already has a real one is dropped.
            allModels.Append(models[i]);
            allRules.Append(rules[i]);
            // Makes later pairs of a new model find this entry. For a known model, the earlier
            // position and this one both hold a non-empty binary, so either serves the tests
            // above.
            firstPositions.Insert(models[i], allModels.Size());
        }
    }
}
