// The expression context, which owns the dictionary objects that expressions name: one object for each key, the place
// of each under its feature, model or track, the models by name, and the date once it is activated.
#include "core/ExpressionContext.h"

#include "core/src/expressions/Hashing.h"
#include "core/src/expressions/Series.h"
#include "system/src/Checkpoint.h"

using platform::Cast;
using platform::Checkpoint;

// Keeps each dictionary object once under its key and records separately where it belongs. Each
// adder builds or takes an object, works out whether its owner and arguments will do, and leaves
// the rest to Add, which stores the object and then its placement, a triple of object, owner and
// kind. IsUnder later asks for the same triple, so adders and readers must agree on the kind.
// Owners are tested with Holds, so a model, feature or track goes in before what is placed under
// it.
void PLMCfgEeExpressionContext::ActivateDate()
{
    // A second call keeps the first object, so a pointer that GetDate has handed out stays good.
    if (!m_date) {
        m_date = std::make_unique<PLMCfgEeDateVar>();
        m_date->m_context = this;
    }
}

namespace {

// A series and its branching form share one number: ProductState and TreeProductState both give
// that of Criterion::Kind::ProductState. A revision added under either is therefore found by
// asking for either.
int PlacementKindOf(PLMCfgEeSerialVar::SerialExternalType kind)
{
    return static_cast<int>(platform::CriterionKindOf(kind));
}

} // namespace

// Mixes addresses, not keys. The mix depends on order, so an object under an owner and the owner
// under the object hash differently.
std::size_t PLMCfgEeExpressionContext::PlacementHash::operator()(const Placement& placement) const
{
    const std::hash<const void*> hash;
    return platform::MixHash(platform::MixHash(hash(placement.object), hash(placement.owner)),
                             static_cast<std::size_t>(placement.kind));
}

bool PLMCfgEeExpressionContext::IsUnder(const PLMCfgEeDicoObject& object, const PLMCfgEeDicoObject& owner) const
{
    // Matches only a placement recorded with kind 0; one recorded under another kind needs the
    // overload that takes the series.
    return m_placements.Contains({&object, &owner, 0});
}

bool PLMCfgEeExpressionContext::IsUnder(const PLMCfgEeDicoObject& object, const PLMCfgEeModelDico& model,
                                        SeriesKind kind) const
{
    return m_placements.Contains({&object, &model, PlacementKindOf(kind)});
}

// A key already held is no error: the object held stays, the new one is dropped on return, and
// only the placement is added. An option added under two features is thus one object with two
// placements.
HRESULT PLMCfgEeExpressionContext::Add(std::string_view call, std::unique_ptr<PLMCfgEeDicoObject> object, bool isSound,
                                       const PLMCfgEeDicoObject* owner, int kind)
{
    if (const auto fault = Checkpoint(call)) {
        return *fault;
    }
    if (!object || !isSound) {
        return E_INVALIDARG;
    }
    auto& held = m_objects[object->getGuid()];
    // One key cannot stand for two classes. The object held is left untouched by the refusal.
    if (held && held->dType() != object->dType()) {
        return E_INVALIDARG;
    }
    if (!held) {
        held = std::move(object);
        held->m_context = this;
        // The map by name borrows the pointer; m_objects owns the model.
        if (const auto* model = Cast<PLMCfgEeModelDico>(held.get())) {
            m_dictionaries.Put(model->getName(), model);
        }
    }
    if (owner != nullptr) {
        // Uses the object held, because the argument has been moved from or is a duplicate about
        // to go.
        m_placements.Insert({held.get(), owner, kind});
    }
    return S_OK;
}

HRESULT PLMCfgEeExpressionContext::AddModelDico(std::unique_ptr<PLMCfgEeModelDico> model)
{
    return Add("AddModelDico", std::move(model));
}

HRESULT PLMCfgEeExpressionContext::AddConfigFeature(std::unique_ptr<PLMCfgEeConfigFeature> feature)
{
    return Add("AddConfigFeature", std::move(feature));
}

HRESULT PLMCfgEeExpressionContext::AddConfigFeatureOption(const PLMCfgInString& name, const PLMCfgInGuid& key,
                                                          const PLMCfgEeDicoObject& feature)
{
    return Add("AddConfigFeatureOption", std::make_unique<PLMCfgEeOption>(name, key),
               Holds(feature) && Cast<PLMCfgEeConfigFeature>(&feature) != nullptr, &feature);
}

HRESULT PLMCfgEeExpressionContext::AddRevision(const PLMCfgEeModelDico& model, SeriesKind kind, const PLMCfgInGuid& key,
                                               const PLMCfgInString& name, const PLMCfgInString& revision,
                                               unsigned sequenceNumber)
{
    // Branching series go through the overload that takes an index. Here sequence number 7 becomes
    // the index with the single level 7.
    const bool isPlain = kind == PLMCfgEeSerialVar::ProductState || kind == PLMCfgEeSerialVar::ManufacturingPlan;
    return Add("AddRevision",
               std::make_unique<PLMCfgEeSerialVarValue>(name, key, PLMCfgInTreeEvalIndex({sequenceNumber}), revision),
               Holds(model) && isPlain, &model, PlacementKindOf(kind));
}

HRESULT PLMCfgEeExpressionContext::AddRevision(const PLMCfgEeModelDico& model, SeriesKind kind, const PLMCfgInGuid& key,
                                               const PLMCfgInString& name, const PLMCfgInString& revision,
                                               const PLMCfgInTreeEvalIndex& index)
{
    return Add("AddRevision", std::make_unique<PLMCfgEeTreeSeriesElement>(name, key, index, revision),
               Holds(model) && platform::Branches(kind) && !index.IsEmpty(), &model, PlacementKindOf(kind));
}

HRESULT PLMCfgEeExpressionContext::AddMilestonesTrack(const PLMCfgEeModelDico& model, const PLMCfgInGuid& key,
                                                      const PLMCfgInString& name, const PLMCfgInString& discipline)
{
    return Add("AddMilestonesTrack", std::make_unique<PLMCfgEeMilestonesVar>(name, key, discipline), Holds(model),
               &model);
}

HRESULT PLMCfgEeExpressionContext::AddMilestone(const PLMCfgEeMilestonesVar& track, const PLMCfgInGuid& key,
                                                const PLMCfgInString& name, const PLMCfgInTreeEvalIndex& index)
{
    // The place of a milestone is under its track, not its model, so tying it to a model takes two
    // lookups.
    return Add("AddMilestone", std::make_unique<PLMCfgEeMilestone>(name, key, index), Holds(track) && !index.IsEmpty(),
               &track);
}

HRESULT PLMCfgEeExpressionContext::AddChangeRef(std::unique_ptr<PLMCfgEePredefEff> change)
{
    return Add("AddChangeRef", std::move(change));
}

HRESULT PLMCfgEeExpressionContext::AddInheritedEff(std::unique_ptr<PLMCfgEeBasicEff> effectivity)
{
    return Add("AddInheritedEff", std::move(effectivity));
}

HRESULT PLMCfgEeExpressionContext::GetAllDictionariesByName(const Dictionaries*& dictionaries) const
{
    if (const auto fault = Checkpoint(dictionaries, "GetAllDictionariesByName")) {
        return *fault;
    }
    // Hands out the context's own map, not a copy: models added later show in it, and it lasts no
    // longer than the context.
    dictionaries = &m_dictionaries;
    return S_OK;
}

HRESULT PLMCfgEeExpressionContext::GetDate(const PLMCfgEeDateVar*& date) const
{
    date = nullptr;
    if (const auto fault = Checkpoint("GetDate")) {
        return *fault;
    }
    date = m_date.get();
    // S_FALSE is a success code, so a caller that tests only for failure must still check for
    // null.
    return date != nullptr ? S_OK : S_FALSE;
}
