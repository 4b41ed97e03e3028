#pragma once

#include "runtime/MetaClass.h"

#include <atomic>

/// The record through which a class lets its objects be watched for leaks. The class keeps it as a static, registers
/// it when it creates its first object, and tells the observers that are set what happens to each object.
struct ZAVOmxMlkTracker {
    class LifecycleObserver {
    public:
        /// `number` is the creation count that the object brought about.
        virtual void Created(const ZAVBaseUnknown& object, unsigned number) = 0;
        virtual void Destroyed(const ZAVBaseUnknown& object) = 0;

    protected:
        ~LifecycleObserver() = default;
    };

    /// Each is told the object's reference count before the change.
    class ReferenceObserver {
    public:
        virtual void Taking(const ZAVBaseUnknown& object, unsigned long references) = 0;
        virtual void Dropping(const ZAVBaseUnknown& object, unsigned long references) = 0;

    protected:
        ~ReferenceObserver() = default;
    };

    /// From now on the platform sets the observers while a host watches the class.
    static void Register(ZAVOmxMlkTracker& tracker, const ZAVMetaClass* trackedClass);

    /// The platform forgets the record, so a module that holds one can be unloaded.
    ~ZAVOmxMlkTracker();

    std::atomic<unsigned> creationCount = 0;
    std::atomic<LifecycleObserver*> lifecycleObserver = nullptr;
    std::atomic<ReferenceObserver*> referenceObserver = nullptr;
};
