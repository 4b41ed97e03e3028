#include "system/src/Checkpoint.h"

#include <algorithm>

namespace platform {

constinit std::atomic<CallProbe*> g_callProbe = nullptr;

CallProbe::CallProbe()
{
    g_callProbe = this;
}

CallProbe::CallProbe(std::size_t victim, Fault fault) : m_victim(victim), m_fault(fault)
{
    g_callProbe = this;
}

CallProbe::~CallProbe()
{
    g_callProbe = nullptr;
}

int CallProbe::Count(std::string_view name) const
{
    const auto isNamed = [&](const Call& call) { return call.name == name; };
    return static_cast<int>(std::count_if(m_calls.begin(), m_calls.end(), isNamed));
}

std::optional<HRESULT> CallProbe::Pass(std::string_view name, std::string_view subject, bool givesPointer)
{
    const bool isVictim = m_victim == m_calls.size();
    m_calls.push_back({std::string(name), std::string(subject), givesPointer});
    if (isVictim && m_fault == Fault::Failure) {
        return kInjectedFailure;
    }
    if (isVictim && givesPointer) {
        return S_OK;
    }
    return std::nullopt;
}

} // namespace platform
