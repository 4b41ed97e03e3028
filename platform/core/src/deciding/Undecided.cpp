// The error lines of a refusal, such as a question that the solver leaves undecided, written to the core's trace with
// the line and the file of the call that refused.
#include "core/Trace.h"
#include "core/src/deciding/Circuit.h"

#include <string_view>

namespace platform {
namespace {

PLMCfgInTraceClass s_trace("Circuit", "CfgCore");

constexpr int kInsideLevel = 0;

const char* BaseName(const char* path)
{
    const std::size_t separator = std::string_view(path).find_last_of("/\\");
    return separator == std::string_view::npos ? path : path + separator + 1;
}

} // namespace

void WriteRefusal(const char* message, int line, const char* file)
{
    s_trace.beginTrace(kInsideLevel) << PLMCfgInTraceClass::GetError();
    s_trace.endTraceWithLineNumber(kInsideLevel, line, BaseName(file));
    s_trace.beginTrace(kInsideLevel) << PLMCfgInTraceClass::GetErrorIndent() << message;
    s_trace.endTraceWithLineNumber(kInsideLevel, line, BaseName(file));
}

} // namespace platform
