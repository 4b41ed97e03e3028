/*
 * Assembles trace lines per thread and hands each finished one to the installed sink, or to
 * standard error when there is none. A line is begun, filled by the stream operators and ended on
 * the same thread, so only the sink needs the mutex. Nothing past IsActivated looks at the tracing
 * flag, so testing it is left to the caller.
 */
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

namespace {

std::atomic<bool> s_tracing = ZAVGetEnv("BREVANTA_TRACE") != nullptr;
constinit std::mutex s_sinkMutex;
constinit platform::TraceSink* s_sink = nullptr;

/// Has no destructor, because a module's statics still trace after the thread's own objects are gone.
struct ThreadState {
    std::array<const char*, 64> methods{}; ///< deeper calls show the last one that fits
    std::size_t depth = 0;
    std::string* text = nullptr; ///< owned, from the begin of a line to its end

    // Allocates on first use, so text streamed without a beginTrace still has a string to go to.
    std::string& Text() { return *(text != nullptr ? text : text = new std::string); }
    const char* Method() const { return depth == 0 ? "" : methods[std::min(depth, methods.size()) - 1]; }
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
    // Write runs under this same lock, so once this returns no thread is still writing to the
    // previous sink.
    const std::scoped_lock lock(s_sinkMutex);
    return std::exchange(s_sink, sink);
}

bool platform::SetTracing(bool on)
{
    return s_tracing.exchange(on);
}

unsigned char PLMCfgInTraceClass::IsActivated() const
{
    return s_tracing.load(std::memory_order_relaxed);
}

void PLMCfgInTraceClass::SetMethod(const char* signature)
{
    // Depth keeps counting past the array so that each RemoveMethod still matches its SetMethod:
    // at depth 70 Method() gives entry 63, and six removals later entry 63 is rightly the
    // innermost.
    if (t_state.depth < t_state.methods.size()) {
        t_state.methods[t_state.depth] = signature;
    }
    ++t_state.depth;
}

void PLMCfgInTraceClass::RemoveMethod()
{
    if (t_state.depth > 0) {
        --t_state.depth;
    }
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
    // Takes the string over from the thread state, so it is freed here even if the sink throws,
    // and the next line starts with a new one.
    const std::unique_ptr<std::string> text(&t_state.Text());
    t_state.text = nullptr;
    const platform::TraceLine traceLine{
        m_category, m_className, t_state.Method(), level, std::move(*text), file != nullptr ? file : "", line};

    // The mutex is not recursive: a sink whose Write ends a trace line or calls SetTraceSink on
    // this thread would lock it twice.
    const std::scoped_lock lock(s_sinkMutex);
    if (s_sink != nullptr) {
        s_sink->Write(traceLine);
    } else {
        WriteToStandardError(traceLine);
    }
}
