#pragma once

#include "ZAVCfgMapVistorAdapter.h"

/// The third pass. Gives the tracks their milestones and the features their options. Consumes no record.
class ZAVCfgValuesMapVisitor final : public ZAVCfgMapVisitorAdapter {
public:
    ZAVCfgValuesMapVisitor(ZAVCfgExpressionCacheImpl& cache, ZAVPLMIDHashTable& table);

private:
    ZAVBehaviour VisitImpl(const ZAVPLMID& id, const ZAVIPLMRecordRead& record) override;

    /// S_FALSE when the cache lacks the track, or has the milestone.
    HRESULT CreateMilestone(const ZAVIPLMRecordRead& relation);
    HRESULT CreateOption(const ZAVIPLMRecordRead& relation);

    support::Type m_pConfigurationItemPLMType;
    support::Type m_pRelConfigurationOptionsPLMType;
};
