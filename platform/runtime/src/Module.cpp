#include "runtime/Module.h"

#include "system/src/Checkpoint.h"

#include <mutex>
#include <vector>

namespace {

/// The table whose entries this thread is running.
constinit thread_local const ZAVOMModuleInfo* t_loading = nullptr;

/// One kind of registered item, each remembered with the module that it came from.
template <class Key, class Value>
class Section {
public:
    bool Add(const Key& key, Value value)
    {
        const std::scoped_lock lock(m_mutex);
        if (Lookup(key) != nullptr) {
            return false;
        }
        m_items.push_back({key, value, t_loading});
        return true;
    }

    Value Find(const Key& key)
    {
        const std::scoped_lock lock(m_mutex);
        return Lookup(key);
    }

    void Withdraw(const ZAVOMModuleInfo* module)
    {
        const std::scoped_lock lock(m_mutex);
        std::erase_if(m_items, [&](const Item& item) { return item.module == module; });
    }

private:
    struct Item {
        Key key;
        Value value;
        const ZAVOMModuleInfo* module;
    };

    Value Lookup(const Key& key) const
    {
        for (const Item& item : m_items) {
            if (item.key == key) {
                return item.value;
            }
        }
        return nullptr;
    }

    std::mutex m_mutex;
    std::vector<Item> m_items;
};

Section<std::pair<const ZAVMetaClass*, GUID>, ZAVFillDictionary::TieCreation> s_ties;
Section<GUID, const ZAVMetaClass*> s_interfaces;
Section<std::string, ZAVFillDictionary::Creation> s_creations;

} // namespace

ZAVOMModuleInfo::~ZAVOMModuleInfo()
{
    s_ties.Withdraw(this);
    s_interfaces.Withdraw(this);
    s_creations.Withdraw(this);
}

ZAVOMModule::ZAVOMModule(const ZAVOMModuleInfo& info) : m_info(info)
{
    t_loading = &info;
    for (const ZAVOMRegistration* entry = info.start + 1; entry < info.end; ++entry) {
        (*entry)();
    }
    t_loading = nullptr;
}

bool ZAVFillDictionary::Register(const ZAVMetaClass* implementation, const ZAVMetaClass* interface,
                                 TieCreation createTie)
{
    return s_ties.Add({implementation, interface->Describe().interface}, createTie);
}

bool ZAVFillDictionary::Register(const GUID& identifier, const ZAVMetaClass* interface)
{
    return s_interfaces.Add(identifier, interface);
}

bool ZAVFillDictionary::RegisterFunctionCreation(const char* className, Creation create)
{
    return s_creations.Add(className, create);
}

HRESULT ZAVOMDictionary::Create(const char* className, ZAVBaseUnknown*& object)
{
    if (const auto fault = platform::Checkpoint(object, "Create", className)) {
        return *fault;
    }
    if (const auto create = s_creations.Find(className)) {
        object = create();
    }
    return object != nullptr ? S_OK : E_FAIL;
}

const ZAVMetaClass* ZAVOMDictionary::FindInterface(const GUID& identifier)
{
    return s_interfaces.Find(identifier);
}

ZAVFillDictionary::TieCreation ZAVOMDictionary::FindTie(const ZAVMetaClass* implementation, const GUID& interface)
{
    return s_ties.Find({implementation, interface});
}
