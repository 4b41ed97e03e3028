#pragma once

#include "harness/Harness.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

/// One call of an operation, under whatever the sweep has armed.
class Trial {
public:
    using Call = std::function<HRESULT()>;

    explicit Trial(std::function<HRESULT(const Call&)> around) : m_around(std::move(around)) {}

    /// Makes the call. Only the platform calls inside it count, not those of a row's preparing and reading.
    HRESULT operator()(const Call& call) const { return m_around(call); }

private:
    std::function<HRESULT(const Call&)> m_around;
};

/// Names platform calls: "GetERPLMType" for all of them, "GetERPLMType(Model)" for those about one type or attribute.
using Calls = std::vector<std::string>;

/// A platform call whose fault an operation outlives with success, why it may, and what it then answers.
struct Tolerance {
    Tolerance(std::string named, std::string why, std::optional<std::string> answered = std::nullopt)
        : call(std::move(named)), reason(std::move(why)), answer(std::move(answered))
    {}

    std::string call;
    /// Why the operation may outlive the fault: the call serves only a trace line, or its null result has a meaning.
    std::string reason;
    /// The answer it then gives; without one, the answer without a fault.
    std::optional<std::string> answer;
};

using Tolerances = std::vector<Tolerance>;

/// An exported operation on the sample product line. Every row is run
/// - with each of its platform calls failing in turn, then giving null, with tracing off and on;
/// - if it remembers, once more after each fault, when it must give its whole answer;
/// - if it does not, on eight threads at once.
struct SweepRow {
    std::string name;
    /// Calls the operation once, through the trial, and describes its answer by names rather than identifiers.
    std::function<std::string(const sample::ProductLine&, const Trial&)> run;
    /// The answer without a fault, if the row is to check it.
    std::string answer;
    /// The calls that the operation may outlive when they fail, and when they give null. A null record from Next is
    /// among them only where the operation asks for the next record after it: elsewhere it is a broken set, never its
    /// end. A call that the operation makes at two steps may be named twice, with two answers.
    Tolerances toleratedFailures;
    Tolerances toleratedNulls;
    /// The calls whose fault it reports without error lines.
    Calls silentFaults;
    /// The calls that give no status but a null result when they fail, which the operation reports with E_FAIL.
    Calls statusless;
    /// Whether it may turn the status of a failing call into E_FAIL.
    bool mayAnswerEFail = false;
    /// Whether it fills a cache that outlives the call. It then gets a new product line for each fault.
    bool remembers = false;
    /// The calls whose null result is an answer like any other, and may be remembered.
    Calls rememberedNulls;
};

class Sweep : public testing::TestWithParam<SweepRow> {};

/// Joins a topic's table of rows to the sweep.
#define SWEEP_ROWS(topic, rows)                                                                                        \
    INSTANTIATE_TEST_SUITE_P(topic, Sweep, testing::ValuesIn(rows), [](const auto& row) { return row.param.name; })

inline void PrintTo(const SweepRow& row, std::ostream* out)
{
    *out << row.name;
}
