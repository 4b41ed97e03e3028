#pragma once

#include "system/HashMap.h"
#include "system/Strings.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

struct ZAVCollec {
    /// What an emptied list does with its storage.
    enum MemoryHandling { KeepStorage = 0, FreeStorage = 1 };
};

/// A list whose positions count from 1. A position outside it throws std::out_of_range.
template <class T>
class ZAVListVal {
public:
    using value_type = T;
    using const_iterator = typename std::vector<T>::const_iterator;

    ZAVListVal() = default;
    ZAVListVal(std::initializer_list<T> items) : m_items(items) {}

    int Size() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return empty(); }

    T& operator[](int position) { return m_items.at(static_cast<std::size_t>(position) - 1); }
    const T& operator[](int position) const { return m_items.at(static_cast<std::size_t>(position) - 1); }

    /// The first position that holds the item, or 0.
    int Locate(const T& item) const
    {
        const auto found = std::find(begin(), end(), item);
        return found == end() ? 0 : static_cast<int>(found - begin()) + 1;
    }

    void Append(T item) { m_items.push_back(std::move(item)); }

    void Append(const ZAVListVal& other)
    {
        for (int position = 1, count = other.Size(); position <= count; ++position) {
            Append(other[position]);
        }
    }

    void RemoveAll(ZAVCollec::MemoryHandling mode = ZAVCollec::FreeStorage)
    {
        m_items.clear();
        if (mode == ZAVCollec::FreeStorage) {
            m_items.shrink_to_fit();
        }
    }

    /// Keeps the first of equal items, in linear time.
    void RemoveDuplicates()
    {
        platform::HashSet<T> seen;
        std::erase_if(m_items, [&](const T& item) { return !seen.Insert(item); });
    }

    // As a standard range.
    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

    friend bool operator==(const ZAVListVal&, const ZAVListVal&) = default;

private:
    std::vector<T> m_items;
};

using ZAVRawCollint = ZAVListVal<int>;
using ZAVListValZAVBoolean = ZAVListVal<unsigned char>;
using ZAVListValZAVBinary = ZAVListVal<ZAVBinary>;
using ZAVListValZAVString = ZAVListVal<ZAVString>;
using ZAVListValZAVUnicodeString = ZAVListVal<ZAVUnicodeString>;

/// Does not own the lists it points to.
using ZAVListPtrZAVListOfZAVUnicodeString = ZAVListVal<ZAVListValZAVUnicodeString*>;
