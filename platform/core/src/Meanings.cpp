#include "core/src/Meanings.h"

#include "core/src/Reduce.h"

#include <algorithm>
#include <cstring>
#include <deque>

namespace platform {
namespace {

using Kind = Criterion::Kind;
using Op = Formula::Op;

constexpr Meanings::Id kFirstDecision = 2;
constexpr std::uint32_t kLineStart = 0; // the number of the empty place, which is met first
constexpr std::int64_t kStepsPerCriterion = 128;

} // namespace

Variable::Variable(const Criterion& criterion)
    : kind(criterion.kind), isTree(criterion.isTree),
      scope(criterion.HasGroup() ? criterion.group.key : criterion.model.key),
      subject(kind == Kind::SingleOption ? PLMCfgInGuid() : criterion.subject.key)
{}

std::size_t Meanings::Decision::Hash::operator()(const Decision& decision) const
{
    std::size_t hash = decision.variable;
    for (const Stretch& stretch : decision.stretches) {
        hash = MixHash(MixHash(hash, stretch.start), stretch.next);
    }
    return hash;
}

/// The places, in ascending order, at which the criterion begins and ceases to hold, by turns.
std::vector<Meanings::Place> Meanings::BordersOf(const Criterion& criterion)
{
    if (criterion.kind == Kind::SingleOption) {
        std::array<std::int64_t, 2> halves{};
        std::memcpy(halves.data(), criterion.subject.key.getArray().data(), sizeof halves);
        return {{halves[0], halves[1], 0}, {halves[0], halves[1], 1}};
    }
    if (!criterion.IsRange()) {
        return {Place{1}};
    }
    const Place& from = criterion.from.index.Levels();
    const Place& to = criterion.to.index.Levels();
    if (criterion.isTree && !(from.empty() && to.empty())) {
        return TreeBorders(from, to);
    }
    if (to.empty() || to.front() == INT64_MAX) {
        return {from};
    }
    return from <= to ? std::vector{from, Place{to.front() + 1}} : std::vector<Place>();
}

/// A tree is laid on the line branch by branch: first the values of a branch, then the branches that leave from them.
std::vector<Meanings::Place> Meanings::TreeBorders(const Place& from, const Place& to)
{
    constexpr std::int64_t kOwnValues = -1;
    const auto onBranch = [](const Place& index, std::size_t level, std::initializer_list<std::int64_t> rest) {
        Place place(index.begin(), index.begin() + static_cast<std::ptrdiff_t>(level));
        place.insert(place.end(), rest);
        return place;
    };
    const std::size_t first = from.empty() ? 0 : from.size() - 1;
    if (to.empty()) {
        return {onBranch(from, first, {kOwnValues, from.back()}), onBranch(from, first, {kOwnValues, INT64_MAX}), from,
                onBranch(from, first, {INT64_MAX})};
    }
    std::vector<Place> borders;
    const bool leadsThere = from.empty() || (from.size() <= to.size() && from.back() <= to[first] &&
                                             std::equal(from.begin(), from.end() - 1, to.begin()));
    for (std::size_t level = first; leadsThere && level < to.size(); ++level) {
        borders.push_back(level < from.size() ? onBranch(to, level, {kOwnValues, from.back()})
                                              : onBranch(to, level, {}));
        borders.push_back(onBranch(to, level, {kOwnValues, to[level] + 1}));
    }
    return borders;
}

Meanings::Id Meanings::Of(const Criterion& criterion)
{
    m_stepsLeft += kStepsPerCriterion;
    Decision decision{m_variables.NumberOf(Variable(criterion)), {{m_places.NumberOf({}), kFalse}}};
    for (const Place& border : BordersOf(criterion)) {
        const Id next = decision.stretches.back().next == kFalse ? kTrue : kFalse;
        if (border.empty()) {
            decision.stretches.clear();
        }
        decision.stretches.push_back({m_places.NumberOf(border), next});
    }
    return Number(decision);
}

Meanings::Id Meanings::Of(const PLMCfgEeDnf::Term& term)
{
    std::vector<Id> factors = {kTrue};
    for (const auto& [criterion, isNegated] : term) {
        factors.push_back(isNegated ? Not(Of(criterion)) : Of(criterion));
    }
    return Join(Op::And, std::move(factors));
}

/// The variables get their numbers, and so their places in every decision, level by level from the root: where a
/// variable decides near the root, the diagram is narrow, and a chain of And and Or is as large as it is deep.
void Meanings::NumberVariables(const Formula& formula)
{
    if (formula.Size() == 0) {
        return;
    }
    std::vector<bool> isMet(formula.Size());
    std::vector<Formula::Id> level = {formula.Root()};
    isMet[formula.Root()] = true;
    for (std::size_t next = 0; next < level.size(); ++next) {
        const Formula::Id node = level[next];
        if (formula.OpOf(node) == Op::Leaf) {
            m_variables.NumberOf(Variable(formula.CriterionOf(node)));
            continue;
        }
        for (const Formula::Id operand : formula.OperandsOf(node)) {
            if (!isMet[operand]) {
                isMet[operand] = true;
                level.push_back(operand);
            }
        }
    }
}

std::vector<Meanings::Id> Meanings::OfEachNode(const Formula& formula)
{
    NumberVariables(formula);
    std::vector<Id> meanings(formula.Size());
    for (Formula::Id node = 0; node < formula.Size(); ++node) {
        const Op op = formula.OpOf(node);
        const Formula::Ids operands = formula.OperandsOf(node);
        if (op == Op::Leaf) {
            meanings[node] = Of(formula.CriterionOf(node));
        } else if (op == Op::Not) {
            meanings[node] = Not(meanings[operands.front()]);
        } else if (op == Op::And || op == Op::Or) {
            std::vector<Id> parts(operands.size());
            std::transform(operands.begin(), operands.end(), parts.begin(), [&](auto part) { return meanings[part]; });
            meanings[node] = Join(op, std::move(parts));
        } else {
            meanings[node] = op == Op::True ? kTrue : kFalse;
        }
    }
    return meanings;
}

Meanings::Id Meanings::Join(Op op, std::vector<Id> operands)
{
    return ReduceInPairs(std::move(operands), [&](Id left, Id right) { return Join(op, left, right); });
}

Meanings::Id Meanings::Number(const Decision& decision)
{
    return decision.stretches.size() == 1 ? decision.stretches.front().next
                                          : kFirstDecision + m_decisions.NumberOf(decision);
}

std::uint32_t Meanings::VariableOf(Id meaning) const
{
    return meaning < kFirstDecision ? UINT32_MAX : m_decisions[meaning - kFirstDecision].variable;
}

/// The answer that needs no walk, if there is one. Orders the operands of And and Or.
std::optional<Meanings::Id> Meanings::Known(Op op, Id& left, Id& right) const
{
    if (op == Op::Not) {
        if (right < kFirstDecision) {
            return right == kTrue ? kFalse : kTrue;
        }
    } else {
        if (right < left) {
            std::swap(left, right);
        }
        const Id neutral = op == Op::And ? kTrue : kFalse;
        if (left == neutral || left == right) {
            return right;
        }
        if (left < kFirstDecision) {
            return left;
        }
    }
    if (right == kUnknown) {
        return kUnknown;
    }
    if (const Id* known = m_applied.Find({static_cast<Id>(op), left, right})) {
        return *known;
    }
    return std::nullopt;
}

/// A walk along the line of the earlier of two operands' variables, through the stretches of both at once.
struct Meanings::Walk {
    Op op;
    Id left;
    Id right;
    Decision merged;
    std::array<Stretch, 2> wholeLines;
    std::array<std::span<const Stretch>, 2> sides;
    std::uint32_t start = kLineStart; ///< of the present pair
};

Meanings::Id Meanings::Apply(Op op, Id left, Id right)
{
    if (const std::optional<Id> known = Known(op, left, right)) {
        return *known;
    }
    // The walks that wait for the meaning of a pair of stretches; each one's place in memory stays while it waits.
    std::deque<Walk> walks;
    const auto start = [&](Op walkOp, Id walkLeft, Id walkRight) {
        Walk& walk = walks.emplace_back(Walk{walkOp,
                                             walkLeft,
                                             walkRight,
                                             Decision{std::min(VariableOf(walkLeft), VariableOf(walkRight)), {}},
                                             {{{kLineStart, walkLeft}, {kLineStart, walkRight}}},
                                             {},
                                             kLineStart});
        // A decision's stretches stay where they are while more decisions are numbered.
        for (std::size_t side = 0; side < 2; ++side) {
            const Id next = walk.wholeLines[side].next;
            walk.sides[side] = VariableOf(next) == walk.merged.variable
                                   ? std::span<const Stretch>(m_decisions[next - kFirstDecision].stretches)
                                   : std::span<const Stretch>(&walk.wholeLines[side], 1);
        }
    };
    start(op, left, right);
    for (;;) {
        Walk& walk = walks.back();
        Id pairLeft = walk.sides[0][0].next;
        Id pairRight = walk.sides[1][0].next;
        std::optional<Id> next = --m_stepsLeft < 0 ? kUnknown : Known(walk.op, pairLeft, pairRight);
        if (!next) {
            start(walk.op, pairLeft, pairRight);
            continue;
        }
        // Hands the meaning to the walk that waits for it, and each walk that ends to the one before it.
        for (std::optional<Id> done = Step(walks.back(), *next); done; done = Step(walks.back(), *next)) {
            const Walk& ended = walks.back();
            m_applied.Insert({static_cast<Id>(ended.op), ended.left, ended.right}, *done);
            walks.pop_back();
            if (walks.empty()) {
                return *done;
            }
            next = done;
        }
    }
}

/// Takes the meaning of the walk's present pair of stretches and moves on to the next pair. Gives the walk's meaning
/// when it has reached the end of the line.
std::optional<Meanings::Id> Meanings::Step(Walk& walk, Id next)
{
    if (next == kUnknown) {
        return kUnknown;
    }
    const auto precedes = [&](const Stretch& a, const Stretch& b) { return m_places[a.start] < m_places[b.start]; };
    const auto decidesAlone = [&](Id meaning) {
        return walk.op != Op::Not && meaning == (walk.op == Op::And ? kFalse : kTrue);
    };
    auto& sides = walk.sides;
    if (walk.merged.stretches.empty() || walk.merged.stretches.back().next != next) {
        walk.merged.stretches.push_back({walk.start, next});
    }
    // The next border that matters is that of a side which decides alone, or else the nearer one.
    const bool leftIsNearer = sides[1].size() == 1 || (sides[0].size() > 1 && precedes(sides[0][1], sides[1][1]));
    const bool leftLeads = decidesAlone(sides[0][0].next) || (!decidesAlone(sides[1][0].next) && leftIsNearer);
    auto& leader = sides[leftLeads ? 0 : 1];
    auto& follower = sides[leftLeads ? 1 : 0];
    if (leader.size() == 1) {
        return Number(walk.merged);
    }
    leader = leader.subspan(1);
    walk.start = leader[0].start;
    follower = {std::upper_bound(follower.begin() + 1, follower.end(), leader[0], precedes) - 1, follower.end()};
    return std::nullopt;
}

} // namespace platform
