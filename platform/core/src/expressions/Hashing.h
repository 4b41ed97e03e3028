// What the core's own maps hash with: a mix of two hashes, the hash of a sequence, and a numbering of distinct values.
#pragma once

#include "system/HashMap.h"

#include <bit>
#include <cstdint>

// What this header declares serves the library alone, and stays out of its exports.
#pragma GCC visibility push(hidden)

namespace platform {

constexpr std::size_t MixHash(std::size_t seed, std::size_t value)
{
    return (std::rotl(seed, 23) ^ value) * 0xFF51AFD7ED558CCDULL + 1;
}

/// Hashes a sequence whose elements have a std::hash.
struct SequenceHash {
    template <class Sequence>
    std::size_t operator()(const Sequence& sequence) const
    {
        std::size_t hash = 0;
        for (const auto& element : sequence) {
            hash = MixHash(hash, std::hash<typename Sequence::value_type>()(element));
        }
        return hash;
    }
};

/// Numbers distinct values from 0, in the order in which they are met.
template <class T, class Hash = std::hash<T>>
class Numbering {
public:
    std::uint32_t NumberOf(const T& value)
    {
        const auto next = static_cast<std::uint32_t>(m_numbers.Size());
        std::uint32_t& number = m_numbers[value];
        if (m_numbers.Size() > next) {
            number = next;
        }
        return number;
    }

    /// The number of the value, if it has one.
    const std::uint32_t* Find(const T& value) const { return m_numbers.Find(value); }

    const T& operator[](std::uint32_t number) const { return m_numbers.begin()[number].key; }

private:
    HashMap<T, std::uint32_t, Hash> m_numbers;
};

} // namespace platform

#pragma GCC visibility pop
