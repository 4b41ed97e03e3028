// The combination of a list in pairs, round after round, so that joining many parts costs what their sizes add up to.
#pragma once

#include <utility>
#include <vector>

// What this header declares serves the library alone, and stays out of its exports.
#pragma GCC visibility push(hidden)

namespace platform {

/// Combines neighbours, round after round, until one is left; there must be one at least. Where a combination is as
/// large as its two parts, this costs n log n and a running total would cost n squared.
template <class T, class Combine>
T ReduceInPairs(std::vector<T> items, Combine combine)
{
    for (std::size_t stride = 1; stride < items.size(); stride *= 2) {
        for (std::size_t left = 0; left + stride < items.size(); left += 2 * stride) {
            items[left] = combine(std::move(items[left]), std::move(items[left + stride]));
        }
    }
    return std::move(items.front());
}

} // namespace platform

#pragma GCC visibility pop
