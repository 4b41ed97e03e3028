#pragma once

#include "system/Strings.h"

#include <compare>
#include <cstdint>

/// A moment, in seconds since 1970, UTC.
class ZAVTime {
public:
    constexpr ZAVTime() = default;
    constexpr explicit ZAVTime(std::int64_t seconds) : m_seconds(seconds) {}

    constexpr std::int64_t Seconds() const { return m_seconds; }

    /// The format is that of strftime. Empty for a moment that no calendar year holds.
    ZAVUnicodeString ConvertToString(const char* format) const;

    friend auto operator<=>(const ZAVTime&, const ZAVTime&) = default;

private:
    std::int64_t m_seconds = 0;
};
