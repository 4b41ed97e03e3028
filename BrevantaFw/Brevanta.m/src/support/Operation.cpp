/*
 * Writes the trace lines of an operation: entry and leave lines at their own levels, the others at
 * level 0. Begin and End bracket a line, and what is put between them goes to the same trace
 * object. Enter sets the method name and Leave removes it, so the two have to stay paired.
 */
#include "support/Operation.h"

namespace {

constexpr int kInsideLevel = 0;
constexpr int kEntryLevel = 1;
constexpr int kLeaveLevel = 2;

struct StatusName {
    HRESULT status;
    const char* text;
};

// The texts start with " = " because "rc" is already on the line when one is written. The first
// match wins.
constexpr StatusName kStatusNames[] = {
    {S_OK, " = S_OK"},
    {S_FALSE, " = S_FALSE"},
    {E_FAIL, " = E_FAIL"},
    {E_INVALIDARG, " = E_INVALIDARG"},
    {E_NOTIMPL, " = E_NOTIMPL"},
    {E_ACCESSDENIED, " = E_ACCESSDENIED"},
    {E_NOINTERFACE, " = E_NOINTERFACE"},
    {E_STRICTMODE, " = E_STRICTMODE"},
    {E_UNSUPPORTED_TYPE_OF_CRITERIA, " = E_UNSUPPORTED_TYPE_OF_CRITERIA"},
    {E_UNABLE_TO_READ_COMPILED_FORM, " = E_UNABLE_TO_READ_COMPILED_FORM"},
    {S_DECOUPLED_EFFECTIVITY, " = S_DECOUPLED_EFFECTIVITY"},
    {S_DECOUPLABLE_EFFECTIVITY, " = S_DECOUPLABLE_EFFECTIVITY"},
    {S_UNDECOUPLABLE_EFFECTIVITY, " = S_UNDECOUPLABLE_EFFECTIVITY"},
    {E_WEBSERVICE_FAILED, " = E_WEBSERVICE_FAILED"},
    {E_URL_NOT_FOUND, " = E_URL_NOT_FOUND"},
    {S_MODEL_NOT_FOUND, " = S_MODEL_NOT_FOUND"},
    {E_MODEL_NOT_FOUND, " = E_MODEL_NOT_FOUND"},
    {E_IMMUTABLE, " = E_IMMUTABLE"},
    {E_DICTIONARY_CANNOT_BE_ATTACHED_ON_A_REVISED_REFERENCE,
     " = E_DICTIONARY_CANNOT_BE_ATTACHED_ON_A_REVISED_REFERENCE"},
    {E_EVOLUTION_CRITERIA_CANNOT_BE_SETTED_NOT_UNIQUE_REFERENCE,
     " = E_EVOLUTION_CRITERIA_CANNOT_BE_SETTED_NOT_UNIQUE_REFERENCE"},
    {E_FORBIDDEN_REJECTED_OPERATION, " = E_FORBIDDEN_REJECTED_OPERATION"},
};

// Returns a pointer into path, not a copy: "src/support/Query.cpp" gives "Query.cpp", and a path
// without a separator comes back whole. The path must not be null, since a string_view is built
// from it.
const char* BaseName(const char* path)
{
    const std::size_t separator = std::string_view(path).find_last_of("/\\");
    return separator == std::string_view::npos ? path : path + separator + 1;
}

} // namespace

void ZAVCfgStatusName(PLMCfgInTraceClass& trace, HRESULT status)
{
    trace << "rc";
    for (const StatusName& name : kStatusNames) {
        if (name.status == status) {
            trace << name.text;
            return;
        }
    }
    // A status outside the table is written as a signed number; 0x8007000E, for instance, has the
    // value -2147024882.
    trace << " Unknown HRESULT (" << static_cast<long>(status) << ")";
}

void ZAVCfgTraceScope::Enter(const char* signature, const char* file) const
{
    m_trace.SetMethod(signature);
    m_trace.beginTrace(kEntryLevel).endTraceWithLineNumber(kEntryLevel, m_entryLine, BaseName(file));
}

void ZAVCfgTraceScope::Leave() const
{
    // There is no file to name here, so null goes straight to the trace and not through BaseName.
    // The method is removed only after this line, which is thus still written under it.
    m_trace.beginTrace(kLeaveLevel).endTraceWithLineNumber(kLeaveLevel, m_entryLine, nullptr);
    m_trace.RemoveMethod();
}

namespace support {

void Operation::Status(HRESULT status, Here here) const
{
    if (Tracing()) {
        Begin();
        ZAVCfgStatusName(m_trace, status);
        End(here);
    }
}

void Operation::Separator() const
{
    if (Tracing()) {
        Begin();
        m_trace << "";
        m_trace.endTraceWithLineNumber(kInsideLevel, 0, nullptr);
    }
}

void Operation::Begin() const
{
    m_trace.beginTrace(kInsideLevel);
}

void Operation::End(Here here) const
{
    m_trace.endTraceWithLineNumber(kInsideLevel, here.line, BaseName(here.file));
}

} // namespace support
