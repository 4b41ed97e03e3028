/*
 * Splits fuzz inputs into numbers, bytes and spans, builds seeds in the same encoding, and aborts
 * with a message when a check fails.
 */
#include "fuzz/Fuzz.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

void Expect(bool holds, std::string_view what)
{
    if (!holds) {
        std::fprintf(stderr, "broken: %.*s\n", static_cast<int>(what.size()), what.data());
        std::abort();
    }
}

std::size_t Reader::Number()
{
    std::size_t number = 0;
    // Stops after nine bytes, the last shifted by 56, so no shift reaches the width of a 64-bit
    // number. The bytes 0x96 0x01 give 22 + (1 << 7) = 150.
    for (int shift = 0; !m_rest.empty() && shift < 63; shift += 7) {
        const std::uint8_t byte = Byte();
        number |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            break;
        }
    }
    return number;
}

std::uint8_t Reader::Byte()
{
    if (m_rest.empty()) {
        return 0;
    }
    const std::uint8_t byte = m_rest.front();
    m_rest = m_rest.subspan(1);
    return byte;
}

Bytes Reader::Take(std::size_t count)
{
    // The count may come straight from the input, while `first` requires one no larger than the
    // span.
    const Bytes bytes = m_rest.first(std::min(count, m_rest.size()));
    m_rest = m_rest.subspan(bytes.size());
    return bytes;
}

Bytes Reader::Rest()
{
    return Take(m_rest.size());
}

Writer& Writer::Number(std::size_t number)
{
    // The body runs at least once, so zero still takes one byte; 300 becomes 0xAC 0x02.
    do {
        const auto low = static_cast<std::uint8_t>(number & 0x7F);
        number >>= 7;
        m_bytes += static_cast<char>(number != 0 ? low | 0x80 : low);
    } while (number != 0);
    return *this;
}

Writer& Writer::Byte(std::uint8_t byte)
{
    m_bytes += static_cast<char>(byte);
    return *this;
}

Writer& Writer::Append(std::string_view bytes)
{
    m_bytes += bytes;
    return *this;
}

} // namespace fuzz
