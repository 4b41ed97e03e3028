// Legible, which makes text fit for XML: each byte that is not part of the UTF-8 of a character that XML allows
// becomes the replacement character.
#include "core/src/forms/Xml.h"

#include <algorithm>
#include <bit>

namespace platform::xml {
namespace {

bool IsAllowed(char32_t code)
{
    return code == '\t' || code == '\n' || code == '\r' || (code >= ' ' && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

/// The number of bytes of the first character; 0 unless they are the UTF-8 of one that XML allows.
std::size_t LengthOfFirst(std::string_view text)
{
    constexpr std::array<char32_t, 5> kLowestOfLength = {0, 0, 0x80, 0x800, 0x10000};
    const auto lead = static_cast<unsigned char>(text.front());
    const auto length = static_cast<std::size_t>(std::countl_one(lead));
    if (length == 0) {
        return IsAllowed(lead) ? 1 : 0;
    }
    if (length == 1 || length >= kLowestOfLength.size() || length > text.size()) {
        return 0;
    }
    char32_t code = lead & (0x7FU >> length);
    for (const unsigned char byte : text.substr(1, length - 1)) {
        if (std::countl_one(byte) != 1) {
            return 0;
        }
        code = code << 6 | (byte & 0x3FU);
    }
    return code >= kLowestOfLength[length] && IsAllowed(code) ? length : 0;
}

} // namespace

std::string Legible(std::string_view text)
{
    constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string legible;
    while (!text.empty()) {
        const std::size_t length = LengthOfFirst(text);
        legible += length != 0 ? text.substr(0, length) : kReplacement;
        text.remove_prefix(std::max<std::size_t>(length, 1));
    }
    return legible;
}

} // namespace platform::xml
