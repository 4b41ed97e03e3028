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
    /// The links of one effectivity, applicability or change action, by role.
    struct Links {
        /// Passes over a relation of any other role.
        void Add(std::string_view role, const ZAVPLMID& target, unsigned position);
        /// Keeps the storage, for the next record.
        void Clear();

        ZAVListPtrZAVCfgSRLinkData models;
        ZAVListPtrZAVCfgSRLinkData criteria;
        ZAVListPtrZAVCfgSRLinkData impacting;
        ZAVListPtrZAVCfgSRLinkData inherited;
        ZAVListPtrZAVCfgSRLinkData inheritedModels;
    };

    /// What the passes make of a record, which its type alone decides.
    enum class Kind { Applicability, Effectivity, ChangeAction, Other };

    ZAVBehaviour VisitImpl(const ZAVPLMID& id, const ZAVIPLMRecordRead& record) override;
    /// Asks the dictionary once for each type that the walk meets.
    Kind KindOf(const support::Operation& op, const ZAVPLMID& id);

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

    /// The effectivity's object in the context, which the fifth pass names after its instance.
    PLMCfgInObject& AddPlaceholder(const support::Operation& op, const PLMCfgInGuid& key);
    /// Also ties the effectivity to its instance. The links hold until the next effectivity.
    Links& ReadEffectivityLinks(const support::Operation& op, const PLMCfgInGuid& key, PLMCfgInObject& placeholder,
                                const support::Record& effectivity);
    /// Gives the instance's key.
    PLMCfgInGuid TieToInstance(const support::Operation& op, const PLMCfgInGuid& key, PLMCfgInObject& placeholder,
                               const ZAVPLMID& instance);

    bool m_processExpressionsCriteria;
    const ZAVCfgExpressionCacheImpl::KeyListMap* m_mapOwner2AttachedModels;

    platform::HashMap<const platform::TypeInfo*, Kind> m_kinds;
    // Kept from one effectivity to the next, with their storage.
    ZAVListPtrZAVPLMSemanticRelation m_relations;
    Links m_effectivityLinks;
};
