#include "runtime/host/LeakWatch.h"

namespace {

std::mutex s_registryMutex;
std::map<ZAVOmxMlkTracker*, const ZAVMetaClass*> s_trackers;
std::map<std::string, platform::LeakWatch*> s_watches;

} // namespace

void ZAVOmxMlkTracker::Register(ZAVOmxMlkTracker& tracker, const ZAVMetaClass* trackedClass)
{
    const std::scoped_lock lock(s_registryMutex);
    s_trackers[&tracker] = trackedClass;
    platform::LeakWatch::ConnectTrackers();
}

ZAVOmxMlkTracker::~ZAVOmxMlkTracker()
{
    const std::scoped_lock lock(s_registryMutex);
    s_trackers.erase(this);
}

namespace platform {

LeakWatch::LeakWatch(std::string className) : m_className(std::move(className))
{
    const std::scoped_lock lock(s_registryMutex);
    s_watches[m_className] = this;
    ConnectTrackers();
}

LeakWatch::~LeakWatch()
{
    const std::scoped_lock lock(s_registryMutex);
    s_watches.erase(m_className);
    ConnectTrackers();
}

void LeakWatch::ConnectTrackers()
{
    for (const auto& [tracker, trackedClass] : s_trackers) {
        const auto found = s_watches.find(trackedClass->Describe().name);
        LeakWatch* watch = found != s_watches.end() ? found->second : nullptr;
        tracker->lifecycleObserver = watch;
        tracker->referenceObserver = watch;
    }
}

std::map<unsigned, unsigned long> LeakWatch::Survivors() const
{
    const std::scoped_lock lock(m_mutex);
    std::map<unsigned, unsigned long> survivors;
    for (const auto& [object, life] : m_lives) {
        survivors[life.number] = life.references;
    }
    return survivors;
}

void LeakWatch::Created(const ZAVBaseUnknown& object, unsigned number)
{
    const std::scoped_lock lock(m_mutex);
    m_lives[&object] = {number, 1};
}

void LeakWatch::Destroyed(const ZAVBaseUnknown& object)
{
    const std::scoped_lock lock(m_mutex);
    m_lives.erase(&object);
}

void LeakWatch::Taking(const ZAVBaseUnknown& object, unsigned long references)
{
    Note(object, references + 1);
}

void LeakWatch::Dropping(const ZAVBaseUnknown& object, unsigned long references)
{
    Note(object, references - 1);
}

void LeakWatch::Note(const ZAVBaseUnknown& object, unsigned long references)
{
    const std::scoped_lock lock(m_mutex);
    if (const auto life = m_lives.find(&object); life != m_lives.end()) {
        life->second.references = references;
    }
}

} // namespace platform
