#pragma once

#include "identity/Identifiers.h"

#include <vector>

/// A link from an expression to an object that its compiled form names by position.
class ZAVCfgSRLinkData {
public:
    ZAVCfgSRLinkData(ZAVPLMID id, double position) : m_id(std::move(id)), m_position(position) {}

    /// -1 when the first comes before the second, else 1; 0 when either is null.
    static int AscendingSRPositionOrderCompare(const ZAVCfgSRLinkData* first, const ZAVCfgSRLinkData* second);

    ZAVPLMID m_id;
    double m_position;
};

/// The links of one role.
class ZAVListPtrZAVCfgSRLinkData {
public:
    void Append(const ZAVPLMID& target, double position);
    /// Keeps the storage.
    void Clear() { m_links.clear(); }
    /// By ascending position. Links of equal position keep their order.
    void Sort();

    std::size_t Size() const { return m_links.size(); }
    auto begin() const { return m_links.begin(); }
    auto end() const { return m_links.end(); }

private:
    std::vector<ZAVCfgSRLinkData> m_links;
};
