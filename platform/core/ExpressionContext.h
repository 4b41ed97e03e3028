#pragma once

#include "core/Containers.h"
#include "core/EvaluatorObjects.h"

/// Owns the objects that expressions name, and so must outlive those expressions. For one thread at a time.
///
/// Each adder takes constant time. For a key that the context holds it gives S_OK and keeps the object that it has, or
/// E_INVALIDARG when that one is of another class; so take what was added from GetEEObject. A model, feature or track
/// passed to an adder must be one of this context, else E_INVALIDARG.
class PLMCfgEeExpressionContext : private platform::LiveObject {
public:
    using Dictionaries = PLMCfgInMap<PLMCfgInString, const PLMCfgEeModelDico*>;
    using SeriesKind = PLMCfgEeSerialVar::SerialExternalType;

    PLMCfgEeExpressionContext() = default;
    PLMCfgEeExpressionContext(const PLMCfgEeExpressionContext&) = delete;
    PLMCfgEeExpressionContext& operator=(const PLMCfgEeExpressionContext&) = delete;
    ~PLMCfgEeExpressionContext() = default;

    /// Creates the date variable.
    void ActivateDate();

    HRESULT AddModelDico(std::unique_ptr<PLMCfgEeModelDico> model);
    /// The one call adds the feature to every model of the context, however many it has or gets.
    HRESULT AddConfigFeature(std::unique_ptr<PLMCfgEeConfigFeature> feature);
    HRESULT AddConfigFeatureOption(const PLMCfgInString& name, const PLMCfgInGuid& key,
                                   const PLMCfgEeDicoObject& feature);
    /// A PLMCfgEeSerialVarValue; the kind is ProductState or ManufacturingPlan.
    HRESULT AddRevision(const PLMCfgEeModelDico& model, SeriesKind kind, const PLMCfgInGuid& key,
                        const PLMCfgInString& name, const PLMCfgInString& revision, unsigned sequenceNumber);
    /// A PLMCfgEeTreeSeriesElement; the kind is TreeProductState or TreeManufacturingPlan.
    HRESULT AddRevision(const PLMCfgEeModelDico& model, SeriesKind kind, const PLMCfgInGuid& key,
                        const PLMCfgInString& name, const PLMCfgInString& revision, const PLMCfgInTreeEvalIndex& index);
    HRESULT AddMilestonesTrack(const PLMCfgEeModelDico& model, const PLMCfgInGuid& key, const PLMCfgInString& name,
                               const PLMCfgInString& discipline);
    HRESULT AddMilestone(const PLMCfgEeMilestonesVar& track, const PLMCfgInGuid& key, const PLMCfgInString& name,
                         const PLMCfgInTreeEvalIndex& index);
    HRESULT AddChangeRef(std::unique_ptr<PLMCfgEePredefEff> change);
    HRESULT AddInheritedEff(std::unique_ptr<PLMCfgEeBasicEff> effectivity);

    /// Null when the context holds nothing under the key.
    PLMCfgEeDicoObject* GetEEObject(const PLMCfgInGuid& key) const { return m_objects.Get(key); }
    /// The map stays the context's. Of models with the same name it holds the one added last.
    HRESULT GetAllDictionariesByName(const Dictionaries*& dictionaries) const;
    /// S_FALSE and null until the date is activated.
    HRESULT GetDate(const PLMCfgEeDateVar*& date) const;

    /// Whether an adder put the object under the owner: an option under a feature, a track under a model, a milestone
    /// under a track, or a product state or manufacturing plan of the kind (of either branching) under a model.
    bool IsUnder(const PLMCfgEeDicoObject& object, const PLMCfgEeDicoObject& owner) const;
    bool IsUnder(const PLMCfgEeDicoObject& object, const PLMCfgEeModelDico& model, SeriesKind kind) const;

private:
    /// An object that was added under an owner, with the kind of series when it is a value of one.
    struct Placement {
        const PLMCfgEeDicoObject* object;
        const PLMCfgEeDicoObject* owner;
        int kind;

        friend bool operator==(const Placement&, const Placement&) = default;
    };

    struct PlacementHash {
        std::size_t operator()(const Placement& placement) const;
    };

    /// The whole of an adder. `isSound` is its verdict on its other arguments; the object is placed under the owner,
    /// if one is given, whether it is new or was held already.
    HRESULT Add(std::string_view call, std::unique_ptr<PLMCfgEeDicoObject> object, bool isSound = true,
                const PLMCfgEeDicoObject* owner = nullptr, int kind = 0);
    bool Holds(const PLMCfgEeDicoObject& object) const { return object.m_context == this; }

    PLMCfgInMap<PLMCfgInGuid, std::unique_ptr<PLMCfgEeDicoObject>> m_objects;
    platform::HashSet<Placement, PlacementHash> m_placements;
    Dictionaries m_dictionaries;
    std::unique_ptr<PLMCfgEeDateVar> m_date;
};
