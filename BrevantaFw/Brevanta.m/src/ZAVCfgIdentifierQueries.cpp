/*
 * Builds and runs the queries that turn engine identifiers, logical identifiers and options into
 * object identifiers. Each query gets its mode, its condition and what to select, and is then read
 * through ReadSoundRecords, which passes a record on only if neither the record set nor that
 * record reports an error. A Wording supplies the messages for the failing steps, and a Refusal
 * joins it with the two messages for errors found in the answer.
 */
#include "ZAVCfgIdentifierQueries.h"

#include "support/Query.h"

using namespace support;
using platform::OperatorCode;

namespace {

// The designated initialisers must keep the order in which Wording declares its fields; a field
// left out keeps its default.
constexpr Wording kEngineIdWording = {
    .statementServiceFailed = "ERROR : GetStatementService FAILED",
    .statementServiceNull = "ERROR :ZAVOmxSR<ZAVIPLMCompStatementService> returned by GetStatementService is nullptr ",
    .statementFailed = "ERROR : CreateStatement FAILED",
    .statementNull = "ERROR : return of CreateStatement is nullptr",
    .filterFailed = "ERROR : GetQueryFilter FAILED",
    .filterNull = "ERROR : return of GetQueryFilter is nullptr",
    .modeFailed = "ERROR : SetQueryMode FAILED",
    .selectFailed = "ERROR : AddSelectCondition FAILED",
    .selectCriteriaFailed = "ERROR : AddFilterSelectCriteria FAILED",
    .criteriaFailed = "ERROR : AddCriteria FAILED",
    .criteriaNull = "ERROR : AddCriteria returns nullptr",
    .conditionFailed = "ERROR : CreateFilterCondition FAILED",
    .conditionNull = "ERROR : CreateFilterCondition returns nullptr",
    .testFailed = "ERROR : AddFilterAttribute FAILED",
    .testNull = "ERROR : AddFilterAttribute returns nullptr",
    .valuesFailed = "ERROR : SetValues FAILED",
    .queryFailed = "ERROR : Query FAILED",
    .resultsNull = "ERROR : Query returns null record set !!!",
    .idFailed = "ERROR : GetPLMID FAILED",
};

constexpr Wording kFeatureWording = {
    .dictionaryTypeFailed = "ERROR: GetPLMType FAILED.",
    .statementServiceNull = "pStatementService is a nullptr pointer.",
    .statementNull = "ERROR: pStatement is a nullptr pointer.",
    .filterNull = "ERROR: pQueryFilter is a nullptr pointer.",
    .treatFailed = "ERROR : AddObjectToTreat FAILED",
    .selectFailed = "ERROR : AddSelectCondition FAILED",
    .selectCriteriaFailed = "ERROR : AddFilterSelectCriteria FAILED",
    .criteriaFailed = "ERROR : AddCriteria FAILED",
    .criteriaNull = "ERROR : pFilterCriteria is a null pointer",
    .conditionFailed = "ERROR : CreateFilterCondition FAILED",
    .conditionNull = "ERROR : pFilterCondition is a null pointer",
    .testFailed = "ERROR : AddFilterAttribute FAILED",
    .testNull = "ERROR : pFilterAttribute is a null pointer",
    .valuesFailed = "ERROR : SetValues FAILED",
    .queryFailed = "ERROR : Query FAILED",
    .resultsNull = "ERROR : pResults is a null pointer",
    .idFailed = "ERROR : GetPLMID FAILED",
    .readerNull = "pAttrRead is a nullptr pointer.",
    .textNull = "pLidis a nullptr pointer.",
};

/// How a query words an error in its answer.
struct Refusal {
    const Wording& wording;
    const char* inReport;
    const char* inRecord;
};

constexpr Refusal kEngineIdRefusal = {kEngineIdWording, "ERROR : GetReport returns an error!!!",
                                      "ERROR : GetReport returns an error!!!"};
constexpr Refusal kFeatureRefusal = {kFeatureWording, "ERROR : pGlobalError is not a null pointer",
                                     "ERROR : pLocalError is not a null pointer"};

/// Asks a record set or a record for its error, and fails if it has one.
template <class Ask>
void RequireNoError(const Operation& op, Message message, Ask ask)
{
    // Failing to get the report and getting one that holds an error are separate failures. The
    // second traces the details of the error before it leaves with E_FAIL.
    ZAVOmxSR<ZAVIPLMError> error;
    op.Check(ask(Out(error)), "ERROR : GetReport FAILED");
    if (error) {
        op.Error(message);
        TraceQueryError(op, *error);
        Operation::Leave(E_FAIL);
    }
}

// Asks for the error of the whole set before any record. Records are checked one by one, so those
// before a bad record have already gone to read when the operation fails, and a list filled by
// read keeps them.
template <class Read>
void ReadSoundRecords(const Operation& op, const Query& query, const Refusal& refusal, Read read)
{
    const RecordSet set = query.Execute();
    RequireNoError(op, refusal.inReport, [&](ZAVIPLMError*& error) { return set->GetReport(error); });
    for (const Record& record : Records(op, refusal.wording, *set)) {
        RequireNoError(op, refusal.inRecord, [&](ZAVIPLMError*& error) { return record->GetLocalError(error); });
        read(record);
    }
}

ZAVPLMID NonNullIdOf(const Operation& op, const Record& record)
{
    ZAVPLMID id = record.Id();
    op.Require(!id.IsNull(), "ERROR : GetPLMID returns ZAVPLMID_Null");
    return id;
}

void HintAll(const Query& query, const Type& type)
{
    query.Hint(type, {{1, 1}, {2, 1}, {3, 1}});
}

} // namespace

// Asks for all identifiers in one query and appends the objects in the order of the answer. An
// identifier without an object leaves no entry, so the result cannot be matched to engineIds by
// position.
void ZAVCfgIdentifierQueries::AppendByEngineId(const Operation& op, const ZAVUnicodeString& typeName,
                                               const std::list<PLMCfgInGuid>& engineIds, ZAVListValZAVPLMID& objects)
{
    const Query query(op, kEngineIdWording, {.name = "PhysicalIdToPlmidWithBasicQuery"});
    query.Mode(Search);

    Type type;
    op.Check(ZAVPLMTypeH(typeName, ZAVPLMRepositoryName_Null).GetPLMType(Out(type)), "ERROR : GetPLMType FAILED");
    op.Require(type, "ERROR : return of GetPLMType is nullptr");
    query.SelectAll(type);
    HintAll(query, type);

    ZAVOmxAny texts;
    for (const PLMCfgInGuid& engineId : engineIds) {
        texts.Append(ZAVUnicodeString(engineId.toString().View()));
    }
    query.Where().Test(type, ZAVPLMDicCstDef::s().physicalId, OperatorCode::InList, texts);

    ReadSoundRecords(op, query, kEngineIdRefusal,
                     [&](const Record& record) { objects.Append(NonNullIdOf(op, record)); });
}

ZAVListValZAVPLMID ZAVCfgIdentifierQueries::FeaturesByLogicalId(const Operation& op,
                                                                const ZAVListValZAVUnicodeString& logicalIds)
{
    const char* attribute = ZAVPLMDicCstDef::s().logicalId;
    const Type feature = Types(op, kFeatureWording)
                             .Entity(entity_ConfigurationFeature, "pPLMType_ConfigurationFeature is a nullptr pointer");
    const Query query(op, kFeatureWording);
    query.Mode(Search).Level(1);

    const Condition where = query.Where();
    ZAVOmxAny texts;
    // The keys are views into the strings of logicalIds, which must stay unchanged while the map
    // is in use. Each identifier starts as null, and one given twice shares a single entry.
    platform::HashMap<std::string_view, ZAVPLMID> features;
    for (const ZAVUnicodeString& logicalId : logicalIds) {
        op.Value("in_logicalIDs [i]", logicalId);
        texts.Append(logicalId);
        features.Insert(logicalId, ZAVPLMID_Null);
    }
    where.Test(feature, attribute, OperatorCode::InList, texts);
    // The attribute has to be selected because it is read back below to tell which identifier a
    // record answers.
    query.Select(feature, attribute);
    HintAll(query, feature);

    ReadSoundRecords(op, query, kFeatureRefusal, [&](const Record& record) {
        const ZAVPLMID id = NonNullIdOf(op, record);
        op.Value("plmid", id);
        const ZAVUnicodeString logicalId = record.ReadAttributes().Text(attribute);
        ZAVPLMID* wanted = features.Find(logicalId);
        // A text that was not asked for fails the operation. If two features have the same
        // identifier, the one read last stays.
        op.Require(wanted, "ERROR: ", logicalId, " not found");
        *wanted = id;
    });

    ZAVListValZAVPLMID inOrder;
    // Goes by the input and not by the answer, so the result has the length and order of
    // logicalIds. With a, b, a and a feature x for a only, the result is x, null, x.
    for (const ZAVUnicodeString& logicalId : logicalIds) {
        inOrder.Append(features[logicalId]);
    }
    return inOrder;
}

void ZAVCfgIdentifierQueries::AppendOptionRelations(const Operation& op, const ZAVListValZAVPLMID& options,
                                                    ZAVListValZAVPLMID& relations)
{
    const Types types(op, kFeatureWording);
    const Type option = types.Entity(entity_ConfigurationOption, "pPLMType_ConfigurationOption is a nullptr pointer");
    const Type relation =
        types.Relation(rel_ConfigurationOptions, "pPLMType_ConfigurationOption_Rel is a nullptr pointer");

    const Query query(op, kFeatureWording);
    query.Mode(Navigate).Level(1);
    // Goes one level along the relation from the options given to Treat. The relation is what is
    // selected, so each record is a link and not the object at its end.
    query.Where().Hop(option, relation, ToEnd);
    for (const ZAVPLMID& id : options) {
        op.Value("in_listOptions [i]", id);
        query.Treat(id);
    }
    query.Select(relation, A_name);
    HintAll(query, relation);

    ReadSoundRecords(op, query, kFeatureRefusal, [&](const Record& record) {
        const ZAVPLMID id = record.Id();
        op.Value("plmid", id);
        relations.Append(id);
    });
}
