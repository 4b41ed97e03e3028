#pragma once

#include "system/host/CallProbe.h"

#include <atomic>

namespace platform {

extern std::atomic<CallProbe*> g_callProbe;

/// The status that a spoilt call must return at once. Unlike a std::optional it stays in registers, which keeps an idle
/// checkpoint at one load.
struct Interception {
    static Interception By(CallProbe* probe, std::string_view call, std::string_view subject, bool givesPointer)
    {
        if (probe == nullptr) [[likely]] {
            return {};
        }
        const std::optional<HRESULT> fault = probe->Pass(call, subject, givesPointer);
        return {fault.has_value(), fault.value_or(S_OK)};
    }

    explicit operator bool() const { return isSpoilt; }
    HRESULT operator*() const { return status; }
    HRESULT value_or(HRESULT otherwise) const { return isSpoilt ? status : otherwise; }

    bool isSpoilt = false;
    HRESULT status = S_OK;
};

/// The first statement of every call that can fail:
///
///     if (const auto fault = Checkpoint("SetLevel")) {
///         return *fault;
///     }
inline Interception Checkpoint(std::string_view call, std::string_view subject = {})
{
    return Interception::By(g_callProbe.load(std::memory_order_relaxed), call, subject, false);
}

/// The same for a call that hands out a pointer, which starts as null.
template <class T>
Interception Checkpoint(T*& result, std::string_view call, std::string_view subject = {})
{
    result = nullptr;
    return Interception::By(g_callProbe.load(std::memory_order_relaxed), call, subject, true);
}

/// The whole of a call that only creates an object for its caller.
template <class Concrete, class T, class... Arguments>
HRESULT HandOut(T*& result, std::string_view call, Arguments&&... arguments)
{
    if (const auto fault = Checkpoint(result, call)) {
        return *fault;
    }
    result = new Concrete(std::forward<Arguments>(arguments)...);
    return S_OK;
}

} // namespace platform
