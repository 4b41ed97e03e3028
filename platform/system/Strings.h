#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

/// What the narrow and the wide string share. Both hold UTF-8.
class Text {
public:
    Text() = default;

    const char* ConvertToChar() const { return m_text.c_str(); }
    std::string_view View() const { return m_text; }
    operator std::string_view() const { return m_text; }
    bool IsEmpty() const { return m_text.empty(); }

    friend bool operator==(const Text&, const Text&) = default;
    friend std::strong_ordering operator<=>(const Text& left, const Text& right)
    {
        return left.m_text <=> right.m_text;
    }
    friend bool operator==(const Text& text, std::string_view other) { return text.m_text == other; }

protected:
    explicit Text(std::string text) : m_text(std::move(text)) {}

    std::string m_text;
};

} // namespace platform

/// The string of type, relation and attribute names.
class ZAVString : public platform::Text {
public:
    ZAVString() = default;
    ZAVString(const char* text) : Text(text != nullptr ? text : "") {}
};

/// The string of attribute values.
class ZAVUnicodeString : public platform::Text {
public:
    /// What Compare gives for equal strings.
    static constexpr int kEqual = 2;

    ZAVUnicodeString() = default;
    ZAVUnicodeString(const char* text) : Text(text != nullptr ? text : "") {}
    ZAVUnicodeString(std::string text) : Text(std::move(text)) {}
    explicit ZAVUnicodeString(std::string_view text) : Text(std::string(text)) {}

    ZAVUnicodeString& Append(std::string_view text)
    {
        m_text += text;
        return *this;
    }

    int GetLengthInByte() const { return static_cast<int>(m_text.size()); }
    int Compare(std::string_view other) const { return m_text == other ? kEqual : 0; }

    /// Reads the decimal number that the text starts with, and gives the count of numbers read: 1, or 0 when there
    /// is none or it does not fit.
    int ConvertToNum(int& number) const;
    int ConvertToNum(unsigned& number) const;
};

/// An owned string of bytes. They lie in storage of their exact length, with nothing after them: a reader that runs
/// past their end leaves the allocation, where a checked build sees it.
class ZAVBinary {
public:
    ZAVBinary() = default;
    explicit ZAVBinary(const std::string& bytes) : m_bytes(bytes.begin(), bytes.end()) {}

    bool IsEmpty() const { return m_bytes.empty(); }
    std::string_view Bytes() const { return {m_bytes.data(), m_bytes.size()}; }
    /// Leaves the binary empty.
    std::string TakeBytes()
    {
        std::string bytes(Bytes());
        m_bytes = {};
        return bytes;
    }

    friend bool operator==(const ZAVBinary&, const ZAVBinary&) = default;

private:
    std::vector<char> m_bytes;
};

template <>
struct std::hash<ZAVUnicodeString> : std::hash<std::string_view> {};
