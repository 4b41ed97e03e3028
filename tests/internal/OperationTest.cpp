/*
 * Runs small bodies through Traced and compares the captured trace lines with what an operation
 * should write: its enter and leave lines, values, errors and status. The tests share one trace
 * object, so a method left open by one of them would show up in the lines of the next.
 */
#include "harness/Harness.h"

#include "support/Query.h"

#include <stdexcept>

using namespace support;

namespace {

PLMCfgInTraceClass s_trace("Service", "Category");

// Gives level, method, text and file, but not the line number, so that most expectations survive
// edits to this file.
std::vector<std::string> Describe(const TraceCapture& trace)
{
    std::vector<std::string> lines;
    for (const platform::TraceLine& line : trace.Lines()) {
        lines.push_back(std::to_string(line.level) + '|' + line.method + '|' + line.text + '|' + line.file);
    }
    return lines;
}

} // namespace

TEST(Operation, WritesItsLinesInOrder)
{
    const TraceCapture trace(Tracing::On);
    const HRESULT status = Traced(s_trace, "f()", StatusLine::Written, [](const Operation& op) {
        op.Count("n", 3);
        op.Separator();
        op.Status(E_WEBSERVICE_FAILED); // S_UNDECOUPLABLE_EFFECTIVITY but for the sign
        op.Check(-7, "ERROR: step ", 2, " FAILED.");
        return S_OK;
    });

    // The failing Check decides the result, not the S_OK after it.
    EXPECT_EQ(status, -7);
    EXPECT_THAT(Describe(trace),
                ElementsAre("1|f()||OperationTest.cpp", "0|f()|n = 3|OperationTest.cpp", "0|f()||",
                            "0|f()|rc = E_WEBSERVICE_FAILED|OperationTest.cpp", "0|f()|*** ERROR ***|OperationTest.cpp",
                            "0|f()|    ERROR: step 2 FAILED.|OperationTest.cpp",
                            "0|f()|rc Unknown HRESULT (-7)|OperationTest.cpp", "2|f()||"));
}

TEST(Operation, WithTracingOffWritesOnlyErrorsAtTheLineOfTheFailingStep)
{
    const TraceCapture trace;
    // Lets the fourth platform call fail, which is the one that Level makes.
    const platform::CallProbe probe(4, platform::Fault::Failure);
    // The failing Level(2) stands five lines below this one, and the last expectation counts on
    // it. Adding or removing a line in between changes that offset.
    const int firstLine = __LINE__;
    Traced(s_trace, "f()", StatusLine::Written, [](const Operation& op) {
        op.Value("dear", []() -> const char* { throw std::logic_error("text built with tracing off"); });
        const Query query(op, kCommonWording);
        query.Mode(Navigate);
        query.Level(2);
        return S_OK;
    });

    EXPECT_THAT(trace.Errors(), ElementsAre("ERROR: SetLevel FAILED."));
    ASSERT_EQ(trace.Lines().size(), 2U);
    EXPECT_EQ(trace.Lines()[0].line, firstLine + 5);
}

TEST(Operation, WritesTheLeaveLineForAnExceptionThatPassesThrough)
{
    const TraceCapture trace(Tracing::On);
    const auto body = [](const Operation&) -> HRESULT { throw std::bad_alloc(); };

    EXPECT_THROW(Traced(s_trace, "f()", StatusLine::Written, body), std::bad_alloc);
    // The leave line comes without a status line, although one was asked for, because the body
    // gave no status.
    EXPECT_THAT(Describe(trace), ElementsAre("1|f()||OperationTest.cpp", "2|f()||"));
}

TEST(Operation, LeavesNoMethodBehindWhenTracingIsTurnedOffInsideIt)
{
    const TraceCapture trace(Tracing::On);
    Traced(s_trace, "f()", StatusLine::Omitted, [](const Operation&) {
        platform::SetTracing(false);
        return S_OK;
    });
    // Line writes even with tracing off. Its empty method field shows that "f()" was taken off
    // although no leave line was written.
    Operation(s_trace).Line("later");

    EXPECT_THAT(Describe(trace), ElementsAre("1|f()||OperationTest.cpp", "0||later|OperationTest.cpp"));
}
