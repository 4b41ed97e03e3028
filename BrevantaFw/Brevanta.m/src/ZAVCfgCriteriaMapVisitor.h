#pragma once

#include "ZAVCfgMapVistorAdapter.h"

/// The second pass. Makes the features, product states, manufacturing plans and milestone tracks of the models, and
/// fills the descriptions. Consumes the features, the relations that lead from a model to a criterion, and the plans
/// that it describes. A description text that cannot be read fails the pass.
class ZAVCfgCriteriaMapVisitor final : public ZAVCfgMapVisitorAdapter {
public:
    ZAVCfgCriteriaMapVisitor(ZAVCfgExpressionCacheImpl& cache, ZAVPLMIDHashTable& table,
                             ZAVListValZAVPLMID* processedIds, const ZAVCfgExpressionCacheImpl::KeyMap& seriesMaster,
                             bool withDescription);

private:
    using SeriesKind = PLMCfgEeSerialVar::SerialExternalType;

    ZAVBehaviour VisitImpl(const ZAVPLMID& id, const ZAVIPLMRecordRead& record) override;

    // Each tells whether it has consumed the record.
    bool Describe(const support::Operation& op, const ZAVPLMType& type, const ZAVPLMID& id,
                  const ZAVIPLMRecordRead& record);
    bool Create(const support::Operation& op, const ZAVPLMType& type, const ZAVPLMID& id,
                const ZAVIPLMRecordRead& record);
    /// Whether Create makes something of a record of the type.
    bool Makes(const ZAVPLMType& type) const;

    HRESULT CreateConfigFeature(const ZAVPLMID& id, const ZAVIPLMRecordRead& record);
    /// S_FALSE when the relation does not start at a model.
    HRESULT CreateMilestonesTrack(const ZAVPLMID& id, const ZAVIPLMRecordRead& record);
    HRESULT CreateSeriesObject(const ZAVPLMID& id, const ZAVIPLMRecordRead& record, SeriesKind kind);
    /// S_FALSE when the cache has the value.
    HRESULT CreateTreeSeriesObject(const ZAVPLMID& id, const ZAVIPLMRecordRead& record, SeriesKind kind);
    static HRESULT VisitChangeAction();

    HRESULT CreateHPEntityForDescription(const ZAVPLMID& id, const ZAVIPLMRecordRead& record);
    HRESULT CreateManufPlanForDescription(const ZAVPLMID& id, const ZAVIPLMRecordRead& record);
    HRESULT CreateConfigFeatureOptionForDescription(const ZAVPLMID& id, const ZAVIPLMRecordRead& record);
    /// Gives the feature or option at the relation's to end its sequence order.
    HRESULT CreateHPConfigFeatureRelationshipForDescription(const ZAVIPLMRecordRead& record);

    /// The model at the from end of a series relation, or that of the series master there.
    const PLMCfgEeModelDico& ModelOfSeries(const support::Operation& op, const PLMCfgInGuid& from,
                                           support::Message absent) const;
    void AddToDictionaries(const support::Operation& op, std::unique_ptr<PLMCfgEeConfigFeature> feature);

    const ZAVCfgExpressionCacheImpl::KeyMap& m_mapSeriesMaster;
    support::Type m_pModelPLMType;
    support::Type m_pConfFeaturePLMType;
    support::Type m_pConfOptionPLMType;
    support::Type m_pRelProductPLMType;
    support::Type m_pRelManagedSeriesPLMType;
    support::Type m_pEntityProducts;
    support::Type m_pRelConfigurationCriteriaPLMType; ///< null on a platform without milestones
    support::Type m_pRelConfigurationFeaturesPLMType;
    support::Type m_pRelConfigurationOptionsPLMType;
    support::Type m_pChangeActionPLMType;
    support::Type m_pManufacturingPlanPLMType;
    bool m_withDescription;
};
