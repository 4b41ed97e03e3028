#pragma once

#include "core/Object.h"
#include "system/HashMap.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// The core's containers. All iterate in insertion order; a map's entries are `{key, value}`. Where the elements are
// pointers, their type tells who owns: a plain pointer only points, a std::unique_ptr owns.

/// A list of values. A list of a few small values, as most are, needs no storage of its own.
template <class T>
class PLMCfgInListVal {
public:
    using value_type = T;
    using const_iterator = const T*;

    PLMCfgInListVal() = default;
    PLMCfgInListVal(std::initializer_list<T> items)
    {
        Reserve(static_cast<int>(items.size()));
        for (const T& item : items) {
            PutBack(item);
        }
    }

    PLMCfgInListVal(const PLMCfgInListVal&) = default;
    PLMCfgInListVal& operator=(const PLMCfgInListVal&) = default;
    PLMCfgInListVal(PLMCfgInListVal&& other) noexcept
        : m_near(other.m_near), m_far(std::move(other.m_far)), m_size(std::exchange(other.m_size, 0))
    {
        other.m_far.clear();
    }
    PLMCfgInListVal& operator=(PLMCfgInListVal&& other) noexcept
    {
        if (this != &other) {
            m_near = other.m_near;
            m_far = std::move(other.m_far);
            m_size = std::exchange(other.m_size, 0);
            other.m_far.clear();
        }
        return *this;
    }
    ~PLMCfgInListVal() = default;

    void PutBack(T item)
    {
        if (m_far.empty() && m_size < kNear) {
            m_near[m_size++] = std::move(item);
            return;
        }
        if (m_far.empty()) {
            m_far.reserve(std::max<std::size_t>(2 * kNear, 1));
            m_far.assign(std::make_move_iterator(m_near.begin()), std::make_move_iterator(m_near.begin() + m_size));
        }
        m_far.push_back(std::move(item));
        ++m_size;
    }

    /// Makes room for that many more items.
    void Reserve(int more)
    {
        const std::size_t wanted = m_size + static_cast<std::size_t>(std::max(more, 0));
        if (wanted > kNear) {
            m_far.reserve(wanted);
        }
    }

    int GetLength() const { return static_cast<int>(m_size); }

    const_iterator begin() const { return m_far.empty() ? m_near.data() : m_far.data(); }
    const_iterator end() const { return begin() + m_size; }

    friend bool operator==(const PLMCfgInListVal& left, const PLMCfgInListVal& right)
    {
        return std::equal(left.begin(), left.end(), right.begin(), right.end());
    }

private:
    /// How many items are held in place: as many as fill 32 bytes, of a type that is cheap to copy. Where the items
    /// are pointers, it is the size of the pointers that counts.
    static constexpr std::size_t kItemBytes = sizeof(T); // NOLINT(bugprone-sizeof-expression)
    static constexpr std::size_t kNear =
        std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T> && kItemBytes <= 16 ? 32 / kItemBytes : 0;

    // The items are in m_near until there are more than it holds, and from then on in m_far.
    std::array<T, kNear> m_near{};
    std::vector<T> m_far;
    std::size_t m_size = 0;
};

/// A list of pointers.
template <class Pointer>
using PLMCfgInList = PLMCfgInListVal<Pointer>;

/// A map to values. Adding a key invalidates the pointers that Get gave.
template <class Key, class Value>
class PLMCfgInMapVal {
public:
    /// Replaces what the key had.
    void Put(const Key& key, Value value) { m_entries[key] = std::move(value); }
    /// Leaves what the key had, and tells whether it had nothing.
    bool PutIfAbsent(const Key& key, Value value) { return m_entries.Insert(key, std::move(value)); }
    /// The key's value, default-constructed if the key is new.
    Value& operator[](const Key& key) { return m_entries[key]; }

    /// Null for an absent key.
    const Value* Get(const Key& key) const { return m_entries.Find(key); }
    Value* Get(const Key& key) { return m_entries.Find(key); }

    bool ContainsKey(const Key& key) const { return m_entries.Contains(key); }
    int GetLength() const { return static_cast<int>(m_entries.Size()); }

    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

protected:
    platform::HashMap<Key, Value> m_entries;
};

/// A map to pointers.
template <class Key, class Pointer>
class PLMCfgInMap : public PLMCfgInMapVal<Key, Pointer> {
public:
    /// The object itself; null for an absent key.
    auto* Get(const Key& key) const
    {
        const Pointer* found = this->m_entries.Find(key);
        return found != nullptr ? std::to_address(*found) : nullptr;
    }

    /// Takes the key's pointer out of the map; null for an absent key. Takes time linear in the size of the map.
    Pointer Remove(const Key& key)
    {
        Pointer removed = std::move(this->m_entries[key]);
        this->m_entries.RemoveIf([&](const auto& entry) { return entry.key == key; });
        return removed;
    }
};

/// A set of pointers, each object once.
template <class Pointer>
class PLMCfgInSet {
public:
    void Put(Pointer member)
    {
        if (m_addresses.Insert(std::to_address(member))) {
            m_members.push_back(std::move(member));
        }
    }

    bool Contains(const typename std::pointer_traits<Pointer>::element_type* object) const
    {
        return m_addresses.Contains(object);
    }

    bool IsEmpty() const { return m_members.empty(); }

    auto begin() const { return m_members.begin(); }
    auto end() const { return m_members.end(); }

private:
    std::vector<Pointer> m_members;
    platform::HashSet<const void*> m_addresses;
};

/// A set of copies of a class derived from PLMCfgInObjectVal, told apart by its hash and equals. Iteration gives a
/// pointer to each copy.
template <class T>
class PLMCfgInSetVal {
public:
    void Put(const T& value)
    {
        if (!m_index.Contains({&value})) {
            m_copies.emplace_back(static_cast<const T*>(&value.clone(nullptr)));
            m_index.Insert({m_copies.back().get()});
        }
    }

    auto begin() const { return m_copies.begin(); }
    auto end() const { return m_copies.end(); }

private:
    struct Member {
        const PLMCfgInObjectVal* object;

        bool operator==(const Member& other) const { return object->equals(*other.object) != 0; }
    };

    struct Hash {
        std::size_t operator()(const Member& member) const { return member.object->hash(); }
    };

    std::vector<std::unique_ptr<const T>> m_copies;
    platform::HashSet<Member, Hash> m_index;
};
