#pragma once

#include "core/EvaluatorObjects.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

/// A leaf of an expression.
struct Criterion {
    enum class Kind : std::uint8_t {
        SingleOption,
        MultipleOption,
        ProductState,
        Unit,
        ManufacturingPlan,
        Milestone,
        Date,
        Change,
        Inherited,
    };

    /// An object that the criterion names. Only what was read against a context knows more of it than its key.
    struct Named {
        PLMCfgInGuid key;
        const PLMCfgEeDicoObject* object = nullptr;

        friend bool operator==(const Named&, const Named&) = default;
    };

    /// One end of a range, which belongs to it. Without an index the end is open. Units and dates are no objects.
    struct Bound : Named {
        PLMCfgInTreeEvalIndex index;

        friend bool operator==(const Bound&, const Bound&) = default;
    };

    Kind kind = Kind::SingleOption;
    bool isTree = false;                           ///< whether the range is in a series that branches
    PLMCfgEePredefEff::PublicationStatus status{}; ///< of a change
    Named model;                                   ///< of a series or a track
    Named group;                                   ///< the feature or the track
    Named subject;                                 ///< the option, the change or the inherited effectivity
    Bound from;
    Bound to;

    bool IsOption() const { return kind == Kind::SingleOption || kind == Kind::MultipleOption; }
    bool IsReference() const { return kind == Kind::Change || kind == Kind::Inherited; }
    bool IsRange() const { return !IsOption() && !IsReference(); }
    bool HasModel() const { return IsRange() && kind != Kind::Date; }
    bool HasGroup() const { return IsOption() || kind == Kind::Milestone; }
    bool HasNamedBounds() const { return HasModel() && kind != Kind::Unit; }

    friend bool operator==(const Criterion&, const Criterion&) = default;
    std::size_t Hash() const noexcept;
};

/// A Boolean expression as a list of nodes in which each follows its operands and the last is the root. A node can be
/// the operand of many, and a loop over the list walks the expression, however deep it is.
class Formula {
public:
    using Id = std::uint32_t;
    using Ids = std::span<const Id>;
    enum class Op : std::uint8_t { False, True, Not, And, Or, Leaf };

    /// No node.
    static constexpr Id kNone = UINT32_MAX;
    /// The deepest nesting that is read from bytes or XML, or written as XML.
    static constexpr std::uint32_t kMaxDepth = 1000;

    static Formula Constant(bool value);

    /// Removes every node, and keeps the storage for the next ones.
    void Clear();

    Id AddConstant(bool value) { return Add(value ? Op::True : Op::False, {}); }
    Id AddNot(Id operand) { return Add(Op::Not, {&operand, 1}); }
    /// An And or an Or of one operand is that operand, and of none a constant. The operands must not be a span that
    /// this formula gave.
    Id Add(Op op, Ids operands);
    /// A reference that no context stands behind can bring its expression along, as its one operand.
    Id AddLeaf(Criterion criterion, Ids definition = {});

    /// Adds the nodes of another formula and gives its root. `leaf(criterion, definition)` gives the node for each
    /// leaf, or kNone to leave it out, along with any node that it leaves without operands.
    template <class Leaf>
    Id Import(const Formula& other, Leaf leaf);
    Id Import(const Formula& other);

    /// Ends the building: keeps what the node reaches, and merges an And or an Or into a like node that is its only
    /// user. The nodes get new numbers.
    void SetRoot(Id root);

    Id Size() const { return static_cast<Id>(m_nodes.size()); }
    Id Root() const { return Size() - 1; }
    /// The number of nodes and of uses of nodes.
    std::size_t Weight() const { return m_nodes.size() + m_operands.size(); }

    Op OpOf(Id node) const { return m_nodes[node].op; }
    Ids OperandsOf(Id node) const { return Ids(m_operands).subspan(m_nodes[node].first, m_nodes[node].count); }
    std::uint32_t DepthOf(Id node) const { return m_nodes[node].depth; }
    const Criterion& CriterionOf(Id leaf) const { return m_criteria[m_nodes[leaf].criterion]; }
    const std::vector<Criterion>& Criteria() const { return m_criteria; }

private:
    struct Node {
        Op op;
        std::uint32_t first;
        std::uint32_t count;
        std::uint32_t depth;
        std::uint32_t criterion;
    };

    enum class Fate : std::uint8_t { Dropped, Merged, Kept };
    std::vector<Fate> FatesUnder(Id root) const;
    /// Whether SetRoot would keep every node as it is; false where that takes more than a look.
    bool IsKeptWhole(Id root) const;

    std::vector<Node> m_nodes;
    std::vector<Id> m_operands;
    std::vector<Criterion> m_criteria;
};

template <class Leaf>
Formula::Id Formula::Import(const Formula& other, Leaf leaf)
{
    std::vector<Id> imported(other.Size(), kNone);
    std::vector<Id> operands;
    for (Id node = 0; node < other.Size(); ++node) {
        operands.clear();
        for (const Id operand : other.OperandsOf(node)) {
            if (imported[operand] != kNone) {
                operands.push_back(imported[operand]);
            }
        }
        if (other.OpOf(node) == Op::Leaf) {
            imported[node] = leaf(other.CriterionOf(node), Ids(operands));
        } else if (!operands.empty() || other.OperandsOf(node).empty()) {
            imported[node] = Add(other.OpOf(node), operands);
        }
    }
    return imported.back();
}

} // namespace platform

template <>
struct std::hash<platform::Criterion> {
    std::size_t operator()(const platform::Criterion& criterion) const noexcept { return criterion.Hash(); }
};
