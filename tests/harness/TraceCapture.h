/*
 * Puts itself in place as the platform's trace sink while it lives and copies the lines that reach
 * Write, for Lines, Has and Errors to search. Construction keeps the sink and the tracing state
 * that it replaces and destruction puts them back, so captures may be nested if they end in
 * reverse order.
 */
#pragma once

#include "core/Trace.h"
#include "core/host/TraceSink.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

enum class Tracing { Off, On };

/// Keeps the trace lines written while it lives.
class TraceCapture final : private platform::TraceSink {
public:
    explicit TraceCapture(Tracing tracing = Tracing::Off)
        : m_previousSink(platform::SetTraceSink(this)), m_wasOn(platform::SetTracing(tracing == Tracing::On))
    {}

    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    ~TraceCapture() override
    {
        platform::SetTracing(m_wasOn);
        platform::SetTraceSink(m_previousSink);
    }

    const std::vector<platform::TraceLine>& Lines() const { return m_lines; }

    bool Has(std::string_view text) const
    {
        return std::any_of(m_lines.begin(), m_lines.end(), [&](const auto& line) { return line.text == text; });
    }

    /// The message of each well-formed pair of error lines.
    std::vector<std::string> Errors() const
    {
        const std::string_view indent = PLMCfgInTraceClass::GetErrorIndent();
        std::vector<std::string> messages;
        for (std::size_t i = 1; i < m_lines.size(); ++i) {
            const platform::TraceLine& first = m_lines[i - 1];
            const platform::TraceLine& second = m_lines[i];
            // An error is two neighbouring lines from the same source line: the heading, then the
            // indented message. Without its indent, "    ERROR: step 2 FAILED." is kept as "ERROR:
            // step 2 FAILED."
            if (first.text == PLMCfgInTraceClass::GetError() && second.text.starts_with(indent) &&
                second.line == first.line) {
                messages.push_back(second.text.substr(indent.size()));
            }
        }
        return messages;
    }

private:
    void Write(const platform::TraceLine& line) override { m_lines.push_back(line); }

    // Declared first, so that it exists before the sink is set and a line can arrive.
    std::vector<platform::TraceLine> m_lines;
    platform::TraceSink* m_previousSink;
    bool m_wasOn;
};
