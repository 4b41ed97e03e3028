// The core's trace: lines that a thread composes and then writes whole, with the method that it is in, to the sink
// that the host sets or else to standard error; and the switch that turns tracing on and off.
#include "core/Trace.h"

#include "core/host/TraceSink.h"
#include "system/Environment.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>

std::atomic<bool> platform::g_tracing = ZAVGetEnv("BREVANTA_TRACE") != nullptr;

namespace {

constinit std::atomic<unsigned> s_timesTurnedOff = 0;
constinit std::mutex s_sinkMutex;
constinit platform::TraceSink* s_sink = nullptr;

/// The methods that a thread has entered. One that is running when tracing is turned off is never left, and its
/// signature may go with its module, so turning tracing off forgets them all.
class MethodStack {
public:
    void Push(const char* signature)
    {
        if (const std::size_t depth = Depth()++; depth < m_signatures.size()) {
            m_signatures[depth] = signature;
        }
    }

    void Pop()
    {
        if (Depth() > 0) {
            --m_depth;
        }
    }

    const char* Top() { return Depth() == 0 ? "" : m_signatures[std::min(m_depth, m_signatures.size()) - 1]; }

private:
    std::size_t& Depth()
    {
        if (const unsigned now = s_timesTurnedOff; std::exchange(m_timesTurnedOff, now) != now) {
            m_depth = 0;
        }
        return m_depth;
    }

    std::array<const char*, 64> m_signatures{}; ///< deeper calls show the last one that fits
    std::size_t m_depth = 0;
    unsigned m_timesTurnedOff = 0;
};

/// Has no destructor, because a module's statics still trace after the thread's own objects are gone.
struct ThreadState {
    MethodStack methods;
    std::string* text = nullptr; ///< owned, from the begin of a line to its end

    std::string& Text() { return *(text != nullptr ? text : text = new std::string); }
};

constinit thread_local ThreadState t_state;

void WriteToStandardError(const platform::TraceLine& line)
{
    std::string text = '[' + line.category + ' ' + line.className + "] ";
    text += line.level == 0 ? line.text : (line.level == 1 ? "> " : "< ") + line.method;
    if (!line.file.empty()) {
        text += "  (" + line.file + ':' + std::to_string(line.line) + ')';
    }
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
}

} // namespace

platform::TraceSink* platform::SetTraceSink(TraceSink* sink)
{
    const std::scoped_lock lock(s_sinkMutex);
    return std::exchange(s_sink, sink);
}

bool platform::SetTracing(bool on)
{
    if (!on) {
        ++s_timesTurnedOff;
    }
    return g_tracing.exchange(on);
}

void PLMCfgInTraceClass::SetMethod(const char* signature)
{
    t_state.methods.Push(signature);
}

void PLMCfgInTraceClass::RemoveMethod()
{
    t_state.methods.Pop();
}

PLMCfgInTraceClass& PLMCfgInTraceClass::beginTrace(int /*level*/)
{
    t_state.Text().clear();
    return *this;
}

PLMCfgInTraceClass& PLMCfgInTraceClass::operator<<(std::string_view text)
{
    t_state.Text() += text;
    return *this;
}

PLMCfgInTraceClass& PLMCfgInTraceClass::operator<<(long number)
{
    return *this << std::to_string(number);
}

PLMCfgInTraceClass& PLMCfgInTraceClass::operator<<(double number)
{
    std::array<char, 32> digits{};
    return *this << std::string_view(digits.data(), std::to_chars(digits.begin(), digits.end(), number).ptr);
}

void PLMCfgInTraceClass::endTraceWithLineNumber(int level, int line, const char* file)
{
    const std::unique_ptr<std::string> text(&t_state.Text());
    t_state.text = nullptr;
    const platform::TraceLine traceLine{
        m_category, m_className, t_state.methods.Top(), level, std::move(*text), file != nullptr ? file : "", line};

    const std::scoped_lock lock(s_sinkMutex);
    if (s_sink != nullptr) {
        s_sink->Write(traceLine);
    } else {
        WriteToStandardError(traceLine);
    }
}
