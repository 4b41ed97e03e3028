#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Two upper-case digits for each byte.
std::string ToHex(std::string_view bytes);

/// The bytes of an even number of digits of either case; nothing for any other text.
std::optional<std::string> FromHex(std::string_view digits);

} // namespace platform
