#include "ZAVCfgValueList.h"

#include "ZAVCfgConfiguredEntityInfo.h"
#include "ZAVCfgDictionaryInfo.h"
#include "ZAVCfgFilterableEffKind.h"

#include <algorithm>
#include <stdexcept>
#include <string>

template <class T>
ZAVCfgValueList<T>::ZAVCfgValueList(const ZAVCfgValueList& other)
{
    Reserve(other.Size());
    for (const T& element : other) {
        Append(element);
    }
}

template <class T>
ZAVCfgValueList<T>& ZAVCfgValueList<T>::operator=(const ZAVCfgValueList& other)
{
    if (this != &other) {
        *this = ZAVCfgValueList(other);
    }
    return *this;
}

template <class T>
ZAVCfgValueList<T>::~ZAVCfgValueList() = default;

template <class T>
int ZAVCfgValueList<T>::Size() const
{
    return static_cast<int>(m_slots.size());
}

template <class T>
T& ZAVCfgValueList<T>::operator[](int position)
{
    return *m_slots[IndexOf(position)];
}

template <class T>
const T& ZAVCfgValueList<T>::operator[](int position) const
{
    return *m_slots[IndexOf(position)];
}

template <class T>
int ZAVCfgValueList<T>::operator==(const ZAVCfgValueList& other) const
{
    return this == &other || (Size() == other.Size() && std::equal(begin(), end(), other.begin()));
}

template <class T>
int ZAVCfgValueList<T>::operator!=(const ZAVCfgValueList& other) const
{
    return !(*this == other);
}

template <class T>
void ZAVCfgValueList<T>::Append(const T& element)
{
    m_slots.push_back(std::make_unique<T>(element));
}

template <class T>
void ZAVCfgValueList<T>::RemoveAll(ZAVCollec::MemoryHandling mode)
{
    m_slots.clear();
    if (mode == ZAVCollec::FreeStorage) {
        m_slots.shrink_to_fit();
    }
}

template <class T>
void ZAVCfgValueList<T>::Reserve(int capacity)
{
    m_slots.reserve(std::max(capacity, 0));
}

template <class T>
std::size_t ZAVCfgValueList<T>::IndexOf(int position) const
{
    if (position < 1 || position > Size()) {
        throw std::out_of_range("no position " + std::to_string(position) + " in a list of " + std::to_string(Size()));
    }
    return position - 1;
}

template class ZAVCfgValueList<ZAVCfgConfiguredEntityInfo>;
template class ZAVCfgValueList<ZAVCfgDictionaryInfo>;
template class ZAVCfgValueList<ZAVCfgFilterableEffKind>;
