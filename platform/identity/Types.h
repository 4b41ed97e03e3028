#pragma once

#include "identity/Schema.h"
#include "runtime/BaseUnknown.h"
#include "system/Strings.h"

#include <string>
#include <string_view>
#include <vector>

enum class ZAVPLMTypeId_Classification { Core = 0, Entity = 1, Relation = 2, Extension = 3 };

namespace platform {

/// An entry of the dictionary.
struct TypeInfo {
    std::string name;
    const TypeInfo* parent = nullptr;
    ZAVPLMTypeId_Classification classification = ZAVPLMTypeId_Classification::Core;
    std::vector<std::string> identifiers; ///< the attributes whose values label an object

    /// Nothing is of a null kind.
    bool IsKindOf(const TypeInfo* kind) const { return this == kind || (parent != nullptr && parent->IsKindOf(kind)); }
};

} // namespace platform

/// There is one repository, and the null name names it.
struct ZAVPLMRepositoryName {};
inline constexpr ZAVPLMRepositoryName ZAVPLMRepositoryName_Null;

/// Names a type. It names none when default-constructed or built from a name that the dictionary never had.
class ZAVPLMTypeId {
public:
    ZAVPLMTypeId() = default;
    explicit ZAVPLMTypeId(const platform::TypeInfo* type) : m_type(type) {}
    ZAVPLMTypeId(ZAVPLMTypeId_Classification classification, std::string_view name);
    /// A customisation of a type; without such a customisation, that type itself.
    ZAVPLMTypeId(std::string_view name, std::string_view coreName);

    /// S_OK when both derive from one core type, else S_FALSE.
    HRESULT HasSameCoreType(const ZAVPLMTypeId& other) const;

    const platform::TypeInfo* Info() const { return m_type; }

private:
    const platform::TypeInfo* m_type = nullptr;
};

extern const ZAVPLMTypeId ZAVPLMTypeId_CoreReference;
extern const ZAVPLMTypeId ZAVPLMTypeId_CoreInstance;
extern const ZAVPLMTypeId ZAVPLMTypeId_PLMConnection;
extern const ZAVPLMTypeId ZAVPLMTypeId_PLMPort;
extern const ZAVPLMTypeId ZAVPLMTypeId_WKMCfgConfiguration;
extern const ZAVPLMTypeId ZAVPLMTypeId_WKMCfgEffectivity;
extern const ZAVPLMTypeId ZAVPLMTypeId_WKMCfgInstanceConfiguration;

/// The type of an object as its adaptor identificator gives it.
class ZAVAdpType final : public ZAVBaseUnknown {
public:
    explicit ZAVAdpType(const platform::TypeInfo& type) : m_type(type) {}

    const platform::TypeInfo& Info() const { return m_type; }

private:
    const platform::TypeInfo& m_type;
};

/// A type as queries take it.
class ZAVPLMType final : public ZAVBaseUnknown {
public:
    explicit ZAVPLMType(const platform::TypeInfo& type) : m_type(type) {}

    static HRESULT GetPLMTypeFromAdpType(const ZAVAdpType* adaptorType, ZAVPLMType*& type);

    /// S_OK when this is the other type or a subtype of it, else S_FALSE.
    HRESULT InheritsFrom(const ZAVPLMType* other) const
    {
        return other != nullptr && m_type.IsKindOf(&other->m_type) ? S_OK : S_FALSE;
    }

    HRESULT GetModificationAttributeName(ZAVString& name) const;

    const platform::TypeInfo& Info() const { return m_type; }

private:
    const platform::TypeInfo& m_type;
};

/// A light handle on a type, for kind tests.
class ZAVPLMTypeH {
public:
    ZAVPLMTypeH(const ZAVPLMTypeId& type, ZAVPLMRepositoryName = {}) : m_type(type) {}
    explicit ZAVPLMTypeH(std::string_view name, ZAVPLMRepositoryName = {});

    /// Both give E_FAIL for a type that the dictionary lacks.
    HRESULT GetPLMTypeId(ZAVPLMTypeId& type) const;
    HRESULT GetPLMType(ZAVPLMType*& type) const;

    const platform::TypeInfo* Info() const { return m_type.Info(); }

private:
    ZAVPLMTypeId m_type;
};

class ZAVPLMID;

/// Describes the type of an object.
class ZAVPLMTypeDescriptor {
public:
    explicit ZAVPLMTypeDescriptor(const ZAVPLMID& object);
    explicit ZAVPLMTypeDescriptor(const ZAVPLMTypeId& type, ZAVPLMRepositoryName = {}) : m_type(type.Info()) {}

    /// S_OK when the object is of that kind, S_FALSE when it is not, E_INVALIDARG when it has no type.
    HRESULT IsKindOf(const ZAVPLMTypeH& kind) const
    {
        if (m_type == nullptr) {
            return E_INVALIDARG;
        }
        return m_type->IsKindOf(kind.Info()) ? S_OK : S_FALSE;
    }

    ZAVString GetTypeName() const { return m_type != nullptr ? m_type->name.c_str() : ""; }

private:
    const platform::TypeInfo* m_type;
};

/// Type lookup by name. The caller releases the type; for one that the dictionary lacks the lookups give S_FALSE and
/// null, whether or not the caller says that it can do without.
class ZAVCfgDictionaryServices {
public:
    static HRESULT GetPLMCorePLMType(std::string_view name, ZAVPLMType*& type);
    static HRESULT GetERPLMType(std::string_view name, ZAVPLMType*& type, ZAVPLMTypeId_Classification classification,
                                unsigned char isOptional);

    /// Whether the object is of the named type or of a subtype.
    static HRESULT IsPLMIDOfType(const ZAVPLMID& object, std::string_view name, unsigned char isRelation,
                                 unsigned char& isOfType);
};
