#include "query/RelatedObjects.h"

#include "identity/host/Dictionary.h"
#include "query/src/Answers.h"
#include "system/src/Checkpoint.h"

namespace platform {
namespace {

const TypeInfo* Kind(const char* name)
{
    return &Dictionary::Get().At(name);
}

/// From an object of one kind, through the relations of one type that it is an end of, to their other ends.
struct Step {
    const TypeInfo* kind;
    const TypeInfo* relation;
    ByType<const Object*> Object::*relations = &Object::toOf;
    const Object* Object::*otherEnd = &Object::from;
};

/// Gathers all that the expressions of some objects refer to.
class Gatherer {
public:
    explicit Gatherer(bool withDescription) : m_withDescription(withDescription) {}

    void StartFromInstance(const Object& instance)
    {
        instance.holders.ForEach(m_effectivity, [&](const Object::Holder& holder) {
            if (holder.relation && holder.object->relations[*holder.relation].role == SR_Role_FilterableObject) {
                Reach(holder.object);
            }
        });
    }

    void StartFromChange(const Object& change) { ReachAll(change.fromOf, m_applicability); }

    std::vector<const Object*> Finish()
    {
        // The list grows while it is walked.
        for (std::size_t next = 0; next < m_reached.size();) {
            Explore(*m_reached[next++]);
        }
        return std::move(m_reached);
    }

private:
    void Reach(const Object* object)
    {
        if (object != nullptr && m_known.Insert(object)) {
            m_reached.push_back(object);
        }
    }

    void ReachAll(const ByType<const Object*>& objects, const TypeInfo* kind)
    {
        objects.ForEach(kind, [&](const Object* object) { Reach(object); });
    }

    void ReachTargets(const Object& holder, std::initializer_list<std::string_view> roles)
    {
        for (const Object::Relation& relation : holder.relations) {
            if (std::find(roles.begin(), roles.end(), relation.role) != roles.end()) {
                Reach(relation.object);
            }
        }
    }

    void Explore(const Object& object)
    {
        if (object.IsKindOf(m_effectivity)) {
            ExploreEffectivity(object);
        } else if (object.IsKindOf(m_applicability)) {
            Reach(object.from);
            ReachTargets(object,
                         {SR_Role_CriteriaModels, SR_Role_ExpressionCriteria, SR_Role_ExpressionImpactingCriteria});
        } else if (object.IsKindOf(m_context)) {
            ReachTargets(object, {SR_Role_AttachedModel});
        } else if (object.IsKindOf(m_changeAction)) {
            for (const Object::Path& path : object.paths) {
                const ZAVPLMPathTypeH& type = path.GetPathTypeH();
                if (type.IsKindOf(path_ExpressionContext) || type.IsKindOf(path_ExpressionCriteria)) {
                    Reach(path.object);
                }
            }
        } else if (object.id.type->classification == ZAVPLMTypeId_Classification::Entity) {
            ExploreCriterion(object);
        }
    }

    void ExploreEffectivity(const Object& effectivity)
    {
        for (const Object::Relation& relation : effectivity.relations) {
            if (relation.role == SR_Role_FilterableObject && relation.object != nullptr) {
                Reach(relation.object);
                if (const Object* owner = relation.object->from) {
                    ReachAll(owner->fromOf, m_context);
                }
            }
        }
        ReachTargets(effectivity,
                     {SR_Role_CriteriaModels, SR_Role_ExpressionCriteria, SR_Role_ExpressionImpactingCriteria,
                      SR_Role_InheritedEffectivities, SR_Role_InheritedEffectivitiesModels});
    }

    void ExploreCriterion(const Object& criterion)
    {
        for (const Step& step : m_stepsToModel) {
            if (criterion.IsKindOf(step.kind)) {
                (criterion.*step.relations).ForEach(step.relation, [&](const Object* relation) {
                    Reach(relation);
                    Reach(relation->*step.otherEnd);
                });
            }
        }
        if (m_withDescription) {
            ReachAll(criterion.toOf, m_featureOffer);
        }
    }

    const TypeInfo* m_effectivity = Kind(WKMCfgEffectivityName);
    const TypeInfo* m_applicability = Kind(WKMCfgApplicabilityName);
    const TypeInfo* m_context = Kind(WKMCfgContextName);
    const TypeInfo* m_changeAction = Kind(entity_ChangeAction);
    const TypeInfo* m_featureOffer = Kind(rel_ConfigurationFeatures);
    const Step m_stepsToModel[6] = {
        {Kind(entity_ConfigurationOption), Kind(rel_ConfigurationOptions)},
        {Kind(entity_Products), Kind(rel_Products)},
        {Kind(entity_ManufacturingPlan), Kind(rel_ManagedSeries)},
        {Kind(entity_ManufacturingPlanMaster), Kind(rel_SeriesMaster), &Object::fromOf, &Object::to},
        {Kind(entity_Milestone), Kind(rel_ConfigurationItem)},
        {Kind(entity_Track), Kind(rel_ConfigurationCriteria)},
    };

    bool m_withDescription;
    std::vector<const Object*> m_reached;
    HashSet<const Object*> m_known;
};

HRESULT Gather(const char* call, const ZAVListValZAVPLMID& starts, void (Gatherer::*startFrom)(const Object&),
               bool withDescription, ZAVIPLMCompRecordReadSet*& records)
{
    if (const auto fault = Checkpoint(records, call)) {
        return *fault;
    }
    const auto store = Store::Current();
    if (!store->Report().IsEmpty()) {
        return E_FAIL;
    }
    Gatherer gatherer(withDescription);
    for (const ZAVPLMID& start : starts) {
        if (const Object* object = store->Find(start)) {
            (gatherer.*startFrom)(*object);
        }
    }
    records = NewRecordSet(store, gatherer.Finish(), Selection::Everything());
    return S_OK;
}

void AppendPathTargets(const std::vector<const Object*>& holders, const char* kind, ZAVListValZAVPLMID& targets)
{
    HashSet<const Object*> known;
    for (const Object* holder : holders) {
        for (const Object::Path& path : holder->paths) {
            if (path.object != nullptr && path.GetPathTypeH().IsKindOf(kind) && known.Insert(path.object)) {
                targets.Append(ZAVPLMID(path.object->id));
            }
        }
    }
}

} // namespace
} // namespace platform

using platform::Gatherer;

HRESULT ZAVCfgRetrieveExpressionRelatedObjects::RunNavigateQueryForPointedObj(const ZAVListValZAVPLMID& instances,
                                                                              ZAVIPLMCompRecordReadSet*& records,
                                                                              unsigned char withDescription)
{
    return platform::Gather("RunNavigateQueryForPointedObj", instances, &Gatherer::StartFromInstance,
                            withDescription != 0, records);
}

HRESULT
ZAVCfgRetrieveExpressionRelatedObjects::RunNavigateQueryForApplicabilityPointedObj(const ZAVListValZAVPLMID& changes,
                                                                                   ZAVIPLMCompRecordReadSet*& records)
{
    return platform::Gather("RunNavigateQueryForApplicabilityPointedObj", changes, &Gatherer::StartFromChange, true,
                            records);
}

HRESULT ZAVCfgRetrieveExpressionRelatedObjects::RunNavigateQueryForChangeAction(const ZAVListValZAVPLMID& changeActions,
                                                                                ZAVListValZAVPLMID& models,
                                                                                ZAVListValZAVPLMID& criteria)
{
    if (const auto fault = platform::Checkpoint("RunNavigateQueryForChangeAction")) {
        return *fault;
    }
    const auto store = platform::Store::Current();
    if (!store->Report().IsEmpty()) {
        return E_FAIL;
    }
    std::vector<const platform::Object*> holders;
    for (const ZAVPLMID& changeAction : changeActions) {
        if (const platform::Object* holder = store->Find(changeAction)) {
            if (holder->whyUnreadable) {
                return E_ACCESSDENIED;
            }
            holders.push_back(holder);
        }
    }
    platform::AppendPathTargets(holders, path_ExpressionContext, models);
    platform::AppendPathTargets(holders, path_ExpressionCriteria, criteria);
    return S_OK;
}
