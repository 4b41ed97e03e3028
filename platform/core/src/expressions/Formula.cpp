// The formula's nodes as they are added and imported, and SetRoot, which keeps only what the root reaches and merges
// into an And or an Or the like junctions that only it uses; and the hash of a criterion.
#include "core/Formula.h"

#include "core/src/expressions/Hashing.h"

#include <algorithm>
#include <array>

namespace platform {

// Stores an expression as a list of nodes in which operands come before the nodes that use them,
// so one pass up or down the ids settles the operands or the users first. A node holds a range of
// the shared operand list, and a leaf also a position among the criteria. Adding only appends,
// which can leave nodes that nothing uses; SetRoot then rebuilds the lists around the chosen root
// and renumbers, so ids taken before it may no longer hold.
Formula Formula::Constant(bool value)
{
    Formula formula;
    formula.AddConstant(value);
    return formula;
}

void Formula::Clear()
{
    m_nodes.clear();
    m_operands.clear();
    m_criteria.clear();
}

Formula::Id Formula::Add(Op op, Ids operands)
{
    // An And of nothing is true and an Or of nothing is false. A single operand is returned as it
    // is, so the id given back need not be that of the last node.
    if ((op == Op::And || op == Op::Or) && operands.size() < 2) {
        return operands.empty() ? AddConstant(op == Op::And) : operands.front();
    }
    std::uint32_t depth = 0;
    for (const Id operand : operands) {
        depth = std::max(depth, DepthOf(operand) + 1);
    }
    // The start of the range is the length before the operands are appended: with 5 stored, a node
    // of two gets first 5 and count 2.
    m_nodes.push_back({.op = op,
                       .first = static_cast<std::uint32_t>(m_operands.size()),
                       .count = static_cast<std::uint32_t>(operands.size()),
                       .depth = depth});
    m_operands.insert(m_operands.end(), operands.begin(), operands.end());
    return Root();
}

Formula::Id Formula::AddLeaf(Criterion criterion, Ids definition)
{
    const Id leaf = Add(Op::Leaf, definition);
    m_nodes[leaf].criterion = static_cast<std::uint32_t>(m_criteria.size());
    m_criteria.push_back(std::move(criterion));
    return leaf;
}

Formula::Id Formula::Import(const Formula& other)
{
    return Import(other, [this](const Criterion& criterion, Ids definition) { return AddLeaf(criterion, definition); });
}

std::vector<Formula::Fate> Formula::FatesUnder(Id root) const
{
    std::vector<Fate> fates(Size(), Fate::Dropped);
    fates[root] = Fate::Kept;
    // Users have higher ids, so a node's fate is final when the walk reaches it. Node 0 has
    // nothing before it and so no operands to mark.
    for (Id node = root; node > 0; --node) {
        if (fates[node] == Fate::Dropped) {
            continue;
        }
        const bool isJunction = OpOf(node) == Op::And || OpOf(node) == Op::Or;
        for (const Id operand : OperandsOf(node)) {
            // Only the first mention can merge; a second finds the fate no longer Dropped and
            // makes it Kept, so a shared junction is not copied into each of its users.
            const bool merges = isJunction && OpOf(operand) == OpOf(node) && fates[operand] == Fate::Dropped;
            fates[operand] = merges ? Fate::Merged : Fate::Kept;
        }
    }
    return fates;
}

bool Formula::IsKeptWhole(Id root) const
{
    // Every node but the root has a user, which comes after it, so that the root reaches them all; and no junction has
    // a like junction among its operands, so that nothing merges.
    constexpr std::size_t kMostNodes = 256;
    // False here means only that the full pass must decide.
    if (root != Root() || Size() > kMostNodes) {
        return false;
    }
    std::array<std::uint64_t, kMostNodes / 64> used{};
    for (Id node = 0; node <= root; ++node) {
        const bool isJunction = OpOf(node) == Op::And || OpOf(node) == Op::Or;
        for (const Id operand : OperandsOf(node)) {
            if (isJunction && OpOf(operand) == OpOf(node)) {
                return false;
            }
            // One bit for each node: node 70 is bit 6 of word 1.
            used[operand / 64] |= std::uint64_t{1} << (operand % 64);
        }
    }
    for (Id node = 0; node < root; ++node) {
        if ((used[node / 64] >> (node % 64) & 1U) == 0) {
            return false;
        }
    }
    return true;
}

void Formula::SetRoot(Id root)
{
    if (IsKeptWhole(root)) {
        return;
    }
    const std::vector<Fate> fates = FatesUnder(root);
    // Nodes after the root are Dropped, so this also fails when the root is not last.
    if (std::all_of(fates.begin(), fates.end(), [](Fate fate) { return fate == Fate::Kept; })) {
        return;
    }
    Formula kept;
    std::vector<Id> renumbered(root + 1, kNone);
    std::vector<Id> operands;
    std::vector<Id> pending;
    for (Id node = 0; node <= root; ++node) {
        if (fates[node] != Fate::Kept) {
            continue;
        }
        operands.clear();
        for (pending.push_back(node); !pending.empty();) {
            const Id next = pending.back();
            pending.pop_back();
            if (next == node || fates[next] == Fate::Merged) {
                // Pushed in reverse, so that they come off in order: And(a, And(b, c), d) gives a,
                // b, c, d.
                pending.insert(pending.end(), OperandsOf(next).rbegin(), OperandsOf(next).rend());
            } else {
                operands.push_back(renumbered[next]);
            }
        }
        // Each leaf is visited once, so its criterion can be moved out; the old lists are replaced
        // below.
        renumbered[node] = OpOf(node) == Op::Leaf
                               ? kept.AddLeaf(std::move(m_criteria[m_nodes[node].criterion]), operands)
                               : kept.Add(OpOf(node), operands);
    }
    *this = std::move(kept);
}

// Covers the keys and the bounds' indexes, but not status or isTree: criteria that differ only
// there share a hash, and equality has to tell them apart.
std::size_t Criterion::Hash() const noexcept
{
    const SequenceHash hashAll;
    return hashAll(std::array{static_cast<std::size_t>(kind), model.key.Hash(), group.key.Hash(), subject.key.Hash(),
                              hashAll(from.index.Levels()), hashAll(to.index.Levels())});
}

} // namespace platform
