#pragma once

#include "core/Object.h"
#include "system/HashMap.h"

#include <memory>
#include <vector>

// The core's containers. All iterate in insertion order; a map's entries are `{key, value}`. Where the elements are
// pointers, their type tells who owns: a plain pointer only points, a std::unique_ptr owns.

/// A list of values.
template <class T>
class PLMCfgInListVal {
public:
    using value_type = T;
    using const_iterator = typename std::vector<T>::const_iterator;

    PLMCfgInListVal() = default;
    PLMCfgInListVal(std::initializer_list<T> items) : m_items(items) {}

    void PutBack(T item) { m_items.push_back(std::move(item)); }

    int GetLength() const { return static_cast<int>(m_items.size()); }

    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

    friend bool operator==(const PLMCfgInListVal&, const PLMCfgInListVal&) = default;

private:
    std::vector<T> m_items;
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
