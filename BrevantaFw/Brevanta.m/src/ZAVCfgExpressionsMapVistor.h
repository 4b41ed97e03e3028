#pragma once

#include "ZAVCfgMapVistorAdapter.h"
#include "ZAVCfgSRLinkData.h"

/// The last two passes. The fourth makes the applicabilities and change actions, and a placeholder for each
/// effectivity, so that the fifth can link any effectivity to any other. Neither consumes a record.
class ZAVCfgExpressionsMapVisitor final : public ZAVCfgMapVisitorAdapter {
public:
    /// The fourth pass has false and no map, the fifth true and the map that the first one filled.
    ZAVCfgExpressionsMapVisitor(ZAVCfgExpressionCacheImpl& cache, ZAVPLMIDHashTable& table,
                                bool processExpressionsCriteria,
                                const ZAVCfgExpressionCacheImpl::KeyListMap* mapOwner2AttachedModels)
        : ZAVCfgMapVisitorAdapter(cache, table, nullptr), m_processExpressionsCriteria(processExpressionsCriteria),
          m_mapOwner2AttachedModels(mapOwner2AttachedModels)
    {}

private:
    struct Links;

    ZAVBehaviour VisitImpl(const ZAVPLMID& id, const ZAVIPLMRecordRead& record) override;

    // Each makes the object that stands for the record in other expressions, unless it exists. With processCriteria
    // it makes the record's compiled data too; without, it gives S_FALSE.
    HRESULT CreateApplicabilityData(const ZAVPLMID& id, const ZAVIPLMRecordRead& record, bool processCriteria);
    HRESULT CreateChangeActionData(const ZAVPLMID& id, const ZAVIPLMRecordRead& record, bool processCriteria);
    HRESULT CreateEffectivityData(const ZAVPLMID& id, const ZAVIPLMRecordRead& record, bool processCriteria);

    void AddApplicabilityReference(const support::Operation& op, const ZAVPLMID& id, const PLMCfgInGuid& key,
                                   const support::Record& applicability, const support::Attributes& attributes);
    void AddChangeActionReference(const support::Operation& op, const ZAVPLMID& id, const PLMCfgInGuid& key,
                                  const support::Attributes& extension);
    /// Makes the references of those changes that the walk has not come to yet.
    void AnticipateChanges(const support::Operation& op, const ZAVListPtrZAVCfgSRLinkData& changes);

    /// Also ties the effectivity to its instance.
    Links ReadEffectivityLinks(const support::Operation& op, const PLMCfgInGuid& key,
                               const support::Record& effectivity);
    /// Gives the instance's key.
    PLMCfgInGuid TieToInstance(const support::Operation& op, const PLMCfgInGuid& key, const ZAVPLMID& instance);

    bool m_processExpressionsCriteria;
    const ZAVCfgExpressionCacheImpl::KeyListMap* m_mapOwner2AttachedModels;
};
