#pragma once

namespace support {

/// How a family of operations words the failures of the steps that all queries share. A service names only the
/// messages in which it differs. A `...Failed` goes with a failing status; a `...Null` goes with a null result, and
/// is `anyNull` unless given.
struct Wording {
    const char* anyNull = "ERROR: NULL pointer.";

    // Types
    const char* metadataNull = nullptr;
    const char* typeByIdFailed = "ERROR: GetPLMTypeFromTypeId FAILED.";
    const char* coreTypeFailed = "ERROR: GetPLMCorePLMType FAILED.";
    const char* dictionaryTypeFailed = "ERROR: GetERPLMType FAILED.";
    const char* knowledgeTypeFailed = "ERROR: RetrieveKnowledgeType FAILED.";

    // The statement
    const char* statementServiceFailed = "ERROR: GetStatementService FAILED.";
    const char* statementServiceNull = nullptr;
    const char* statementFailed = "ERROR: CreateStatement FAILED.";
    const char* statementNull = nullptr;
    const char* filterFailed = "ERROR: GetQueryFilter FAILED.";
    const char* filterNull = nullptr;
    const char* modeFailed = "ERROR: SetQueryMode FAILED.";
    const char* levelFailed = "ERROR: SetLevel FAILED.";
    const char* treatFailed = "ERROR: AddObjectToTreat FAILED.";
    const char* selectFailed = "ERROR: AddSelectCondition FAILED.";
    const char* selectCriteriaFailed = "ERROR: AddFilterSelectCriteria FAILED.";

    // Its criteria
    const char* criteriaFailed = "ERROR: AddCriteria FAILED.";
    const char* criteriaNull = nullptr;
    const char* conditionFailed = "ERROR: CreateFilterCondition FAILED.";
    const char* conditionNull = nullptr;
    const char* conditionTypeFailed = "ERROR: SetConditionType FAILED.";
    const char* branchNull = nullptr;
    const char* hopFailed = "ERROR: AddFilterRelation FAILED.";
    const char* hopNull = nullptr;
    const char* qualityFailed = "ERROR: AddFilterRelationQuality FAILED.";
    const char* testFailed = "ERROR: AddFilterAttribute FAILED.";
    const char* testNull = nullptr;
    const char* valuesFailed = "ERROR: SetValues FAILED.";

    // Its answer
    const char* queryFailed = "ERROR: Query FAILED.";
    const char* resultsNull = nullptr;
    /// S_OK with a null record: the set is broken, not at its end.
    const char* recordNull = nullptr;
    const char* idFailed = "ERROR: GetPLMID FAILED.";
    const char* idTypeFailed = "ERROR: GetType FAILED.";
    const char* identificatorFailed = "ERROR: GetAdpIdentificatorFromPLMID FAILED.";
    const char* identificatorNull = nullptr;
    const char* adaptorTypeNull = nullptr;
    const char* objectTypeNull = nullptr;
    const char* supportsTypeFailed = "ERROR: DoesObjectSupportsType FAILED.";
    const char* readerFailed = "ERROR: GetAttributeAccess FAILED.";
    const char* readerNull = nullptr;
    const char* textFailed = "ERROR: GetStringValue FAILED.";
    const char* textNull = nullptr;
    const char* relationNull = nullptr;
    const char* roleFailed = "ERROR: GetRoleID FAILED.";

    constexpr const char* Null(const char* specific) const { return specific != nullptr ? specific : anyNull; }
};

inline constexpr Wording kCommonWording;

} // namespace support
