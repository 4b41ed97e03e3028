/*
 * Runs each row's operation on the sample product line with one platform call at a time failing or
 * giving null, and checks that the fault is reported and leaves nothing behind. RunRow makes one
 * run and collects its Outcome. SweepFaults first makes a sound run to learn the calls, then
 * repeats the row for each of them and hands the result to ExpectReported. A last test compares
 * answers with and without tracing and across threads.
 */
#include "harness/Sweep.h"

#include "system/LiveObject.h"

#include <latch>
#include <optional>
#include <thread>

namespace {

using platform::CallProbe;
using platform::Fault;
using sample::ProductLine;

struct Outcome {
    // Stays if the row never makes its trial call; being a failure code, it then stops the sweep
    // at the sound run.
    HRESULT status = E_NOTIMPL;
    std::string answer;
    std::vector<CallProbe::Call> calls;
    std::vector<std::string> errors;
    int openMethods = 0; ///< entry lines without a leave line
};

constexpr std::size_t kNoVictim = SIZE_MAX;

Outcome RunRow(const SweepRow& row, const ProductLine& line, Tracing tracing, std::size_t victim = kNoVictim,
               Fault fault = Fault::Failure)
{
    Outcome outcome;
    // Covers the row's own steps around the trial call, which the inner capture does not reach.
    const TraceCapture silence;
    outcome.answer = row.run(line, Trial([&](const Trial::Call& call) {
                                 // If a row makes several trial calls, the status, calls and
                                 // errors of the last one remain, while openMethods adds up over
                                 // all of them.
                                 const TraceCapture trace(tracing);
                                 const CallProbe probe(victim, fault);
                                 outcome.status = call();
                                 outcome.calls = probe.Calls();
                                 outcome.errors = trace.Errors();
                                 for (const platform::TraceLine& written : trace.Lines()) {
                                     outcome.openMethods += (written.level == 1 ? 1 : 0) - (written.level == 2 ? 1 : 0);
                                 }
                                 return outcome.status;
                             }));
    return outcome;
}

std::string Spelling(const CallProbe::Call& call)
{
    return call.subject.empty() ? call.name : call.name + '(' + call.subject + ')';
}

// The bare name matches the call with any subject: Read covers Read(a) and Read(b), while Read(a)
// covers just the one.
bool Names(const std::string& named, const CallProbe::Call& call)
{
    return named == call.name || named == Spelling(call);
}

bool IsAmong(const CallProbe::Call& call, const Calls& calls)
{
    return std::any_of(calls.begin(), calls.end(), [&](const std::string& named) { return Names(named, call); });
}

/// Of several tolerances for one call, which an operation makes at two of its steps, the one whose answer it gave.
const Tolerance* ToleranceOf(const CallProbe::Call& call, const Tolerances& tolerances, const std::string& answer,
                             const std::string& soundAnswer)
{
    // The fallback when no answer fits, so that the caller reports the mismatch along with a
    // reason. Null means that no tolerance names the call.
    const Tolerance* first = nullptr;
    for (const Tolerance& tolerance : tolerances) {
        if (Names(tolerance.call, call)) {
            if (tolerance.answer.value_or(soundAnswer) == answer) {
                return &tolerance;
            }
            first = first != nullptr ? first : &tolerance;
        }
    }
    return first;
}

void ExpectReported(const SweepRow& row, const CallProbe::Call& call, Fault fault, const Outcome& outcome,
                    const std::string& soundAnswer)
{
    EXPECT_EQ(outcome.openMethods, 0);
    const Tolerance* tolerance = ToleranceOf(call, fault == Fault::Failure ? row.toleratedFailures : row.toleratedNulls,
                                             outcome.answer, soundAnswer);
    const bool isTolerated = tolerance != nullptr;
    if (SUCCEEDED(outcome.status)) {
        ASSERT_TRUE(isTolerated) << "the fault passed for success";
        EXPECT_EQ(outcome.answer, tolerance->answer.value_or(soundAnswer))
            << "the answer after a tolerated fault, which the row allows because " << tolerance->reason;
        return;
    }
    // A null result brings no status to pass on, so the exact code is checked only after an
    // injected failure. E_FAIL is accepted there if the row or the call allows it.
    const bool mayAnswerEFail = row.mayAnswerEFail || IsAmong(call, row.statusless);
    if (fault == Fault::Failure && !isTolerated && !(mayAnswerEFail && outcome.status == E_FAIL)) {
        EXPECT_EQ(outcome.status, platform::kInjectedFailure);
    }
    EXPECT_TRUE(!outcome.errors.empty() || IsAmong(call, row.silentFaults)) << "no error lines";
}

void SweepFaults(const SweepRow& row, Tracing tracing)
{
    for (const Tolerances* tolerances : {&row.toleratedFailures, &row.toleratedNulls}) {
        for (const Tolerance& tolerance : *tolerances) {
            ASSERT_FALSE(tolerance.reason.empty()) << tolerance.call << " is tolerated without a reason";
        }
    }
    std::optional<ProductLine> line(std::in_place);
    const Outcome sound = RunRow(row, *line, tracing);
    ASSERT_TRUE(SUCCEEDED(sound.status));
    ASSERT_FALSE(sound.calls.empty());

    for (const Fault fault : {Fault::Failure, Fault::NullResult}) {
        // Stops at the first victim whose checks fail; the null round is then skipped too, as
        // HasFailure looks at the whole test.
        for (std::size_t victim = 0; victim < sound.calls.size() && !testing::Test::HasFailure(); ++victim) {
            const CallProbe::Call& call = sound.calls[victim];
            if (fault == Fault::NullResult && !call.givesPointer) {
                continue;
            }
            SCOPED_TRACE("call " + std::to_string(victim) + ", " + Spelling(call) +
                         (fault == Fault::Failure ? ", fails" : ", gives null"));
            // What an earlier run left remembered could change which calls are made, and the
            // victim's number would no longer mean the call that the sound run recorded.
            if (row.remembers) {
                line.emplace();
            }
            // Counted after the line is replaced, so that a change in its own objects does not
            // pass for a leak.
            const long liveBefore = platform::LiveObject::Count();
            const Outcome outcome = RunRow(row, *line, tracing, victim, fault);
            ExpectReported(row, call, fault, outcome, sound.answer);
            // Runs again on the same line without a fault, to see that the failed call left no
            // wrong answer remembered.
            if (row.remembers && !(fault == Fault::NullResult && IsAmong(call, row.rememberedNulls))) {
                EXPECT_EQ(RunRow(row, *line, Tracing::Off).answer, sound.answer) << "the fault outlives its call";
            }
            EXPECT_EQ(platform::LiveObject::Count(), liveBefore) << "platform objects are left alive";
        }
    }
}

} // namespace

TEST_P(Sweep, SurvivesEveryFault)
{
    SweepFaults(GetParam(), Tracing::Off);
}

TEST_P(Sweep, SurvivesEveryFaultWhileTracing)
{
    SweepFaults(GetParam(), Tracing::On);
}

TEST_P(Sweep, AnswersAlikeWhileTracingAndOnEightThreads)
{
    const SweepRow& row = GetParam();
    // Each run has a product line of its own, so the traced one cannot draw on what the quiet one
    // left.
    const Outcome quiet = RunRow(row, ProductLine(), Tracing::Off);
    const Outcome traced = RunRow(row, ProductLine(), Tracing::On);
    EXPECT_THAT(quiet.errors, IsEmpty());
    // A row that states no answer is held to the traced run instead.
    EXPECT_EQ(quiet.answer, row.answer.empty() ? traced.answer : row.answer);
    EXPECT_EQ(traced.answer, quiet.answer);
    EXPECT_EQ(traced.status, quiet.status);
    if (row.remembers) {
        return;
    }

    constexpr int kThreads = 8;
    const ProductLine line;
    const TraceCapture trace(Tracing::On);
    // Holds each thread until all eight have arrived, so that the operations overlap.
    std::latch start(kThreads);
    // Declared after the line, the trace and the latch: the threads join on destruction, which
    // comes before those are destroyed.
    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&] {
            start.arrive_and_wait();
            EXPECT_EQ(row.run(line, Trial([](const Trial::Call& call) { return call(); })), quiet.answer);
        });
    }
}
