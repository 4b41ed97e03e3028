#pragma once

#include "support/Records.h"
#include "support/Types.h"

namespace support {

using enum platform::QueryMode;
using enum platform::ConditionType;
using enum platform::EndCode;

/// The category and the role of the semantic relations that a hop follows. Null stands for any.
struct Quality {
    const char* category = nullptr;
    const char* role = nullptr;
    bool isOptional = false; ///< whether the hop may go without it when the platform does not hand the hop back
};

/// A hint on how to load the records of a type. What the numbers mean is the platform's affair.
struct SelectCriteria {
    int criterion;
    int value;
};

// The classes below make one platform call, or a fixed few, for each of their own, in the order in which the service
// makes them. A failing call fails the operation.

/// A node of a query's criteria.
class Condition {
public:
    Condition(const Operation& op, const Wording& wording, ZAVOmxSR<ZAVIPLMCompFilterCondition> condition)
        : m_op(op), m_wording(wording), m_condition(std::move(condition))
    {}

    const Condition& Combine(platform::ConditionType type, Message failed = {}) const;

    /// A new sub-condition; without a type it is an AllOf.
    Condition Branch(Message null = {}) const;
    Condition Branch(platform::ConditionType type, Message null = {}) const;

    const Condition& Hop(const Type& from, const Type& to, platform::EndCode link, Here here = {}) const;
    /// Asks for the hop back, and gives it the quality unless that is empty.
    const Condition& Hop(const Type& from, const Type& to, platform::EndCode link, Quality quality,
                         Message null = {}) const;

    /// Compares an attribute, by an operator's text or code, with a ZAVOmxAny or a ZAVTime.
    template <class Operator, class Values>
    const Condition& Test(const Type& type, std::string_view attribute, const Operator& comparison,
                          const Values& values, Here here = {}) const
    {
        ZAVOmxSR<ZAVIPLMCompFilterAttribute> test;
        m_op.Check(m_condition->AddFilterAttribute(type.get(), attribute, comparison, Out(test)),
                   {m_wording.testFailed, here});
        m_op.Require(test, {m_wording.Null(m_wording.testNull), here});
        m_op.Check(test->SetValues(values), {m_wording.valuesFailed, here});
        return *this;
    }

private:
    const Operation& m_op;
    const Wording& m_wording;
    ZAVOmxSR<ZAVIPLMCompFilterCondition> m_condition;
};

/// What a query asks for.
class QueryFilter {
public:
    QueryFilter(const Operation& op, const Wording& wording, ZAVOmxSR<ZAVIPLMCompQueryFilter> filter)
        : m_op(op), m_wording(wording), m_filter(std::move(filter))
    {}

    const QueryFilter& Mode(platform::QueryMode mode, Here here = {}) const;
    const QueryFilter& Level(int level, Here here = {}) const;

    const QueryFilter& Treat(const ZAVPLMID& object, Here here = {}) const;
    const QueryFilter& Treat(const ZAVListValZAVPLMID& objects, Here here = {}) const;

    const QueryFilter& Select(const Type& type, std::string_view attribute, Message failed = {}) const;
    const QueryFilter& SelectEach(const Type& type, const ZAVListValZAVString& attributes, Here here = {}) const;
    const QueryFilter& SelectAll(const Type& type, Here here = {}) const;
    const QueryFilter& Hint(const Type& type, std::initializer_list<SelectCriteria> hints, Message failed = {}) const;

    /// The root of the criteria.
    ZAVOmxSR<ZAVIPLMCompFilterCriteria> Criteria(Here here = {}) const;
    /// The criteria's top condition; without a type it is an AllOf.
    Condition Where(Here here = {}) const;
    Condition Where(platform::ConditionType type, Message typeFailed = {}) const;

    /// For the other calls.
    ZAVIPLMCompQueryFilter* operator->() const { return m_filter.get(); }

protected:
    const Operation& m_op;
    const Wording& m_wording;
    ZAVOmxSR<ZAVIPLMCompQueryFilter> m_filter;
};

struct StatementOptions {
    const char* name = nullptr;
    int filterFlags = 0;
};

/// A statement with its filter.
class Query : public QueryFilter {
public:
    Query(const Operation& op, const Wording& wording, StatementOptions options = {}, Here here = {});

    /// Runs the query, checks its results, and gives its records.
    Records Run(ErrorRecords errorRecords = ErrorRecords::Read, Here here = {}) const;

    /// Runs the query and does not check its results. The set is never null.
    RecordSet Execute(Here here = {}) const;
    /// The same straight into a caller's out-parameter, which keeps its value until then. Gives the query's status.
    HRESULT ExecuteInto(ZAVIPLMCompRecordReadSet*& records, Here here = {}) const;

    /// The halves of ExecuteInto, for a service that traces something between them: the bare call, and the failing
    /// of the operation if it went wrong.
    HRESULT Submit(ZAVIPLMCompRecordReadSet*& records) const { return m_statement->Query(records); }
    void Accept(HRESULT status, const ZAVIPLMCompRecordReadSet* records, Here here = {}) const;

private:
    ZAVOmxSR<ZAVIPLMCompStatement> m_statement;
};

/// After a failed query, traces the count and the newest of the errors on the platform's error stack. False when there
/// is no stack.
bool TraceErrorStack(const Operation& op, Here here = {});

} // namespace support
