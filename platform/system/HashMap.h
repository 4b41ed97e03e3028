#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

/// A hash map that iterates in insertion order: a vector of entries under an open-addressed index. It stands behind
/// every keyed container of the platform. An insertion or a removal invalidates pointers and iterators into it.
template <class Key, class Value, class Hash = std::hash<Key>>
class HashMap {
public:
    struct Entry {
        Key key;
        [[no_unique_address]] Value value;
    };

    std::size_t Size() const { return m_entries.size(); }
    bool IsEmpty() const { return m_entries.empty(); }
    bool Contains(const Key& key) const { return Find(key) != nullptr; }

    const Value* Find(const Key& key) const
    {
        const std::uint32_t entry = IsEmpty() ? kFree : m_index[SlotOf(key)];
        return entry == kFree ? nullptr : &m_entries[entry].value;
    }

    Value* Find(const Key& key) { return const_cast<Value*>(std::as_const(*this).Find(key)); }

    /// Adds the pair unless the key is there, and tells whether it did.
    bool Insert(const Key& key, Value value = Value())
    {
        const std::size_t before = Size();
        Value& stored = (*this)[key];
        if (Size() == before) {
            return false;
        }
        stored = std::move(value);
        return true;
    }

    /// The key's value, default-constructed if the key is new.
    Value& operator[](const Key& key)
    {
        if (2 * (Size() + 1) > m_index.size()) {
            Reindex(std::max(kFirstSlotCount, 2 * m_index.size()));
        }
        std::uint32_t& entry = m_index[SlotOf(key)];
        if (entry == kFree) {
            m_entries.push_back({key, Value()});
            entry = static_cast<std::uint32_t>(Size() - 1);
        }
        return m_entries[entry].value;
    }

    /// Makes room for that many entries, so that filling the map up to them neither moves nor reindexes it.
    void Reserve(std::size_t count)
    {
        m_entries.reserve(count);
        if (2 * count > m_index.size()) {
            Reindex(std::bit_ceil(std::max(kFirstSlotCount, 2 * count)));
        }
    }

    /// Removes the entries that the predicate picks. Takes time linear in the size of the map.
    template <class Predicate>
    void RemoveIf(Predicate picks)
    {
        if (std::erase_if(m_entries, picks) != 0) {
            Reindex(m_index.size());
        }
    }

    void RemoveAll() { *this = HashMap(); }

    auto begin() { return m_entries.begin(); }
    auto end() { return m_entries.end(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    static constexpr std::uint32_t kFree = UINT32_MAX;
    static constexpr std::size_t kFirstSlotCount = 8;

    /// The slot that holds the key, or the free one where it belongs.
    std::size_t SlotOf(const Key& key) const
    {
        // Multiplying by 2^64 over the golden ratio spreads even plain pointers and counters over the high bits.
        const std::uint64_t spread = Hash()(key) * 0x9E3779B97F4A7C15ULL;
        const std::uint64_t mask = m_index.size() - 1;
        std::size_t slot = spread >> std::countl_zero(mask);
        while (m_index[slot] != kFree && !(m_entries[m_index[slot]].key == key)) {
            slot = (slot + 1) & mask;
        }
        return slot;
    }

    void Reindex(std::size_t slotCount)
    {
        m_index.assign(slotCount, kFree);
        for (std::uint32_t entry = 0; entry < Size(); ++entry) {
            m_index[SlotOf(m_entries[entry].key)] = entry;
        }
    }

    std::vector<Entry> m_entries;
    std::vector<std::uint32_t> m_index;
};

struct NoValue {};

template <class Key, class Hash = std::hash<Key>>
using HashSet = HashMap<Key, NoValue, Hash>;

} // namespace platform
