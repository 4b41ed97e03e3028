#pragma once

#include "identity/Types.h"
#include "system/Lists.h"

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

/// The 16 bytes that tell an object from every other. All zero for none.
struct PhysicalId {
    std::array<char, 16> bytes{};

    /// Nothing for a text that is not 32 hexadecimal digits.
    static std::optional<PhysicalId> FromString(std::string_view digits);
    std::string ToString() const;

    std::size_t Hash() const
    {
        std::array<std::uint64_t, 2> halves{};
        std::memcpy(halves.data(), bytes.data(), bytes.size());
        return halves[0] ^ halves[1];
    }

    friend bool operator==(const PhysicalId& left, const PhysicalId& right)
    {
        return std::memcmp(left.bytes.data(), right.bytes.data(), left.bytes.size()) == 0;
    }
};

} // namespace platform

/// The text of a physical identifier, or any other text, unchanged.
class ZAVPLMID_Any {
public:
    HRESULT FromString(const ZAVUnicodeString& text)
    {
        m_text = text;
        return S_OK;
    }

    const ZAVUnicodeString& ToString() const { return m_text; }

    friend bool operator==(const ZAVPLMID_Any&, const ZAVPLMID_Any&) = default;

private:
    ZAVUnicodeString m_text;
};

/// Identifies one object.
struct ZAVPLMID_Simple {
    platform::PhysicalId physicalId;
    const platform::TypeInfo* type = nullptr;

    friend bool operator==(const ZAVPLMID_Simple& left, const ZAVPLMID_Simple& right)
    {
        return left.physicalId == right.physicalId;
    }
};

/// An object as the knowledge services and the adaptors know it.
class ZAVIAdpPLMIdentificator final : public ZAVBaseUnknown {
public:
    explicit ZAVIAdpPLMIdentificator(const platform::TypeInfo& type) : m_type(type) {}

    HRESULT GetAdpType(ZAVAdpType*& type) const;

    const platform::TypeInfo& TypeInfo() const { return m_type; }

private:
    const platform::TypeInfo& m_type;
};

using ZAVIAdpPLMIdentificator_var = ZAVOmxSR<ZAVIAdpPLMIdentificator>;

/// Identifies an object. A complex identifier also holds the way to it, such as the instances that lead to one
/// occurrence of a part, and equals only an identifier with the same way.
class ZAVPLMID {
public:
    constexpr ZAVPLMID() = default;
    explicit ZAVPLMID(const ZAVPLMID_Simple& object) : m_target(object) {}

    /// The complex identifier of `target` as reached through `way`.
    static ZAVPLMID Through(const std::vector<ZAVPLMID>& way, const ZAVPLMID& target);

    /// The number of objects named: 0 for the null identifier, 1 for a simple one.
    int Size() const;
    bool IsNull() const { return m_target.type == nullptr; }
    const ZAVPLMID_Simple& Target() const { return m_target; }

    /// These give E_INVALIDARG for the null identifier.
    HRESULT GetType(ZAVPLMTypeId& type) const;
    static HRESULT GetAdpIdentificatorFromPLMID(const ZAVPLMID& object, ZAVIAdpPLMIdentificator*& identificator);

    HRESULT IsSimple(unsigned char& isSimple, ZAVPLMID_Simple& simpleForm) const;
    HRESULT IsComplex(unsigned char& isComplex) const;
    static HRESULT IsEqual(const ZAVPLMID& left, const ZAVPLMID& right, unsigned char& isEqual);

    ZAVPLMID_Any GetPhysicalId() const;
    /// The type and the physical identifier of each object named, for people to read.
    ZAVUnicodeString ToString() const;
    HRESULT GetUnicodeDump(ZAVUnicodeString& dump) const;

    /// The way counts too, so that the occurrences of one object do not collide.
    std::size_t Hash() const { return m_target.physicalId.Hash() ^ (m_way ? HashOfWay() : 0); }
    unsigned ComputeHashKey() const { return static_cast<unsigned>(Hash()); }
    /// A total order: -1, 0 or 1.
    static int Compare(const ZAVPLMID& left, const ZAVPLMID& right);

    friend bool operator==(const ZAVPLMID& left, const ZAVPLMID& right)
    {
        return left.m_target == right.m_target && (left.m_way == right.m_way || Compare(left, right) == 0);
    }

private:
    std::size_t HashOfWay() const;

    ZAVPLMID_Simple m_target;
    std::shared_ptr<const std::vector<ZAVPLMID_Simple>> m_way;
};

extern const ZAVPLMID ZAVPLMID_Null;

using ZAVListValZAVPLMID = ZAVListVal<ZAVPLMID>;

/// Tells whether an identifier can be exchanged with other programs.
class ZAVPLMIdentifier {
public:
    /// E_INVALIDARG for the null identifier.
    HRESULT ImportFromPLMID(const ZAVPLMID& identifier);
};

template <>
struct std::hash<platform::PhysicalId> {
    std::size_t operator()(const platform::PhysicalId& id) const noexcept { return id.Hash(); }
};

template <>
struct std::hash<ZAVPLMID> {
    std::size_t operator()(const ZAVPLMID& id) const noexcept { return id.Hash(); }
};

template <>
struct std::hash<ZAVPLMID_Any> {
    std::size_t operator()(const ZAVPLMID_Any& id) const { return std::hash<ZAVUnicodeString>()(id.ToString()); }
};
