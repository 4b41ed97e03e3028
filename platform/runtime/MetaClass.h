#pragma once

#include "runtime/BaseUnknown.h"

#include <string>
#include <string_view>

/// What the runtime knows of a class. It keeps one for each name and kind until the process ends, so a metaclass
/// outlives the module that described it. Any thread may ask for one.
class ZAVMetaClass {
public:
    enum class Kind { Implementation = 1, Tie = 6, Interface = 8 };

    struct Description {
        std::string name;
        Kind kind = Kind::Implementation;
        const ZAVMetaClass* base = nullptr;
        std::string framework;
        GUID interface {};                            ///< of an interface or a tie
        const ZAVMetaClass* implementation = nullptr; ///< of a tie

        friend bool operator==(const Description&, const Description&) = default;
    };

    static ZAVMetaClass* OfImplementation(const char* name, const char* framework);
    static ZAVMetaClass* OfInterface(const GUID& interface, const char* name, const char* framework);
    /// A tie bears the name of its interface.
    static ZAVMetaClass* OfTie(const ZAVMetaClass* interface, const ZAVMetaClass* implementation);

    const Description& Describe() const { return m_description; }
    const char* IsA() const { return m_description.name.c_str(); }
    bool IsAKindOf(std::string_view className) const;

private:
    friend class ZAVBaseUnknown;

    explicit ZAVMetaClass(Description description) : m_description(std::move(description)) {}
    static ZAVMetaClass* Intern(Description description);

    Description m_description;
};
