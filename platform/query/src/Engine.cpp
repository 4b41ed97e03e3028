#include "query/src/Engine.h"

#include "query/src/Matcher.h"

namespace platform {
namespace {

using Objects = std::vector<const Object*>;

/// For each object, those that hops have led to from it.
using Trail = HashMap<const Object*, HashSet<const Object*>>;

/// What a condition has reached so far: its own finds, on top of those of the conditions around it.
class Reach {
public:
    explicit Reach(const Reach* around = nullptr) : m_around(around) {}

    void Add(const Objects& objects)
    {
        for (const Object* object : objects) {
            m_found.Insert(object, object->id.type);
            m_types.Insert(object->id.type);
        }
    }

    template <class Visit>
    void ForEach(const TypeInfo* kind, const Visit& visit) const
    {
        if (m_around != nullptr) {
            m_around->ForEach(kind, visit);
        }
        const auto fits = [&](const auto& entry) { return entry.key->IsKindOf(kind); };
        if (std::none_of(m_types.begin(), m_types.end(), fits)) {
            return;
        }
        for (const auto& [object, type] : m_found) {
            if (type->IsKindOf(kind)) {
                visit(*object);
            }
        }
    }

private:
    const Reach* m_around;
    HashMap<const Object*, const TypeInfo*> m_found;
    HashSet<const TypeInfo*> m_types;
};

bool Takes(const Hop& hop, const ZAVPLMSemanticRelation& relation)
{
    return (!hop.category || *hop.category == relation.category) && (!hop.role || *hop.role == relation.role);
}

bool TakesPaths(const Hop& hop)
{
    return !hop.category && !hop.role;
}

/// Appends the objects that one hop leads to from one object.
void Follow(const Hop& hop, const Object& start, Objects& found)
{
    const auto take = [&](const Object* object) {
        if (object != nullptr && object->IsKindOf(hop.to)) {
            found.push_back(object);
        }
    };
    switch (hop.link) {
    case EndCode::FromEnd:
        take(start.from);
        start.fromOf.ForEach(hop.to, take);
        break;
    case EndCode::ToEnd:
        take(start.to);
        start.toOf.ForEach(hop.to, take);
        break;
    case EndCode::OwnRelations:
        start.fromOf.ForEach(hop.to, [&](const Object* object) {
            take(object->id.type->classification == ZAVPLMTypeId_Classification::Relation ? object : nullptr);
        });
        break;
    case EndCode::PointsAt:
        for (const Object::Relation& relation : start.relations) {
            take(Takes(hop, relation) ? relation.object : nullptr);
        }
        for (const Object::Path& path : start.paths) {
            take(TakesPaths(hop) ? path.object : nullptr);
        }
        break;
    case EndCode::PointedAtBy:
        start.holders.ForEach(hop.to, [&](const Object::Holder& holder) {
            const bool taken =
                holder.relation ? Takes(hop, holder.object->relations[*holder.relation]) : TakesPaths(hop);
            take(taken ? holder.object : nullptr);
        });
        break;
    }
}

/// The objects that a hop leads to from all that has been reached. The trail may be null.
Objects Follow(const Hop& hop, const Reach& reach, Trail* trail)
{
    Objects found;
    reach.ForEach(hop.from, [&](const Object& start) {
        const std::size_t first = found.size();
        Follow(hop, start, found);
        for (std::size_t i = first; trail != nullptr && i < found.size(); ++i) {
            (*trail)[&start].Insert(found[i]);
        }
    });
    return found;
}

/// What a condition finds, some of it more than once, starting from all that the conditions around it have reached.
Objects Apply(const Condition& condition, const Reach& around, const Matcher& matcher, Trail* trail)
{
    Reach reach(&around);   // what a sub-condition starts from
    Reach hopReach(&reach); // a hop also starts from what the sub-conditions of an AnyOf have found
    Objects alternatives;   // those finds, until a hop needs them
    Objects finds;
    for (const Step& step : condition.steps) {
        const auto* hop = std::get_if<Hop>(&step);
        if (hop != nullptr) {
            hopReach.Add(std::exchange(alternatives, {}));
        }
        const Objects found =
            hop != nullptr ? Follow(*hop, hopReach, trail) : Apply(std::get<Condition>(step), reach, matcher, trail);
        if (hop != nullptr || condition.type == ConditionType::AllOf) {
            reach.Add(found);
        } else {
            alternatives.insert(alternatives.end(), found.begin(), found.end());
        }
        finds.insert(finds.end(), found.begin(), found.end());
    }
    std::erase_if(finds, [&](const Object* object) { return matcher.OwnVerdict(condition, *object) == false; });
    return finds;
}

/// A round without criteria: from a reference to the instances that it owns, and on to their references.
Condition ProductStructure()
{
    const TypeInfo* reference = ZAVPLMTypeId_CoreReference.Info();
    const TypeInfo* instance = ZAVPLMTypeId_CoreInstance.Info();
    return {.steps = {Hop{reference, instance, EndCode::FromEnd}, Hop{instance, reference, EndCode::ToEnd}}};
}

/// The treated objects that the store holds.
Objects Treated(const Plan& plan, const Store& store)
{
    Objects objects;
    for (const PhysicalId& id : plan.treated) {
        objects.push_back(store.Find(id));
    }
    std::erase(objects, nullptr);
    return objects;
}

/// The objects found at first, and all that the plan's rounds reach from them.
Objects Navigate(const Plan& plan, const Matcher& matcher, Objects found, Trail* trail = nullptr)
{
    static const Condition kProductStructure = ProductStructure();
    const Condition& criteria = plan.criteria ? *plan.criteria : kProductStructure;
    const int rounds = plan.mode == QueryMode::Navigate ? plan.level : 0;

    Objects reached;
    HashSet<const Object*> known;
    for (int round = 0;; ++round) {
        std::erase_if(found, [&](const Object* object) { return !known.Insert(object); });
        reached.insert(reached.end(), found.begin(), found.end());
        if (found.empty() || round >= rounds) {
            return reached;
        }
        Reach start;
        start.Add(found);
        found = Apply(criteria, start, matcher, trail);
    }
}

/// Appends the ways along the trail that start with `root`, keep to the objects reached, and cannot be prolonged
/// without meeting an object twice. The walk keeps its own stack, as a way may be as long as the repository is large.
void CollectPaths(const Object* root, const Trail& trail, const Objects& reached, std::vector<Objects>& paths)
{
    HashMap<const Object*, bool> isFree;
    for (const Object* object : reached) {
        isFree.Insert(object, true);
    }
    Objects path;
    std::vector<std::pair<const Object*, std::size_t>> pending = {{root, 0}}; // with the length of the way to each
    while (!pending.empty()) {
        const auto [object, depth] = pending.back();
        pending.pop_back();
        for (; path.size() > depth; path.pop_back()) {
            isFree[path.back()] = true;
        }
        path.push_back(object);
        isFree[object] = false;

        const std::size_t pendingBefore = pending.size();
        if (const auto* onward = trail.Find(object)) {
            for (const auto& next : *onward) {
                if (isFree[next.key]) {
                    pending.emplace_back(next.key, path.size());
                }
            }
        }
        if (pending.size() == pendingBefore) {
            paths.push_back(path);
        }
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(pendingBefore), pending.end());
    }
}

/// The objects that a search has to look at: those of the tested types, or just those that a lone test lists by
/// their physical identifiers.
Objects Candidates(const std::vector<const AttributeTest*>& tests, const Store& store)
{
    Objects candidates;
    for (const AttributeTest* test : tests) {
        if (tests.size() == 1 && test->comparison == AttributeTest::Operator::InList &&
            test->attribute == ZAVPLMDicCstDef::s().physicalId) {
            for (const ZAVUnicodeString& text : test->values) {
                candidates.push_back(store.Find(PhysicalId::FromString(text).value_or(PhysicalId())));
            }
        } else {
            store.Objects().ForEach(test->type, [&](const Object* object) { candidates.push_back(object); });
        }
    }
    HashSet<const Object*> known;
    std::erase_if(candidates, [&](const Object* object) { return object == nullptr || !known.Insert(object); });
    return candidates;
}

Objects Search(const Plan& plan, const Store& store)
{
    if (!plan.criteria) {
        return {};
    }
    const Matcher matcher(plan);
    Objects objects = Candidates(TestsOf(*plan.criteria), store);
    std::erase_if(objects, [&](const Object* object) { return matcher.Verdict(*plan.criteria, *object) != true; });
    return objects;
}

} // namespace

bool IsComplete(const Plan& plan)
{
    if (!plan.criteria) {
        return true;
    }
    const auto tests = TestsOf(*plan.criteria);
    return std::all_of(tests.begin(), tests.end(), [](const AttributeTest* test) {
        return test->comparison == AttributeTest::Operator::InList || test->values.size() == 1;
    });
}

std::vector<const Object*> Evaluate(const Plan& plan, const Store& store)
{
    Objects objects =
        plan.mode == QueryMode::Search ? Search(plan, store) : Navigate(plan, Matcher(plan), Treated(plan, store));
    std::erase_if(objects, [&](const Object* object) { return !plan.selection.Covers(*object->id.type); });
    return objects;
}

std::vector<Paths> Expand(const Plan& plan, const Store& store)
{
    const Matcher matcher(plan);
    std::vector<Paths> blocks;
    for (const Object* root : Treated(plan, store)) {
        Trail trail;
        const Objects reached = Navigate(plan, matcher, {root}, &trail);
        CollectPaths(root, trail, reached, blocks.emplace_back());
    }
    return blocks;
}

} // namespace platform
