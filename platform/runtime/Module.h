#pragma once

#include "runtime/MetaClass.h"

class ZAVOMModule;

/// An entry of a module's registration table: registers one item and returns the module.
using ZAVOMRegistration = ZAVOMModule* (*)();

/// The bounds of a module's registration table, its two null entries. What the table registered points into the
/// module, so it leaves the dictionary when this object is destroyed, at unload.
struct ZAVOMModuleInfo {
    ZAVOMModuleInfo(const ZAVOMRegistration* tableStart, const ZAVOMRegistration* tableEnd)
        : start(tableStart), end(tableEnd)
    {}
    ZAVOMModuleInfo(const ZAVOMModuleInfo&) = delete;
    ZAVOMModuleInfo& operator=(const ZAVOMModuleInfo&) = delete;
    ~ZAVOMModuleInfo();

    const ZAVOMRegistration* start;
    const ZAVOMRegistration* end;
};

/// A loaded module. Constructing it runs the entries of its table; it needs no destruction.
class ZAVOMModule {
public:
    explicit ZAVOMModule(const ZAVOMModuleInfo& info);

    const ZAVOMModuleInfo& Info() const { return m_info; }

private:
    const ZAVOMModuleInfo& m_info;
};

/// Fills the runtime's dictionary. Each operation gives false, and changes nothing, for an item that it holds.
class ZAVFillDictionary {
public:
    using TieCreation = IUnknown* (*)(ZAVBaseUnknown* implementation, ZAVBaseUnknown* outer);
    using Creation = ZAVBaseUnknown* (*)();

    /// Objects of the implementation show the interface through the ties that `createTie` makes.
    static bool Register(const ZAVMetaClass* implementation, const ZAVMetaClass* interface, TieCreation createTie);
    static bool Register(const GUID& identifier, const ZAVMetaClass* interface);
    static bool RegisterFunctionCreation(const char* className, Creation create);
};

/// Reads the runtime's dictionary, from any thread.
class ZAVOMDictionary {
public:
    /// A new object of the class with one reference, the caller's; E_FAIL when no loaded module registered the name.
    static HRESULT Create(const char* className, ZAVBaseUnknown*& object);

    /// Null for an identifier that no loaded module registered.
    static const ZAVMetaClass* FindInterface(const GUID& identifier);

    /// Null when the implementation does not show the interface.
    static ZAVFillDictionary::TieCreation FindTie(const ZAVMetaClass* implementation, const GUID& interface);
};
