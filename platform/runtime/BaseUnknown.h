#pragma once

#include "system/LiveObject.h"
#include "system/Status.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <utility>

/// The identifier of an interface.
struct GUID {
    std::uint32_t first;
    std::uint16_t second;
    std::uint16_t third;
    std::array<std::uint8_t, 8> rest;

    friend bool operator==(const GUID&, const GUID&) = default;
};

class ZAVMetaClass;

/// The base of every reference-counted object. An object starts with one reference, its creator's, and references
/// may be taken and dropped on any thread.
class ZAVBaseUnknown : private platform::LiveObject {
public:
    static ZAVMetaClass* MetaObject();

    ZAVBaseUnknown(const ZAVBaseUnknown&) = delete;
    ZAVBaseUnknown& operator=(const ZAVBaseUnknown&) = delete;

    /// Gives the interface with a reference for the caller, through the tie that the dictionary holds for this
    /// object's class; E_NOINTERFACE and null when it holds none.
    virtual HRESULT QueryInterface(const GUID& interface, void** result);

    /// Both give the new count. The last Release deletes the object.
    virtual unsigned long AddRef() const;
    virtual unsigned long Release() const;

    virtual ZAVMetaClass* GetMetaObject() const;
    const char* IsA() const;
    bool IsAKindOf(const char* className) const;

protected:
    ZAVBaseUnknown() = default;
    virtual ~ZAVBaseUnknown();

    unsigned long ReferenceCount() const { return m_references; }

private:
    mutable std::atomic<unsigned long> m_references = 1;
};

using IUnknown = ZAVBaseUnknown;

/// Holds one reference to an object.
template <class T>
class ZAVOmxSR {
public:
    using element_type = T;

    ZAVOmxSR() = default;

    /// Takes over a reference that the caller has.
    explicit ZAVOmxSR(T* object) : m_object(object) {}

    /// Takes a reference of its own.
    static ZAVOmxSR Share(T* object)
    {
        if (object != nullptr) {
            object->AddRef();
        }
        return ZAVOmxSR(object);
    }

    ZAVOmxSR(const ZAVOmxSR& other) : ZAVOmxSR(Share(other.m_object)) {}
    ZAVOmxSR(ZAVOmxSR&& other) noexcept : m_object(other.Detach()) {}

    ZAVOmxSR& operator=(ZAVOmxSR other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    ~ZAVOmxSR()
    {
        if (m_object != nullptr) {
            m_object->Release();
        }
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    /// Passes the reference on to the caller.
    [[nodiscard]] T* Detach() { return std::exchange(m_object, nullptr); }

private:
    T* m_object = nullptr;
};

/// QueryInterface without the cast at the caller.
template <class Interface>
HRESULT QueryInterface(ZAVBaseUnknown& object, const GUID& interface, Interface*& result)
{
    void* found = nullptr;
    const HRESULT status = object.QueryInterface(interface, &found);
    result = static_cast<Interface*>(static_cast<ZAVBaseUnknown*>(found));
    return status;
}
