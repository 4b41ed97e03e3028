#pragma once

#include "core/Values.h"

#include <memory>

class PLMCfgInObject;

/// Describes one class derived from PLMCfgInObject. The core keeps no list of descriptors, so one that a module makes
/// ends with that module.
class PLMCfgInObjectTypeClass {
public:
    /// The name and the parent must outlive the descriptor.
    PLMCfgInObjectTypeClass(const char* name, const PLMCfgInObjectTypeClass* parent) : m_name(name), m_parent(parent) {}

    const char* getName() const { return m_name; }

    /// The object if it is of this class or of one derived from it, else null. platform::Cast is the typed form.
    const PLMCfgInObject* cast(const PLMCfgInObject* object) const;

private:
    const char* m_name;
    const PLMCfgInObjectTypeClass* m_parent;
};

/// Keeps a descriptor, as a static of its source file, until unload.
using PLMCfgInObjectTypeOwner = std::unique_ptr<const PLMCfgInObjectTypeClass>;

/// The base of the core's polymorphic objects.
class PLMCfgInObject : private platform::LiveObject {
public:
    virtual ~PLMCfgInObject();

    static const PLMCfgInObjectTypeClass* sType();
    virtual const PLMCfgInObjectTypeClass* dType() const;

    /// For people to read; the name of the class unless overridden.
    virtual PLMCfgInString toString() const;

protected:
    PLMCfgInObject() = default;
    PLMCfgInObject(const PLMCfgInObject&) = default;
    PLMCfgInObject& operator=(const PLMCfgInObject&) = default;
};

/// Declares the descriptor of a class, in its public section.
#define PLMCFG_DECLARE_TYPE                                                                                            \
    static const PLMCfgInObjectTypeClass* sType();                                                                     \
    const PLMCfgInObjectTypeClass* dType() const override

/// Defines it, in one source file. The descriptor is made at first use, from any thread, and lasts until unload.
#define PLMCFG_DEFINE_TYPE(Class, Parent)                                                                              \
    const PLMCfgInObjectTypeClass* Class::sType()                                                                      \
    {                                                                                                                  \
        static const PLMCfgInObjectTypeClass type(#Class, Parent::sType());                                            \
        return &type;                                                                                                  \
    }                                                                                                                  \
    const PLMCfgInObjectTypeClass* Class::dType() const                                                                \
    {                                                                                                                  \
        return sType();                                                                                                \
    }

/// An object that a PLMCfgInSetVal can hold.
class PLMCfgInObjectVal : public PLMCfgInObject {
public:
    PLMCFG_DECLARE_TYPE;

    virtual unsigned hash() const = 0;
    /// `other` is of the same class.
    virtual unsigned char equals(const PLMCfgInObjectVal& other) const = 0;
    /// A copy built in the buffer or, when that is null, on the heap for the caller to delete.
    virtual PLMCfgInObjectVal& clone(char* buffer) const = 0;
};

namespace platform {

/// The object as a T; null when it is null or no T.
template <class T>
const T* Cast(const PLMCfgInObject* object)
{
    return static_cast<const T*>(T::sType()->cast(object));
}

template <class T>
T* Cast(PLMCfgInObject* object)
{
    return const_cast<T*>(Cast<T>(static_cast<const PLMCfgInObject*>(object)));
}

} // namespace platform
