#pragma once

#include <atomic>
#include <string_view>

namespace platform {

/// Whether tracing is on; read on every informational line, so that a line that is not wanted costs one load.
extern std::atomic<bool> g_tracing;

} // namespace platform

/// The trace object of one source file. Any thread may use it: the current method and the line being written are
/// kept for each thread.
class PLMCfgInTraceClass {
public:
    /// Both texts must outlive the object.
    PLMCfgInTraceClass(const char* className, const char* category) : m_className(className), m_category(category) {}

    /// Whether informational lines are wanted. A line that is written reaches the sink in any case.
    unsigned char IsActivated() const { return platform::g_tracing.load(std::memory_order_relaxed); }

    /// Enters a method; the signature must live until it is left.
    void SetMethod(const char* signature);
    void RemoveMethod();

    PLMCfgInTraceClass& beginTrace(int level);
    PLMCfgInTraceClass& operator<<(std::string_view text);
    PLMCfgInTraceClass& operator<<(long number);
    PLMCfgInTraceClass& operator<<(double number);
    /// The file may be null.
    void endTraceWithLineNumber(int level, int line, const char* file);

    /// What the first and the second line of an error start with.
    static const char* GetError() { return "*** ERROR ***"; }
    static const char* GetErrorIndent() { return "    "; }

private:
    const char* m_className;
    const char* m_category;
};
