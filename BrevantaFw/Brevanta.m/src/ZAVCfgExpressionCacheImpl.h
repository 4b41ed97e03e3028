#pragma once

#include "core/BinaryExpression.h"
#include "core/ExpressionContext.h"
#include "core/XmlWriter.h"
#include "system/Collections.h"

#include <memory>
#include <vector>

/// The evaluator objects, compiled expressions and descriptions made from the records of one query. The builder fills
/// it, the read operations look things up in it, and the XML writer asks it for descriptions. For one thread at a time.
class ZAVCfgExpressionCacheImpl final : public PLMCfgXMLV2IModelerContext {
public:
    PLMCFG_DECLARE_TYPE;

    using KeyMap = PLMCfgInMapVal<PLMCfgInGuid, PLMCfgInGuid>;
    using KeyListMap = PLMCfgInMapVal<PLMCfgInGuid, PLMCfgInListVal<PLMCfgInGuid>>;

    /// The description of one object.
    struct MapValues {
        ZAVUnicodeString m_revision;
        ZAVUnicodeString m_sequenceOrder;
        ZAVUnicodeString m_name;
        ZAVUnicodeString m_currentState;
    };

    explicit ZAVCfgExpressionCacheImpl(bool withDescription);

    /// The key's description, empty if it is new. The reference holds until the next call.
    MapValues& RegisterObjectForDescription(const PLMCfgInGuid& key);

    // This and the getters give E_FAIL, and leave their result alone, for an object without a description.
    HRESULT GetMapValuesFromPLMCfgInObject(const PLMCfgInObject& object, const MapValues*& values) const;

    HRESULT GetDisplayName(const PLMCfgInObject& object, PLMCfgInString& text) const override;
    HRESULT GetModelMarketingName(const PLMCfgInObject& object, PLMCfgInString& text) const override;
    HRESULT GetModelCurrentState(const PLMCfgInObject& object, PLMCfgInString& text) const override;
    HRESULT GetProductStateRevision(const PLMCfgInObject& object, PLMCfgInString& text) const override;
    HRESULT GetProductStateMarketingName(const PLMCfgInObject& object, PLMCfgInString& text) const override;
    HRESULT GetProductStateCurrentState(const PLMCfgInObject& object, PLMCfgInString& text) const override;
    HRESULT GetManufacturingPlanRevision(const PLMCfgInObject& object, PLMCfgInString& text) const override;
    HRESULT GetManufacturingPlanDisplayName(const PLMCfgInObject& object, PLMCfgInString& text) const override;
    HRESULT GetManufacturingPlanCurrentState(const PLMCfgInObject& object, PLMCfgInString& text) const override;
    HRESULT GetOptionSequenceOrder(const PLMCfgInObject& object, PLMCfgInIntHolder& order) const override;

    /// Owns every evaluator object.
    const std::unique_ptr<PLMCfgEeExpressionContext> m_pExpressionContext;
    /// The compiled data of an effectivity, an applicability or a change action; the evaluator object of anything
    /// else but an option.
    PLMCfgInMap<PLMCfgInGuid, PLMCfgInObject*> m_mapGuid2Object;
    /// The identifier of an applicability or a change action; of an effectivity, that of its instance.
    PLMCfgInMapVal<PLMCfgInGuid, ZAVPLMID> m_mapGuid2PLMID;
    KeyMap m_mapOwner2Applicability;
    KeyMap m_mapInstance2Effectivity;
    /// 1 when a link of the instance's effectivity is out of sync, else 0.
    PLMCfgInMapVal<PLMCfgInGuid, PLMCfgInIntHolder> m_mapInstance2SyncFlag;
    /// The models attached to the instance's owner.
    KeyListMap m_mapInstance2AttachedModels;
    PLMCfgInSet<std::unique_ptr<PLMCfgBinaryExprData>> m_setExpressionData;
    const bool m_withDescription;

    /// The change references and inherited effectivities that the latest read gave an expression.
    mutable std::vector<PLMCfgEeEffectivity*> m_restituted;

private:
    ZAVHashDico<MapValues> m_descriptions;
};
