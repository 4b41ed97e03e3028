#pragma once

#include "ZAVCfgValueList.h"

/// A value list that can also be searched and edited. Its elements are equal when their `plmid` is. No operation takes
/// more than linear time.
template <class T>
class BREVANTA_EXPORT ZAVCfgInfoList : public ZAVCfgValueList<T> {
public:
    using ZAVCfgValueList<T>::Append;
    using ZAVCfgValueList<T>::Size;

    /// Adds copies of the elements that `other` holds at the time of the call.
    void Append(const ZAVCfgInfoList& other);

    /// The copy becomes the element at `position`, which may be one past the end.
    void InsertAt(int position, const T& element);
    /// The same as InsertAt.
    void InsertBefore(int position, const T& element);
    /// The copy follows the element at `position`; after 0 it is the first.
    void InsertAfter(int position, const T& element);

    /// Deletes the element at `position` and puts a copy in its place.
    void Replace(int position, const T& element);
    /// Exchanges the elements at two positions.
    void Swap(int first, int second);

    /// Cuts the list to `size`, or fills it up with copies of the pattern: with default elements if that is null.
    /// A negative size throws std::out_of_range.
    void Size(int size, const T* pattern);

    /// The first position at or after `from` that holds an equal element, or 0. `from` may lie outside the list.
    int Locate(const T& element, int from = 1) const;
    /// The number of equal elements.
    int NbOccur(const T& element) const;

    /// Deletes the element at `position`.
    void RemovePosition(int position);
    /// Deletes the first equal element and gives the position it had, or 0.
    int RemoveValue(const T& element);
    /// Deletes the first equal element for each one of `other`, and gives their number. Removing a list from itself
    /// empties it.
    int Remove(const ZAVCfgInfoList& other);

    /// Keeps the first of equal elements, and gives the number deleted.
    int RemoveDuplicates();
    /// Keeps the first of equal elements and appends the others to `removed`: those equal to the first element kept,
    /// then those equal to the second, and so on.
    void RemoveDuplicates(ZAVCfgInfoList& removed);

    /// Appends to `common` a copy of each element of `left` that `right` holds too, from the last to the first.
    static void Intersection(const ZAVCfgInfoList& left, const ZAVCfgInfoList& right, ZAVCfgInfoList& common);

protected:
    ZAVCfgInfoList() = default;

private:
    using typename ZAVCfgValueList<T>::Slots;
    using ZAVCfgValueList<T>::IndexOf;
    using ZAVCfgValueList<T>::m_slots;

    Slots TakeDuplicates();
};
