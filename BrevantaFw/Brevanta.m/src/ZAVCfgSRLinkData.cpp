#include "ZAVCfgSRLinkData.h"

#include "support/Operation.h"

#include <algorithm>

namespace {

PLMCfgInTraceClass s_trace("ZAVCfgSRLinkData", "CfgNav");

} // namespace

int ZAVCfgSRLinkData::AscendingSRPositionOrderCompare(const ZAVCfgSRLinkData* first, const ZAVCfgSRLinkData* second)
{
    const ZAVCfgTraceScope scope(
        s_trace,
        "int __cdecl ZAVCfgSRLinkData::AscendingSRPositionOrderCompare(class ZAVCfgSRLinkData *,class ZAVCfgSRLinkData *)");
    const support::Operation op(s_trace);
    int order = 0;
    if (first != nullptr && second != nullptr) {
        op.Count("Pos1", first->m_position);
        op.Count("Pos2", second->m_position);
        order = second->m_position > first->m_position ? -1 : 1;
    }
    op.Count("ret", order);
    return order;
}

void ZAVListPtrZAVCfgSRLinkData::Append(const ZAVPLMID& target, double position)
{
    constexpr std::size_t kUsualLength = 8;
    m_links.reserve(kUsualLength);
    m_links.emplace_back(target, position);
}

void ZAVListPtrZAVCfgSRLinkData::Sort()
{
    const auto sort = [&](auto precedes) {
        // Most records list their links in order, and a stable sort allocates.
        if (!std::is_sorted(m_links.begin(), m_links.end(), precedes)) {
            std::stable_sort(m_links.begin(), m_links.end(), precedes);
        }
    };
    // The comparison traces each step; without tracing, the same order is had from the positions alone.
    if (s_trace.IsActivated() != 0) {
        sort([](const ZAVCfgSRLinkData& first, const ZAVCfgSRLinkData& second) {
            return ZAVCfgSRLinkData::AscendingSRPositionOrderCompare(&first, &second) < 0;
        });
    } else {
        sort([](const ZAVCfgSRLinkData& first, const ZAVCfgSRLinkData& second) {
            return second.m_position > first.m_position;
        });
    }
}
