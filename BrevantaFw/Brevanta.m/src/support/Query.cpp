/*
 * Wraps the platform's query interfaces in chainable steps. The Query constructor obtains the
 * statement and its filter, QueryFilter's methods fill that filter, Condition's methods build the
 * tree of criteria, and Run or Execute submits the statement. These steps check the platform's
 * status and fail the shared Operation on an error, so a chain stops at its first failing call.
 * Filters and conditions keep references to the Operation and the Wording, which therefore have to
 * outlive them.
 */
#include "support/Query.h"

namespace support {

const Condition& Condition::Combine(platform::ConditionType type, Message failed) const
{
    m_op.Check(m_condition->SetConditionType(type), failed.Or(m_wording.conditionTypeFailed));
    return *this;
}

Condition Condition::Branch(Message null) const
{
    ZAVOmxSR<ZAVIPLMCompFilterCondition> branch;
    // The text in null describes a missing branch, so a failed call borrows only its place and
    // uses other words.
    m_op.Check(m_condition->AddFilterCondition(Out(branch)), null.Saying("ERROR: AddFilterCondition FAILED."));
    m_op.Require(branch, null.Or(m_wording.Null(m_wording.branchNull)));
    return {m_op, m_wording, std::move(branch)};
}

Condition Condition::Branch(platform::ConditionType type, Message null) const
{
    // Saying(nullptr) drops the caller's text, which is about a null branch, and so lets Combine
    // use its usual wording at the same place. The result is returned by value because Combine
    // refers to a temporary.
    return Branch(null).Combine(type, null.Saying(nullptr));
}

const Condition& Condition::Hop(const Type& from, const Type& to, platform::EndCode link, Here here) const
{
    m_op.Check(m_condition->AddFilterRelation(from.get(), to.get(), link), {m_wording.hopFailed, here});
    return *this;
}

const Condition& Condition::Hop(const Type& from, const Type& to, platform::EndCode link, Quality quality,
                                Message null) const
{
    ZAVOmxSR<ZAVIPLMCompFilterRelation> hop;
    m_op.Check(m_condition->AddFilterRelation(from.get(), to.get(), link, Out(hop)), null.Saying(m_wording.hopFailed));
    // With isOptional set, a null hop is accepted and the quality below is left out; otherwise it
    // fails with E_FAIL.
    m_op.Require(hop || quality.isOptional, null.Or(m_wording.Null(m_wording.hopNull)));
    // Either field alone is enough: a category with a null role is still passed on.
    if (hop && (quality.category != nullptr || quality.role != nullptr)) {
        m_op.Check(hop->AddFilterRelationQuality(quality.category, quality.role), null.Saying(m_wording.qualityFailed));
    }
    return *this;
}

const QueryFilter& QueryFilter::Mode(platform::QueryMode mode, Here here) const
{
    m_op.Check(m_filter->SetQueryMode(mode), {m_wording.modeFailed, here});
    return *this;
}

const QueryFilter& QueryFilter::Level(int level, Here here) const
{
    m_op.Check(m_filter->SetLevel(level), {m_wording.levelFailed, here});
    return *this;
}

const QueryFilter& QueryFilter::Treat(const ZAVPLMID& object, Here here) const
{
    m_op.Check(m_filter->AddObjectToTreat(object), {m_wording.treatFailed, here});
    return *this;
}

const QueryFilter& QueryFilter::Treat(const ZAVListValZAVPLMID& objects, Here here) const
{
    // An empty list adds nothing and is no error.
    for (const ZAVPLMID& object : objects) {
        Treat(object, here);
    }
    return *this;
}

const QueryFilter& QueryFilter::Select(const Type& type, std::string_view attribute, Message failed) const
{
    m_op.Check(m_filter->AddSelectCondition(type.get(), attribute), failed.Or(m_wording.selectFailed));
    return *this;
}

const QueryFilter& QueryFilter::SelectEach(const Type& type, const ZAVListValZAVString& attributes, Here here) const
{
    for (const ZAVString& attribute : attributes) {
        // The null text selects the usual wording of Select, reported at the place of the caller
        // of SelectEach.
        Select(type, attribute, {nullptr, here});
    }
    return *this;
}

const QueryFilter& QueryFilter::SelectAll(const Type& type, Here here) const
{
    m_op.Check(m_filter->AddSelectCondition(type.get()), {m_wording.selectFailed, here});
    return *this;
}

const QueryFilter& QueryFilter::Hint(const Type& type, std::initializer_list<SelectCriteria> hints,
                                     Message failed) const
{
    // Hints are applied in the order given. If one fails, those before it have already been set on
    // the filter.
    for (const auto& [criterion, value] : hints) {
        m_op.Check(m_filter->AddFilterSelectCriteria(type.get(), criterion, value),
                   failed.Or(m_wording.selectCriteriaFailed));
    }
    return *this;
}

// Asks the filter for criteria on each call, and Where comes through here too. To extend one tree,
// keep the Condition that Where returned and branch from it; a second Where starts from another
// AddCriteria call.
ZAVOmxSR<ZAVIPLMCompFilterCriteria> QueryFilter::Criteria(Here here) const
{
    ZAVOmxSR<ZAVIPLMCompFilterCriteria> criteria;
    m_op.Check(m_filter->AddCriteria(Out(criteria)), {m_wording.criteriaFailed, here});
    m_op.Require(criteria, {m_wording.Null(m_wording.criteriaNull), here});
    return criteria;
}

Condition QueryFilter::Where(Here here) const
{
    ZAVOmxSR<ZAVIPLMCompFilterCondition> condition;
    m_op.Check(Criteria(here)->CreateFilterCondition(Out(condition)), {m_wording.conditionFailed, here});
    m_op.Require(condition, {m_wording.Null(m_wording.conditionNull), here});
    return {m_op, m_wording, std::move(condition)};
}

Condition QueryFilter::Where(platform::ConditionType type, Message typeFailed) const
{
    // Combine returns a reference to the temporary that Where made, so the Condition is copied out
    // by value before that temporary is gone.
    return Where(typeFailed.here).Combine(type, typeFailed);
}

// The base starts with a null filter, because the filter comes from a statement that does not
// exist yet. The order service, statement, filter is fixed: each is obtained from the one before.
// Only the last two are kept as members.
Query::Query(const Operation& op, const Wording& wording, StatementOptions options, Here here)
    : QueryFilter(op, wording, {})
{
    ZAVOmxSR<ZAVIPLMCompStatementService> service;
    op.Check(ZAVPLMComponentServices::GetStatementService(Out(service)), {wording.statementServiceFailed, here});
    op.Require(service, {wording.Null(wording.statementServiceNull), here});

    op.Check(service->CreateStatement(options.name, Out(m_statement)), {wording.statementFailed, here});
    op.Require(m_statement, {wording.Null(wording.statementNull), here});

    op.Check(m_statement->GetQueryFilter(Out(m_filter), options.filterFlags), {wording.filterFailed, here});
    op.Require(m_filter, {wording.Null(wording.filterNull), here});
}

Records Query::Run(ErrorRecords errorRecords, Here here) const
{
    const RecordSet records = Execute(here);
    // Results are checked before a record is handed out. Execute has already ruled out a null set,
    // so it can be dereferenced below.
    CheckResults(m_op, records.get(), here);
    return {m_op, m_wording, *records, errorRecords, here};
}

RecordSet Query::Execute(Here here) const
{
    RecordSet records;
    ExecuteInto(Out(records), here);
    return records;
}

HRESULT Query::ExecuteInto(ZAVIPLMCompRecordReadSet*& records, Here here) const
{
    // Submit writes straight into the caller's pointer, so after a failure it holds whatever the
    // query left there.
    const HRESULT status = Submit(records);
    Accept(status, records, here);
    return status;
}

void Query::Accept(HRESULT status, const ZAVIPLMCompRecordReadSet* records, Here here) const
{
    // The status is tested before the pointer, so a failed query leaves with its own status and
    // not with the E_FAIL of a null set.
    m_op.Check(status, {m_wording.queryFailed, here});
    m_op.Require(records, {m_wording.Null(m_wording.resultsNull), here});
}

// Uses neither Check nor Require, so it does not leave the operation by a failing step, and the
// caller can still report the status of the query. The lines appear only with tracing on, but the
// result is the same without.
bool TraceErrorStack(const Operation& op, Here here)
{
    ZAVOmxSR<ZAVIPLMErrorStack> stack;
    ZAVPLMComponentServices::GetPLMErrorStack(Out(stack));
    if (!stack) {
        return false;
    }
    // Starts at 0 so that a defined number is traced even if the call below does not set it.
    int count = 0;
    stack->GetErrorCount(count);
    op.Count({"nbErrors", here}, count);

    ZAVOmxSR<ZAVIPLMError> error;
    stack->GetError(Out(error));
    if (error) {
        std::unique_ptr<ZAVUnicodeString> diagnostic;
        error->GetDiagnostic(Out(diagnostic));
        // An error without a diagnostic is traced with an empty value.
        op.Value({"(*pDiag)", here}, diagnostic ? diagnostic->View() : "");
    }
    return true;
}

} // namespace support
