#include "runtime/BaseUnknown.h"

#include "runtime/Module.h"
#include "system/src/Checkpoint.h"

ZAVMetaClass* ZAVBaseUnknown::MetaObject()
{
    static ZAVMetaClass* const metaClass = ZAVMetaClass::Intern({.name = "ZAVBaseUnknown"});
    return metaClass;
}

ZAVBaseUnknown::~ZAVBaseUnknown() = default;

HRESULT ZAVBaseUnknown::QueryInterface(const GUID& interface, void** result)
{
    if (result == nullptr) {
        return E_INVALIDARG;
    }
    if (const auto fault = platform::Checkpoint(*result, "QueryInterface")) {
        return *fault;
    }
    if (const auto createTie = ZAVOMDictionary::FindTie(GetMetaObject(), interface)) {
        *result = createTie(this, nullptr);
    }
    return *result != nullptr ? S_OK : E_NOINTERFACE;
}

unsigned long ZAVBaseUnknown::AddRef() const
{
    return m_references.fetch_add(1, std::memory_order_relaxed) + 1;
}

unsigned long ZAVBaseUnknown::Release() const
{
    const unsigned long left = m_references.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) {
        delete this;
    }
    return left;
}

ZAVMetaClass* ZAVBaseUnknown::GetMetaObject() const
{
    return MetaObject();
}

const char* ZAVBaseUnknown::IsA() const
{
    return GetMetaObject()->IsA();
}

bool ZAVBaseUnknown::IsAKindOf(const char* className) const
{
    return className != nullptr && GetMetaObject()->IsAKindOf(className);
}
