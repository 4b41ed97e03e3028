#pragma once

#include "core/Trace.h"
#include "identity/Identifiers.h"
#include "support/Message.h"
#include "system/Out.h"

#include <concepts>
#include <memory>

/// Writes "rc" and the name of a status onto a begun line.
void ZAVCfgStatusName(PLMCfgInTraceClass& trace, HRESULT status);

/// Writes the entry line of an operation and, on every way out of it, the leave line.
class ZAVCfgTraceScope {
public:
    ZAVCfgTraceScope(PLMCfgInTraceClass& trace, const char* signature, support::Here here = {})
        : m_trace(trace), m_entryLine(here.line)
    {
        if (m_trace.IsActivated()) {
            Enter(signature, here.file);
        }
    }

    ZAVCfgTraceScope(const ZAVCfgTraceScope&) = delete;
    ZAVCfgTraceScope& operator=(const ZAVCfgTraceScope&) = delete;

    ~ZAVCfgTraceScope()
    {
        if (m_trace.IsActivated()) {
            Leave();
        }
    }

private:
    void Enter(const char* signature, const char* file) const;
    void Leave() const;

    PLMCfgInTraceClass& m_trace;
    int m_entryLine;
};

namespace support {

using platform::Out;

/// A running operation: its trace lines, and its way out when a step fails. The pieces of a line are texts, numbers,
/// identifiers, or functions that give one of these, which are called only if the line is written.
class Operation {
public:
    explicit Operation(PLMCfgInTraceClass& trace) : m_trace(trace) {}

    // Informational lines, written only with tracing on.

    bool Tracing() const { return m_trace.IsActivated() != 0; }

    template <class... Pieces>
    void Info(const Message& start, const Pieces&... pieces) const
    {
        if (Tracing()) {
            Line(start, pieces...);
        }
    }

    /// label = [value]
    template <class Piece>
    void Value(const Message& label, const Piece& value) const
    {
        Info(label, " = [", value, "]");
    }

    /// label = 3
    template <class Number>
    void Count(const Message& label, Number count) const
    {
        Info(label, " = ", count);
    }

    /// label = TRUE
    void Flag(const Message& label, bool flag) const { Info(label, flag ? " = TRUE" : " = FALSE"); }

    /// rc = S_OK
    void Status(HRESULT status, Here here = {}) const;

    void Separator() const;

    // Lines written with tracing off too.

    template <class... Pieces>
    void Line(const Message& start, const Pieces&... pieces) const
    {
        Begin();
        Put(start.text);
        (Put(pieces), ...);
        End(start.here);
    }

    /// The two error lines; the operation goes on.
    template <class... Pieces>
    void Error(const Message& message, const Pieces&... pieces) const
    {
        Line(message.Saying(PLMCfgInTraceClass::GetError()));
        Line(message.Saying(PLMCfgInTraceClass::GetErrorIndent()), message.text, pieces...);
    }

    // Failing steps: each writes the two error lines and leaves the body of the operation.

    template <class... Pieces>
    [[noreturn]] void Fail(HRESULT status, const Message& message, const Pieces&... pieces) const
    {
        Error(message, pieces...);
        Leave(status);
    }

    /// For a failing step that has written its lines itself.
    [[noreturn]] static void Leave(HRESULT status) { throw Failure{status}; }

    /// Fails with a negative status, and returns any other.
    template <class... Pieces>
    HRESULT Check(HRESULT status, const Message& message, const Pieces&... pieces) const
    {
        if (FAILED(status)) {
            Fail(status, message, pieces...);
        }
        return status;
    }

    /// Fails with E_FAIL unless the pointer is set or the test holds.
    template <class Test, class... Pieces>
    void Require(const Test& test, const Message& message, const Pieces&... pieces) const
    {
        if (!test) {
            Fail(E_FAIL, message, pieces...);
        }
    }

    /// Runs steps, and gives their status or that of the one that failed. For work that must follow either way.
    template <class Steps>
    static HRESULT Attempt(Steps&& steps)
    {
        try {
            return steps();
        } catch (const Failure& failure) {
            return failure.status;
        }
    }

private:
    /// Never leaves the module: Attempt turns it back into a status.
    struct Failure {
        HRESULT status;
    };

    void Begin() const;
    void End(Here here) const;

    void Put(std::string_view text) const { m_trace << text; }
    void Put(const ZAVPLMID& identifier) const { m_trace << identifier.ToString(); }
    void Put(double number) const { m_trace << number; }

    template <std::integral Number>
    void Put(Number number) const
    {
        m_trace << static_cast<long>(number);
    }

    template <std::invocable Function>
    void Put(const Function& function) const
    {
        Put(function());
    }

    PLMCfgInTraceClass& m_trace;
};

/// Runs the body of an operation that writes no entry, status or leave line.
template <class Body>
HRESULT Untraced(PLMCfgInTraceClass& trace, Body&& body)
{
    const Operation op(trace);
    return Operation::Attempt([&] { return body(op); });
}

enum class StatusLine { Omitted, Written };

/// Runs the body of an operation between its entry and leave lines, and gives its status or that of its failing step.
template <class Body>
HRESULT Traced(PLMCfgInTraceClass& trace, const char* signature, StatusLine statusLine, Body&& body, Here here = {})
{
    const ZAVCfgTraceScope scope(trace, signature, here);
    const HRESULT status = Untraced(trace, body);
    if (statusLine == StatusLine::Written) {
        Operation(trace).Status(status, here);
    }
    return status;
}

} // namespace support
