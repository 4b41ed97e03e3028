#pragma once

#include "runtime/MetaClass.h"

/// Shows one interface of an implementation, which it keeps alive. `Self` derives from it, forwards the interface's
/// operations to Target() and defines the static MetaObject().
template <class Self, class Interface, class Implementation>
class ZAVTie : public Interface {
public:
    explicit ZAVTie(ZAVBaseUnknown* implementation) : m_target(ZAVOmxSR<ZAVBaseUnknown>::Share(implementation)) {}

    HRESULT QueryInterface(const GUID& interface, void** result) override
    {
        return m_target->QueryInterface(interface, result);
    }

    ZAVMetaClass* GetMetaObject() const override { return Self::MetaObject(); }

protected:
    Implementation& Target() const { return static_cast<Implementation&>(*m_target); }

private:
    ZAVOmxSR<ZAVBaseUnknown> m_target;
};
