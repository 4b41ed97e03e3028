#pragma once

#include "identity/Identifiers.h"
#include "system/LiveObject.h"
#include "system/Strings.h"

#include <string_view>
#include <vector>

/// The core's string. It holds UTF-8.
class PLMCfgInString : public platform::Text {
public:
    PLMCfgInString() = default;
    PLMCfgInString(const char* text) : Text(text != nullptr ? text : "") {}
    PLMCfgInString(std::string text) : Text(std::move(text)) {}
    explicit PLMCfgInString(std::string_view text) : Text(std::string(text)) {}

    bool IsEqual(std::string_view other) const { return m_text == other; }
};

/// The key by which the core knows an object: the 16 bytes of its physical identifier.
class PLMCfgInGuid {
public:
    using Bytes = decltype(platform::PhysicalId::bytes);

    /// The null key, which no object has.
    PLMCfgInGuid() = default;
    PLMCfgInGuid(const Bytes& bytes) : m_id{bytes} {}

    bool IsValuated() const { return *this != PLMCfgInGuid(); }
    const Bytes& getArray() const { return m_id.bytes; }
    /// The same digits as the object's physical-identifier attribute.
    PLMCfgInString toString() const { return m_id.ToString(); }
    std::size_t Hash() const { return m_id.Hash(); }

    friend bool operator==(const PLMCfgInGuid&, const PLMCfgInGuid&) = default;
    friend std::strong_ordering operator<=>(const PLMCfgInGuid& left, const PLMCfgInGuid& right)
    {
        return std::memcmp(left.getArray().data(), right.getArray().data(), sizeof(Bytes)) <=> 0;
    }

private:
    platform::PhysicalId m_id;
};

using PLMCfgInIntHolder = unsigned;

/// Compiled bytes that the core is to read, in storage of their exact length as in ZAVBinary.
class PLMCfgBioBuffer : private platform::LiveObject {
public:
    explicit PLMCfgBioBuffer(std::string_view bytes) : m_bytes(bytes.begin(), bytes.end()) {}

    int GetLength() const { return static_cast<int>(m_bytes.size()); }
    std::string_view Bytes() const { return {m_bytes.data(), m_bytes.size()}; }

private:
    std::vector<char> m_bytes;
};

/// Compiled bytes that the core writes.
class PLMCfgBioBufferOut {
public:
    void Append(std::string_view bytes) { m_bytes += bytes; }

    int GetLength() const { return static_cast<int>(m_bytes.size()); }
    std::string_view Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

template <>
struct std::hash<PLMCfgInString> : std::hash<std::string_view> {};

template <>
struct std::hash<PLMCfgInGuid> {
    std::size_t operator()(const PLMCfgInGuid& key) const noexcept { return key.Hash(); }
};
