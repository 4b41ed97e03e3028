#include "ZAVCfgInfoList.h"

#include "ZAVCfgConfiguredEntityInfo.h"
#include "ZAVCfgDictionaryInfo.h"

#include "system/HashMap.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

template <class T>
platform::HashMap<ZAVPLMID, int> CountById(const ZAVCfgInfoList<T>& list)
{
    platform::HashMap<ZAVPLMID, int> counts;
    for (const T& element : list) {
        ++counts[element.plmid];
    }
    return counts;
}

} // namespace

template <class T>
void ZAVCfgInfoList<T>::Append(const ZAVCfgInfoList& other)
{
    for (int position = 1, count = other.Size(); position <= count; ++position) {
        Append(other[position]);
    }
}

template <class T>
void ZAVCfgInfoList<T>::InsertAt(int position, const T& element)
{
    const auto place = position == Size() + 1 ? m_slots.end() : m_slots.begin() + IndexOf(position);
    m_slots.insert(place, std::make_unique<T>(element));
}

template <class T>
void ZAVCfgInfoList<T>::InsertBefore(int position, const T& element)
{
    InsertAt(position, element);
}

template <class T>
void ZAVCfgInfoList<T>::InsertAfter(int position, const T& element)
{
    const auto place = position == 0 ? m_slots.begin() : m_slots.begin() + IndexOf(position) + 1;
    m_slots.insert(place, std::make_unique<T>(element));
}

template <class T>
void ZAVCfgInfoList<T>::Replace(int position, const T& element)
{
    m_slots[IndexOf(position)] = std::make_unique<T>(element);
}

template <class T>
void ZAVCfgInfoList<T>::Swap(int first, int second)
{
    m_slots[IndexOf(first)].swap(m_slots[IndexOf(second)]);
}

template <class T>
void ZAVCfgInfoList<T>::Size(int size, const T* pattern)
{
    if (size < 0) {
        throw std::out_of_range("no list has the size " + std::to_string(size));
    }
    while (Size() < size) {
        m_slots.push_back(pattern != nullptr ? std::make_unique<T>(*pattern) : std::make_unique<T>());
    }
    m_slots.erase(m_slots.begin() + size, m_slots.end());
}

template <class T>
int ZAVCfgInfoList<T>::Locate(const T& element, int from) const
{
    for (int position = std::max(from, 1); position <= Size(); ++position) {
        if ((*this)[position] == element) {
            return position;
        }
    }
    return 0;
}

template <class T>
int ZAVCfgInfoList<T>::NbOccur(const T& element) const
{
    return static_cast<int>(std::count(this->begin(), this->end(), element));
}

template <class T>
void ZAVCfgInfoList<T>::RemovePosition(int position)
{
    m_slots.erase(m_slots.begin() + IndexOf(position));
}

template <class T>
int ZAVCfgInfoList<T>::RemoveValue(const T& element)
{
    const int position = Locate(element);
    if (position != 0) {
        RemovePosition(position);
    }
    return position;
}

template <class T>
int ZAVCfgInfoList<T>::Remove(const ZAVCfgInfoList& other)
{
    platform::HashMap<ZAVPLMID, int> toRemove = CountById(other);
    for (std::unique_ptr<T>& slot : m_slots) {
        if (int* count = toRemove.Find(slot->plmid); count != nullptr && *count > 0) {
            --*count;
            slot.reset();
        }
    }
    return static_cast<int>(std::erase(m_slots, nullptr));
}

template <class T>
int ZAVCfgInfoList<T>::RemoveDuplicates()
{
    return static_cast<int>(TakeDuplicates().size());
}

template <class T>
void ZAVCfgInfoList<T>::RemoveDuplicates(ZAVCfgInfoList& removed)
{
    for (std::unique_ptr<T>& duplicate : TakeDuplicates()) {
        removed.m_slots.push_back(std::move(duplicate));
    }
}

template <class T>
void ZAVCfgInfoList<T>::Intersection(const ZAVCfgInfoList& left, const ZAVCfgInfoList& right, ZAVCfgInfoList& common)
{
    const platform::HashMap<ZAVPLMID, int> inRight = CountById(right);
    for (int position = left.Size(); position >= 1; --position) {
        if (inRight.Contains(left[position].plmid)) {
            common.Append(left[position]);
        }
    }
}

template <class T>
auto ZAVCfgInfoList<T>::TakeDuplicates() -> Slots
{
    platform::HashMap<ZAVPLMID, std::vector<std::size_t>> laterIndexes;
    for (std::size_t index = 0; index < m_slots.size(); ++index) {
        if (const ZAVPLMID& id = m_slots[index]->plmid; !laterIndexes.Insert(id)) {
            laterIndexes[id].push_back(index);
        }
    }

    // Reserved first, so that nothing can throw while the list has empty slots.
    Slots duplicates;
    duplicates.reserve(m_slots.size() - laterIndexes.Size());
    for (const auto& entry : laterIndexes) {
        for (const std::size_t index : entry.value) {
            duplicates.push_back(std::move(m_slots[index]));
        }
    }
    std::erase(m_slots, nullptr);
    return duplicates;
}

template class ZAVCfgInfoList<ZAVCfgConfiguredEntityInfo>;
template class ZAVCfgInfoList<ZAVCfgDictionaryInfo>;
