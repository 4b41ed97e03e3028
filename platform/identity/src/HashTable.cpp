#include "identity/HashTable.h"

#include "system/src/Checkpoint.h"

using platform::Checkpoint;

HRESULT ZAVPLMCreatePLMIDHashTable(ZAVPLMIDHashTable*& table, int size)
{
    return platform::HandOut<ZAVPLMIDHashTable>(table, "ZAVPLMCreatePLMIDHashTable", size);
}

HRESULT ZAVPLMIDHashTable::Insert(const ZAVPLMID& key, std::uint64_t value)
{
    if (const auto fault = Checkpoint("Insert")) {
        return *fault;
    }
    auto& stored = m_entries[key];
    if (stored) {
        return S_FALSE;
    }
    stored = value;
    ++m_count;
    return S_OK;
}

HRESULT ZAVPLMIDHashTable::SearchById(const ZAVPLMID& key, std::uint64_t& value) const
{
    if (const auto fault = Checkpoint("SearchById")) {
        return *fault;
    }
    const auto* stored = m_entries.Find(key);
    const bool found = stored != nullptr && stored->has_value();
    value = found ? **stored : 0;
    return found ? S_OK : S_FALSE;
}

HRESULT ZAVPLMIDHashTable::RemoveById(const ZAVPLMID& key)
{
    if (const auto fault = Checkpoint("RemoveById")) {
        return *fault;
    }
    auto* stored = m_entries.Find(key);
    if (stored == nullptr || !stored->has_value()) {
        return S_FALSE;
    }
    stored->reset();
    --m_count;
    return S_OK;
}

HRESULT ZAVPLMIDHashTable::RemoveAll()
{
    if (const auto fault = Checkpoint("RemoveAll")) {
        return *fault;
    }
    m_entries.RemoveAll();
    m_count = 0;
    return S_OK;
}

HRESULT ZAVPLMIDHashTable::Size(int& count) const
{
    if (const auto fault = Checkpoint("Size")) {
        return *fault;
    }
    count = m_count;
    return S_OK;
}

HRESULT ZAVPLMIDHashTable::Visit(ZAVPLMIDHashTableVisitor& visitor)
{
    if (const auto fault = Checkpoint("Visit")) {
        return *fault;
    }
    for (auto& [key, value] : m_entries) {
        if (value && visitor.Visit(key, *value) == ZAVPLMIDHashTableVisitor::Stop) {
            break;
        }
    }
    return S_OK;
}

HRESULT ZAVPLMIDHashTable::GetNext(int& position, ZAVPLMID* key, std::uint64_t& value) const
{
    while (static_cast<std::size_t>(position) < m_entries.Size()) {
        const auto& entry = m_entries.begin()[position++];
        if (entry.value) {
            value = *entry.value;
            if (key != nullptr) {
                *key = entry.key;
            }
            return S_OK;
        }
    }
    return S_FALSE;
}
