#pragma once

#include "system/host/CallProbe.h"

#include <atomic>

namespace platform {

extern std::atomic<CallProbe*> g_callProbe;

/// The first statement of every call that can fail:
///
///     if (const auto fault = Checkpoint("SetLevel")) {
///         return *fault;
///     }
inline std::optional<HRESULT> Checkpoint(std::string_view call, std::string_view subject = {})
{
    CallProbe* probe = g_callProbe.load(std::memory_order_relaxed);
    return probe == nullptr ? std::nullopt : probe->Pass(call, subject, false);
}

/// The same for a call that hands out a pointer, which starts as null.
template <class T>
std::optional<HRESULT> Checkpoint(T*& result, std::string_view call, std::string_view subject = {})
{
    result = nullptr;
    CallProbe* probe = g_callProbe.load(std::memory_order_relaxed);
    return probe == nullptr ? std::nullopt : probe->Pass(call, subject, true);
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
