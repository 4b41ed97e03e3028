#include "runtime/MetaClass.h"

#include <deque>
#include <mutex>

namespace {

std::mutex s_mutex;
std::deque<ZAVMetaClass> s_metaClasses;

} // namespace

ZAVMetaClass* ZAVMetaClass::Intern(Description description)
{
    const std::scoped_lock lock(s_mutex);
    for (ZAVMetaClass& known : s_metaClasses) {
        if (known.m_description == description) {
            return &known;
        }
    }
    return &s_metaClasses.emplace_back(ZAVMetaClass(std::move(description)));
}

ZAVMetaClass* ZAVMetaClass::OfImplementation(const char* name, const char* framework)
{
    return Intern({name, Kind::Implementation, ZAVBaseUnknown::MetaObject(), framework});
}

ZAVMetaClass* ZAVMetaClass::OfInterface(const GUID& interface, const char* name, const char* framework)
{
    return Intern({name, Kind::Interface, ZAVBaseUnknown::MetaObject(), framework, interface});
}

ZAVMetaClass* ZAVMetaClass::OfTie(const ZAVMetaClass* interface, const ZAVMetaClass* implementation)
{
    return Intern({interface->IsA(), Kind::Tie, interface, implementation->m_description.framework,
                   interface->m_description.interface, implementation});
}

bool ZAVMetaClass::IsAKindOf(std::string_view className) const
{
    for (const ZAVMetaClass* kind = this; kind != nullptr; kind = kind->m_description.base) {
        if (kind->m_description.name == className) {
            return true;
        }
    }
    return false;
}
