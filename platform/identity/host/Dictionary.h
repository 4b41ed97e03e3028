#pragma once

#include "identity/Types.h"
#include "system/HashMap.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// The types of the process, at first those of the schema. A type is never destroyed, so identifiers and handles stay
/// valid. Change the dictionary only while no other thread calls the platform.
class Dictionary {
public:
    static Dictionary& Get();

    /// Adds a subtype, with identifying attributes of its own or else its parent's. Doing so twice is harmless; an
    /// unknown parent or a second, different definition throws std::invalid_argument.
    void Define(std::string_view name, std::string_view parentName, std::vector<std::string> identifiers = {});

    /// Makes lookups answer as on a platform that lacks the type, until OfferAll.
    void LeaveOut(std::string_view name) { m_leftOut.Insert(&At(name)); }
    void OfferAll() { m_leftOut.RemoveAll(); }
    bool Offers(const TypeInfo* type) const { return type != nullptr && !m_leftOut.Contains(type); }

    /// For an unknown name Find gives null and At throws std::invalid_argument.
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo& At(std::string_view name) const;

private:
    Dictionary();
    void Add(TypeInfo type);

    std::deque<TypeInfo> m_types;
    HashMap<std::string_view, const TypeInfo*> m_byName;
    HashSet<const TypeInfo*> m_leftOut;
};

} // namespace platform
