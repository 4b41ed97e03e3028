#pragma once

#include <string>

namespace platform {

struct TraceLine {
    std::string category;
    std::string className;
    std::string method; ///< the innermost one entered; empty with tracing off
    int level = 0;      ///< 1 for entering a method, 2 for leaving it, 0 inside
    std::string text;
    std::string file;
    int line = 0;
};

class TraceSink {
public:
    virtual ~TraceSink() = default;

    /// Called by one thread at a time.
    virtual void Write(const TraceLine& line) = 0;
};

/// Sends the lines to a sink that the host keeps alive, or with null to standard error. Returns the previous sink.
TraceSink* SetTraceSink(TraceSink* sink);

/// Turns informational lines on or off, and returns the previous state. At start they are on if BREVANTA_TRACE is set.
bool SetTracing(bool on);

} // namespace platform
