#include "system/Hex.h"

#include <charconv>

namespace platform {

std::string ToHex(std::string_view bytes)
{
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string digits;
    digits.reserve(2 * bytes.size());
    for (const unsigned char byte : bytes) {
        digits += kDigits[byte / 16];
        digits += kDigits[byte % 16];
    }
    return digits;
}

std::optional<std::string> FromHex(std::string_view digits)
{
    if (digits.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string bytes(digits.size() / 2, '\0');
    const char* pair = digits.data();
    for (char& byte : bytes) {
        unsigned char value = 0;
        if (std::from_chars(pair, pair + 2, value, 16).ptr != pair + 2) {
            return std::nullopt;
        }
        byte = static_cast<char>(value);
        pair += 2;
    }
    return bytes;
}

} // namespace platform
