#include "query/src/Engine.h"

#include "query/src/Matcher.h"

#include <array>
#include <cstdint>
#include <iterator>

namespace platform {
namespace {

using Objects = std::vector<const Object*>;

/// An object with its exact type, which keeps a query from looking at the object only to sort it.
struct Found {
    const Object* object;
    const TypeInfo* type;
};

using Finds = std::vector<Found>;

/// For each object, those that hops have led to from it.
using Trail = HashMap<const Object*, HashSet<const Object*>>;

/// A set of objects, kept as a bit for each 16 bytes of the pages where they lie. Objects that were made together
/// share their words, and a query tends to reach them together, so the set stays small and is read in order.
class ObjectSet {
public:
    /// Adds the object unless it is there, and tells whether it did.
    bool Insert(const Object* object)
    {
        const auto address = reinterpret_cast<std::uintptr_t>(object);
        std::uint64_t& word = WordOf(address);
        const std::uint64_t bit = std::uint64_t{1} << (address >> kGrainBits & 63);
        const bool isNew = (word & bit) == 0;
        word |= bit;
        return isNew;
    }

private:
    static constexpr int kGrainBits = 4; // no two objects start in one 16 bytes
    static constexpr int kPageBits = 12; // 256 of those to a page
    static_assert(sizeof(Object) >= std::size_t{1} << kGrainBits);
    using Page = std::array<std::uint64_t, (std::size_t{1} << (kPageBits - kGrainBits)) / 64>;

    std::uint64_t& WordOf(std::uintptr_t address)
    {
        const std::uintptr_t page = address >> kPageBits;
        if (m_last == nullptr || page != m_lastPage) {
            m_last = &m_pages[page]; // the only insertion, so the pointer is current until the next one
            m_lastPage = page;
        }
        return (*m_last)[(address >> (kGrainBits + 6)) & (m_last->size() - 1)];
    }

    HashMap<std::uintptr_t, Page> m_pages;
    std::uintptr_t m_lastPage = 0;
    Page* m_last = nullptr;
};

/// What a condition has reached so far: its own finds, on top of those of the conditions around it. Its own finds are
/// kept by exact type, so that a hop visits only the objects that it starts from.
class Reach {
public:
    explicit Reach(const Reach* around = nullptr) : m_around(around) {}

    void Add(const Finds& finds)
    {
        for (const Found& found : finds) {
            if (m_known.Insert(found.object)) {
                GroupOf(found.type).members.push_back({found.object, m_count++});
            }
        }
    }

    /// Visits each object of the kind, those of the conditions around first, and then its own in the order added.
    template <class Visit>
    void ForEach(const TypeInfo* kind, const Visit& visit) const
    {
        if (m_around != nullptr) {
            m_around->ForEach(kind, visit);
        }
        InOrder([&](const Group& group) { return group.type->IsKindOf(kind); },
                [&](const Object* object, const TypeInfo*) { visit(*object); });
    }

    /// Its own finds, once each, in the order added.
    Finds Own() const
    {
        Finds finds;
        finds.reserve(m_count);
        InOrder([](const Group&) { return true; },
                [&](const Object* object, const TypeInfo* type) {
                    finds.push_back({object, type});
                });
        return finds;
    }

private:
    struct Member {
        const Object* object;
        std::size_t position; ///< in the order added
    };

    struct Group {
        const TypeInfo* type;
        std::vector<Member> members;
    };

    Group& GroupOf(const TypeInfo* type)
    {
        if (m_last < m_groups.size() && m_groups[m_last].type == type) {
            return m_groups[m_last];
        }
        const auto isFor = [&](const Group& group) { return group.type == type; };
        m_last = static_cast<std::size_t>(std::find_if(m_groups.begin(), m_groups.end(), isFor) - m_groups.begin());
        return m_last < m_groups.size() ? m_groups[m_last] : m_groups.emplace_back(Group{type, {}});
    }

    /// Visits the members of the groups that it picks, merged back into the order in which they were added.
    template <class Picks, class Visit>
    void InOrder(const Picks& picks, const Visit& visit) const
    {
        std::vector<std::pair<const Group*, std::size_t>> picked; // each with the next member to visit
        for (const Group& group : m_groups) {
            if (picks(group)) {
                picked.emplace_back(&group, 0);
            }
        }
        if (picked.size() == 1) {
            const std::vector<Member>& members = picked.front().first->members;
            for (std::size_t i = 0; i < members.size(); ++i) {
                if (i + kAhead < members.size()) {
                    Prefetch(members[i + kAhead].object);
                }
                visit(members[i].object, picked.front().first->type);
            }
            return;
        }
        for (;;) {
            std::pair<const Group*, std::size_t>* first = nullptr;
            for (auto& candidate : picked) {
                const auto& [group, next] = candidate;
                if (next < group->members.size() &&
                    (first == nullptr ||
                     group->members[next].position < first->first->members[first->second].position)) {
                    first = &candidate;
                }
            }
            if (first == nullptr) {
                return;
            }
            visit(first->first->members[first->second].object, first->first->type);
            ++first->second;
        }
    }

    /// How many objects ahead a walk asks for the memory of the one that it will visit: a hop reads all parts of an
    /// object, and a large repository has most of them far from the processor.
    static constexpr std::size_t kAhead = 8;

    static void Prefetch(const Object* object)
    {
        const auto* bytes = reinterpret_cast<const char*>(object);
        for (std::size_t offset = 0; offset < sizeof(Object); offset += 64) {
            __builtin_prefetch(bytes + offset);
        }
        __builtin_prefetch(bytes + sizeof(Object) - 1);
    }

    const Reach* m_around;
    ObjectSet m_known;
    std::vector<Group> m_groups;
    std::size_t m_last = 0; ///< the group that the last object went to
    std::size_t m_count = 0;
};

bool Takes(const Hop& hop, const ZAVPLMSemanticRelation& relation)
{
    return (!hop.category || *hop.category == relation.category) && (!hop.role || *hop.role == relation.role);
}

bool TakesPaths(const Hop& hop)
{
    return !hop.category && !hop.role;
}

/// Appends the objects that one hop leads to from one object. The lists of ends are grouped by type, and the objects
/// in them are not looked at unless the hop needs more than their type.
void Follow(const Hop& hop, const Object& start, Finds& found)
{
    const auto take = [&](const Object* object) {
        if (object != nullptr && object->IsKindOf(hop.to)) {
            found.push_back({object, object->id.type});
        }
    };
    const auto takeOfType = [&](const Object* object, const TypeInfo* type) { found.push_back({object, type}); };
    switch (hop.link) {
    case EndCode::FromEnd:
        take(start.from);
        start.fromOf.ForEach(hop.to, takeOfType);
        break;
    case EndCode::ToEnd:
        take(start.to);
        start.toOf.ForEach(hop.to, takeOfType);
        break;
    case EndCode::OwnRelations:
        start.fromOf.ForEach(hop.to, [&](const Object* object, const TypeInfo* type) {
            if (type->classification == ZAVPLMTypeId_Classification::Relation) {
                takeOfType(object, type);
            }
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
        start.holders.ForEach(hop.to, [&](const Object::Holder& holder, const TypeInfo* type) {
            if (holder.relation ? Takes(hop, holder.object->relations[*holder.relation]) : TakesPaths(hop)) {
                takeOfType(holder.object, type);
            }
        });
        break;
    }
}

/// The objects that a hop leads to from all that has been reached. The trail may be null.
Finds Follow(const Hop& hop, const Reach& reach, Trail* trail)
{
    Finds found;
    reach.ForEach(hop.from, [&](const Object& start) {
        const std::size_t first = found.size();
        Follow(hop, start, found);
        for (std::size_t i = first; trail != nullptr && i < found.size(); ++i) {
            (*trail)[&start].Insert(found[i].object);
        }
    });
    return found;
}

/// What a condition finds, once each, starting from all that the conditions around it have reached.
Finds Apply(const Condition& condition, const Reach& around, const Matcher& matcher, Trail* trail)
{
    const bool isAllOf = condition.type == ConditionType::AllOf;
    Reach reach(&around);   // what a sub-condition starts from; all that an AllOf finds
    Reach hopReach(&reach); // a hop also starts from what the sub-conditions of an AnyOf have found
    Finds alternatives;     // those finds, until a hop needs them
    Finds finds;            // what an AnyOf finds
    ObjectSet found;        // and which of it it has
    for (const Step& step : condition.steps) {
        const auto* hop = std::get_if<Hop>(&step);
        if (hop != nullptr) {
            hopReach.Add(std::exchange(alternatives, {}));
        }
        const Finds stepFinds =
            hop != nullptr ? Follow(*hop, hopReach, trail) : Apply(std::get<Condition>(step), reach, matcher, trail);
        if (hop != nullptr || isAllOf) {
            reach.Add(stepFinds);
        } else {
            alternatives.insert(alternatives.end(), stepFinds.begin(), stepFinds.end());
        }
        if (!isAllOf) {
            std::copy_if(stepFinds.begin(), stepFinds.end(), std::back_inserter(finds),
                         [&](const Found& find) { return found.Insert(find.object); });
        }
    }
    if (isAllOf) {
        finds = reach.Own();
    }
    if (!condition.tests.empty()) {
        std::erase_if(finds, [&](const Found& find) { return matcher.OwnVerdict(condition, *find.object) == false; });
    }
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
Finds Treated(const Plan& plan, const Store& store)
{
    Finds finds;
    for (const PhysicalId& id : plan.treated) {
        if (const Object* object = store.Find(id)) {
            finds.push_back({object, object->id.type});
        }
    }
    return finds;
}

/// The objects found at first, and all that the plan's rounds reach from them.
Finds Navigate(const Plan& plan, const Matcher& matcher, Finds found, Trail* trail = nullptr)
{
    static const Condition kProductStructure = ProductStructure();
    const Condition& criteria = plan.criteria ? *plan.criteria : kProductStructure;
    const int rounds = plan.mode == QueryMode::Navigate ? plan.level : 0;

    Finds reached;
    ObjectSet known;
    for (int round = 0;; ++round) {
        std::erase_if(found, [&](const Found& find) { return !known.Insert(find.object); });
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
    if (plan.mode == QueryMode::Search) {
        Objects objects = Search(plan, store);
        std::erase_if(objects, [&](const Object* object) { return !plan.selection.Covers(*object->id.type); });
        return objects;
    }
    // An answer holds objects of few types, so each type is judged once.
    std::vector<std::pair<const TypeInfo*, bool>> covered;
    const auto covers = [&](const TypeInfo* type) {
        const auto known =
            std::find_if(covered.begin(), covered.end(), [&](const auto& seen) { return seen.first == type; });
        return known != covered.end() ? known->second : covered.emplace_back(type, plan.selection.Covers(*type)).second;
    };
    Objects objects;
    for (const Found& find : Navigate(plan, Matcher(plan), Treated(plan, store))) {
        if (covers(find.type)) {
            objects.push_back(find.object);
        }
    }
    return objects;
}

std::vector<Paths> Expand(const Plan& plan, const Store& store)
{
    const Matcher matcher(plan);
    std::vector<Paths> blocks;
    for (const Found& root : Treated(plan, store)) {
        Trail trail;
        Objects reached;
        for (const Found& find : Navigate(plan, matcher, {root}, &trail)) {
            reached.push_back(find.object);
        }
        CollectPaths(root.object, trail, reached, blocks.emplace_back());
    }
    return blocks;
}

} // namespace platform
