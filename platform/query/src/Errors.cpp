/*
 * Keeps the errors of each thread in a thread-local list and hands them out one by one as objects.
 * PushError appends to the list and GetError takes the newest entry off it. An ErrorStack holds no
 * errors itself, so each one works on the list of the thread that calls it.
 */
#include "query/src/Errors.h"

#include "system/src/Checkpoint.h"

namespace platform {
namespace {

thread_local std::vector<ErrorInfo> t_errors;

class Error final : public ZAVIPLMError {
public:
    explicit Error(ErrorInfo info) : m_info(std::move(info)) {}

    HRESULT GetSeverity(int& severity) const override
    {
        severity = kSeverity;
        return Checkpoint("GetSeverity").value_or(S_OK);
    }

    HRESULT GetErrorText(ZAVUnicodeString*& text) const override
    {
        return HandOut<ZAVUnicodeString>(text, "GetErrorText", m_info.text);
    }

    HRESULT GetDiagnostic(ZAVUnicodeString*& diagnostic) const override
    {
        return HandOut<ZAVUnicodeString>(diagnostic, "GetDiagnostic", m_info.diagnostic);
    }

    HRESULT GetErrorCode(ZAVString*& code, ZAVString*& catalog) const override
    {
        // The catalog depends on the code having been handed out, so a caller gets both strings or
        // neither.
        const HRESULT status = HandOut<ZAVString>(code, "GetErrorCode", m_info.code);
        catalog = code != nullptr ? new ZAVString("Repository") : nullptr;
        return status;
    }

private:
    /// The repository knows errors only, no warnings.
    static constexpr int kSeverity = 1;

    ErrorInfo m_info;
};

class ErrorStack final : public ZAVIPLMErrorStack {
public:
    HRESULT GetErrorCount(int& count) const override
    {
        count = static_cast<int>(t_errors.size());
        return Checkpoint("GetErrorCount").value_or(S_OK);
    }

    HRESULT GetError(ZAVIPLMError*& error) override
    {
        // Comes before the list is touched, so a fault here leaves the entry in place for a later
        // call.
        if (const auto fault = Checkpoint(error, "GetError")) {
            return *fault;
        }
        if (t_errors.empty()) {
            return S_FALSE;
        }
        // The last error pushed comes out first: after A and B, the calls give B, then A, then
        // S_FALSE.
        error = NewError(std::move(t_errors.back()));
        t_errors.pop_back();
        return S_OK;
    }
};

} // namespace

ZAVIPLMError* NewError(ErrorInfo error)
{
    return new Error(std::move(error));
}

ZAVIPLMErrorStack* NewErrorStack()
{
    return new ErrorStack;
}

void PushError(ErrorInfo error)
{
    t_errors.push_back(std::move(error));
}

void ClearErrors()
{
    t_errors.clear();
}

} // namespace platform
