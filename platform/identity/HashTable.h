#pragma once

#include "identity/Identifiers.h"
#include "system/HashMap.h"

#include <algorithm>
#include <cstdint>
#include <optional>

class ZAVPLMIDHashTableVisitor {
public:
    enum ZAVBehaviour { Stop = 0, Continue = 1 };

    virtual ~ZAVPLMIDHashTableVisitor() = default;

    virtual ZAVBehaviour Visit(const ZAVPLMID& key, std::uint64_t& value) = 0;
};

/// Maps identifiers to 64-bit values, and presents them in the order of insertion. It grows as needed.
class ZAVPLMIDHashTable final : public ZAVBaseUnknown {
public:
    /// Makes room for that many entries, up to a bound, as the size is only a hint.
    explicit ZAVPLMIDHashTable(int expected = 0)
    {
        constexpr int kLargestRoom = 1 << 16;
        m_entries.Reserve(static_cast<std::size_t>(std::clamp(expected, 0, kLargestRoom)));
    }

    /// S_FALSE for a key that is there, which keeps its value.
    HRESULT Insert(const ZAVPLMID& key, std::uint64_t value);
    /// S_FALSE and 0 for a key that is not there.
    HRESULT SearchById(const ZAVPLMID& key, std::uint64_t& value) const;
    /// S_FALSE for a key that is not there.
    HRESULT RemoveById(const ZAVPLMID& key);
    HRESULT RemoveAll();
    HRESULT Size(int& count) const;

    /// S_OK, also when the visitor stops the walk. The visitor may search the table but not change it.
    HRESULT Visit(ZAVPLMIDHashTableVisitor& visitor);
    /// The entry at a position, which starts at 0 and is advanced; S_FALSE after the last. The key may be null.
    HRESULT GetNext(int& position, ZAVPLMID* key, std::uint64_t& value) const;

private:
    /// A removed key stays behind without a value.
    platform::HashMap<ZAVPLMID, std::optional<std::uint64_t>> m_entries;
    int m_count = 0;
};

/// The size is a hint of how many entries the table will hold.
HRESULT ZAVPLMCreatePLMIDHashTable(ZAVPLMIDHashTable*& table, int size);
