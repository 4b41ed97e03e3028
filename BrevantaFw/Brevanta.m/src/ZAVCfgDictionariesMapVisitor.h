#pragma once

#include "ZAVCfgMapVistorAdapter.h"

/// The first pass. Makes a dictionary of each model, and notes the model of each series master and the models attached
/// to the owner of each configuration context. Consumes these records.
class ZAVCfgDictionariesMapVisitor final : public ZAVCfgMapVisitorAdapter {
public:
    ZAVCfgDictionariesMapVisitor(ZAVCfgExpressionCacheImpl& cache, ZAVPLMIDHashTable& table,
                                 ZAVCfgExpressionCacheImpl::KeyMap& seriesMaster,
                                 ZAVCfgExpressionCacheImpl::KeyListMap& owner2AttachedModels,
                                 ZAVListValZAVPLMID* processedIds, bool withDescription);

private:
    ZAVBehaviour VisitImpl(const ZAVPLMID& id, const ZAVIPLMRecordRead& record) override;

    /// Whether the record is one of this pass.
    bool Dispatch(const support::Operation& op, const ZAVPLMID& id, const support::Record& record);
    /// Asks the dictionary once for each type that the walk meets.
    bool IsContext(const support::Operation& op, const ZAVPLMID& id);
    void CreateModel(const support::Operation& op, const PLMCfgInGuid& key, const support::Record& model);
    void RecordAttachedModels(const support::Operation& op, const support::Record& context);

    ZAVCfgExpressionCacheImpl::KeyMap& m_mapSeriesMaster;
    ZAVCfgExpressionCacheImpl::KeyListMap& m_mapOwner2AttachedModels;
    support::Type m_pModelPLMType;
    support::Type m_pRelSeriesMasterPLMType;
    bool m_withDescription;
    platform::HashMap<const platform::TypeInfo*, bool> m_isContext;
};
