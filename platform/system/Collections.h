#pragma once

#include "system/HashMap.h"
#include "system/Strings.h"

#include <vector>

template <class Key, class Value>
using ZAVOmxOHMap = platform::HashMap<Key, Value>;

/// A dictionary keyed by text.
template <class Value>
using ZAVHashDico = platform::HashMap<ZAVUnicodeString, Value>;

using ZAVOmxKeyString = ZAVString;

/// A loosely typed value: nothing, a number, or any number of texts.
class ZAVOmxAny {
public:
    ZAVOmxAny() = default;
    explicit ZAVOmxAny(double number) : m_number(number) {}
    explicit ZAVOmxAny(ZAVUnicodeString text) { Append(std::move(text)); }

    void Append(ZAVUnicodeString text) { m_texts.push_back(std::move(text)); }

    double AsDouble() const { return m_number; }
    const std::vector<ZAVUnicodeString>& Texts() const { return m_texts; }

private:
    double m_number = 0;
    std::vector<ZAVUnicodeString> m_texts;
};
