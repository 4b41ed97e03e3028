#pragma once

#include "BrevantaExport.h"

#include "system/Lists.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

/// What all the module's value lists share. Use it through their names, ZAVListValZAVCfg...
///
/// A list owns a heap copy of each element, so a reference to an element holds until that element leaves the list.
/// Positions count from 1; one outside the list throws std::out_of_range and changes nothing. Any argument may be the
/// list itself or one of its elements. Several threads may read a list while none changes it.
template <class T>
class BREVANTA_EXPORT ZAVCfgValueList {
protected:
    using Slots = std::vector<std::unique_ptr<T>>;

private:
    template <class Element>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = Element*;
        using reference = Element&;

        Iterator() = default;
        explicit Iterator(typename Slots::const_iterator slot) : m_slot(slot) {}

        Element& operator*() const { return **m_slot; }
        Element* operator->() const { return m_slot->get(); }

        Iterator& operator++()
        {
            ++m_slot;
            return *this;
        }

        Iterator operator++(int) { return Iterator(m_slot++); }
        bool operator==(const Iterator&) const = default;

    private:
        typename Slots::const_iterator m_slot;
    };

public:
    using value_type = T;
    using iterator = Iterator<T>;
    using const_iterator = Iterator<const T>;

    int Size() const;

    T& operator[](int position);
    const T& operator[](int position) const;

    /// Equal lists hold equal elements in the same order.
    int operator==(const ZAVCfgValueList& other) const;
    int operator!=(const ZAVCfgValueList& other) const;

    /// Adds a copy at the end.
    void Append(const T& element);

    /// Deletes every element.
    void RemoveAll(ZAVCollec::MemoryHandling mode = ZAVCollec::FreeStorage);

    iterator begin() { return iterator(m_slots.begin()); }
    iterator end() { return iterator(m_slots.end()); }
    const_iterator begin() const { return const_iterator(m_slots.begin()); }
    const_iterator end() const { return const_iterator(m_slots.end()); }

protected:
    ZAVCfgValueList() = default;
    ZAVCfgValueList(const ZAVCfgValueList& other);
    ZAVCfgValueList(ZAVCfgValueList&&) noexcept = default;
    ZAVCfgValueList& operator=(const ZAVCfgValueList& other);
    ZAVCfgValueList& operator=(ZAVCfgValueList&&) noexcept = default;
    ~ZAVCfgValueList();

    /// A negative capacity reserves nothing.
    void Reserve(int capacity);

    /// The index in `m_slots` of the element at a position, which is checked.
    std::size_t IndexOf(int position) const;

    Slots m_slots; ///< None is null.
};
