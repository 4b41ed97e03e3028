#pragma once

#include "system/Status.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// The status of a call that a probe made fail. No call gives it otherwise.
inline constexpr auto kInjectedFailure = static_cast<HRESULT>(0x8000FA17);

enum class Fault {
    Failure,    ///< the call does nothing and gives kInjectedFailure
    NullResult, ///< the call gives S_OK and a null pointer
};

/// Watches the platform calls made while it lives, and can spoil one of them. For tests: one probe at a time, while a
/// single thread calls the platform.
class CallProbe {
public:
    struct Call {
        std::string name;
        std::string subject; ///< the type or attribute that it asks for, if any
        bool givesPointer = false;
    };

    CallProbe();
    /// Spoils the call with this index, counted from 0.
    CallProbe(std::size_t victim, Fault fault);
    CallProbe(const CallProbe&) = delete;
    CallProbe& operator=(const CallProbe&) = delete;
    ~CallProbe();

    const std::vector<Call>& Calls() const { return m_calls; }
    int Count(std::string_view name) const;

    /// Notes a call, and gives the status that it must return at once if it is the victim.
    std::optional<HRESULT> Pass(std::string_view name, std::string_view subject, bool givesPointer);

private:
    std::vector<Call> m_calls;
    std::optional<std::size_t> m_victim;
    Fault m_fault = Fault::Failure;
};

} // namespace platform
