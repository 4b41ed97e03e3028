#pragma once

#include "runtime/LeakTracker.h"

#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

namespace platform {

/// Follows the objects of one tracked class that are created while it lives. One watch of a class at a time; start and
/// end it while no other thread uses the class.
class LeakWatch final : private ZAVOmxMlkTracker::LifecycleObserver, private ZAVOmxMlkTracker::ReferenceObserver {
public:
    explicit LeakWatch(std::string className);
    LeakWatch(const LeakWatch&) = delete;
    LeakWatch& operator=(const LeakWatch&) = delete;
    ~LeakWatch();

    /// The reference count of each of them that is still alive, by its creation number.
    std::map<unsigned, unsigned long> Survivors() const;

private:
    friend struct ::ZAVOmxMlkTracker;

    struct Life {
        unsigned number;
        unsigned long references;
    };

    void Created(const ZAVBaseUnknown& object, unsigned number) override;
    void Destroyed(const ZAVBaseUnknown& object) override;
    void Taking(const ZAVBaseUnknown& object, unsigned long references) override;
    void Dropping(const ZAVBaseUnknown& object, unsigned long references) override;
    void Note(const ZAVBaseUnknown& object, unsigned long references);

    /// Gives each registered tracker the watch of its class, or none. The caller holds the registry's lock.
    static void ConnectTrackers();

    std::string m_className;
    mutable std::mutex m_mutex;
    std::unordered_map<const ZAVBaseUnknown*, Life> m_lives;
};

} // namespace platform
