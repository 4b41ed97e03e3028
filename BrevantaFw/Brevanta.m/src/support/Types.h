#pragma once

#include "query/Knowledge.h"
#include "query/Services.h"
#include "support/Operation.h"
#include "support/Wording.h"

namespace support {

/// Null only where a service can do without the type.
using Type = ZAVOmxSR<ZAVPLMType>;

/// What a lookup tells the dictionary about a type, and what it makes of a missing one.
enum class Need {
    Required, ///< asked for as required; a missing type fails the operation
    Expected, ///< asked for as required; a missing type is accepted
    Optional, ///< asked for as optional; a missing type is accepted
    Insisted, ///< asked for as optional; a missing type fails the operation all the same
};

/// A lookup in the dictionary of entities, relations and extensions, fit to be a row of a table. A message that is
/// left out is the wording's.
struct TypeRequest {
    const char* name;
    ZAVPLMTypeId_Classification classification;
    Need need = Need::Required;
    const char* failed = nullptr;
    const char* null = nullptr;
};

inline constexpr auto AnEntity = ZAVPLMTypeId_Classification::Entity;
inline constexpr auto ARelation = ZAVPLMTypeId_Classification::Relation;
inline constexpr auto AnExtension = ZAVPLMTypeId_Classification::Extension;

/// Looks up the types of one operation. A failing lookup, or a missing type that is needed, fails the operation.
class Types {
public:
    Types(const Operation& op, const Wording& wording) : m_op(op), m_wording(wording) {}

    /// The metadata service, obtained on first use.
    const ZAVIPLMCompMetaDataService& Metadata(Here here = {});

    Type ById(const ZAVPLMTypeId& id, Message null = {});
    Type Core(const char* name, Message null = {}, const char* failed = nullptr) const;
    Type Entity(const char* name, Message null = {}, const char* failed = nullptr) const;
    Type Relation(const char* name, Message null = {}, const char* failed = nullptr) const;
    Type Get(const TypeRequest& request, Here here = {}) const;

    /// The type of an object, as its adaptor gives it.
    Type Of(const ZAVPLMID& object, Here here = {}) const;
    /// The type id of an object.
    ZAVPLMTypeId IdOf(const ZAVPLMID& object, Message failed = {}) const;

    // The knowledge dictionary.
    ZAVIType_var Knowledge(const char* name, Message null = {}) const;
    ZAVIAdpPLMIdentificator_var Identificator(const ZAVPLMID& object, Here here = {}) const;
    bool Supports(const ZAVIAdpPLMIdentificator_var& object, const ZAVIType_var& type, Here here = {}) const;

private:
    const Operation& m_op;
    const Wording& m_wording;
    ZAVOmxSR<ZAVIPLMCompMetaDataService> m_metadata;
};

/// Whether an object, or a type, is of a kind or of a subtype of it.
template <class Subject>
bool IsKindOf(const Subject& subject, const ZAVPLMTypeH& kind)
{
    return ZAVPLMTypeDescriptor(subject).IsKindOf(kind) == S_OK;
}

/// The same for types that were looked up. Nothing is of a null kind.
inline bool Inherits(const ZAVPLMType& type, const Type& kind)
{
    return type.InheritsFrom(kind.get()) == S_OK;
}

/// The same question put to the dictionary by name, which can fail.
bool IsOfType(const Operation& op, const ZAVPLMID& object, const char* name, ZAVPLMTypeId_Classification classification,
              const Message& failed);

} // namespace support
