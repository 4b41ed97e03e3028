// A lower bound on the number of terms of every normal form of a formula, from the way its parts share lines, so that
// develop can refuse a form that is surely too large before it finds its terms.
#pragma once

#include "core/src/normal/Terms.h"

#include <optional>
#include <span>

// What this header declares serves the library alone, and stays out of its exports.
#pragma GCC visibility push(hidden)

namespace platform::develop {

/// Puts in `lines` the union of the lines below the operands, in ascending order, and gives whether the node that they
/// are of is wide: where one of them is, or where the union has more than `most` lines, `lines` is left empty.
bool UniteLines(std::span<const Id> operands, const std::vector<std::vector<std::uint32_t>>& linesBelow,
                const std::vector<bool>& isWide, std::size_t most, std::vector<std::uint32_t>& lines);

/// A number of terms that every normal form of a formula has at least, so that develop can refuse early.
///
/// Where the operands of an And fall into parts that have no line in common, the configurations for which each part
/// needs terms of its own combine, and the bounds of the parts multiply; those of an Or add up, so long as no part
/// always holds. A part of several operands that share lines can hold, and has a term, where it holds in a
/// configuration that is known. Fixing the lines that are not free to their values in such a configuration leaves a
/// formula that needs no more terms than the whole, and whose parts are more often apart.
class LeastTerms {
public:
    /// The most lines that are kept below a node.
    static constexpr std::size_t kMostLines = 512;

    /// Of each leaf, its line and whether its criterion is constant.
    LeastTerms(const Formula& formula, const std::vector<std::uint32_t>& lineOf,
               const std::vector<std::optional<bool>>& constantOf);

    std::size_t LineCount() const { return m_claims.size(); }

    /// With every line free; or, given the value of each node in a configuration, with only the lines that are free.
    double Of(const std::vector<bool>* holds = nullptr, const std::vector<bool>* isFree = nullptr);

    /// Of the last bound, that of the node in its sign.
    double Of(Literal literal) const { return m_least[literal]; }

    /// Of the last bound, the criteria all told that the terms then hold at least: each holds at least as many as the
    /// fewest that a term of the formula can hold.
    double LeastCriteria() const
    {
        const Literal root = Signed(m_formula.Root(), false);
        return m_least[root] * m_fewest[root];
    }

    /// The same, after the lines changed whether they are free: only what lies above their leaves is worked out again.
    double Update(std::span<const std::uint32_t> lines, const std::vector<bool>& holds,
                  const std::vector<bool>& isFree);

private:
    void Mark(Id node, std::vector<Id>& pending);
    void SetConstant(Id node, bool value);
    void Evaluate(Id node, const std::vector<bool>* holds, const std::vector<bool>* isFree);
    void EvaluateJunction(Id node, bool isAnd, const std::vector<bool>* holds);
    /// Whether the node holds, in the sign, in the configuration that is known.
    static bool HoldsIn(const std::vector<bool>* holds, Id node, bool isNegated);
    /// The bound of a node whose parts must all hold, in the sign.
    double AllOf(Id node, const std::vector<std::vector<Id>>& parts, bool isNegated, const std::vector<bool>* holds);
    /// The bound of a node one of whose parts must hold, in the sign: they add up where none of them always holds.
    double AnyOf(Id node, const std::vector<std::vector<Id>>& parts, bool isNegated, const std::vector<bool>* holds);
    /// Whether operands that are leaves of one line, each perhaps negated, can all fail in the sign, so that one of
    /// them need not hold; false for any other operands.
    bool CanAllFailOnALine(const std::vector<Id>& part, bool isNegated) const;
    /// The operands grouped where their lines meet.
    std::vector<std::vector<Id>> PartsOf(const std::vector<Id>& operands);

    const Formula& m_formula;
    const std::vector<std::uint32_t>& m_lineOf;
    const std::vector<std::optional<bool>>& m_constantOf;
    /// Of each node in each sign.
    std::vector<double> m_least;
    /// Of each node in each sign, the fewest criteria that a term of it can hold.
    std::vector<double> m_fewest;
    std::vector<std::optional<bool>> m_constant;
    /// Of each node that is not constant, the free lines below it, in ascending order, unless they are too many to
    /// keep: such a node counts as sharing a line with every other.
    std::vector<std::vector<std::uint32_t>> m_lines;
    std::vector<bool> m_isWide;
    /// Of each line, the operand that first met it, while the parts of a node are found.
    std::vector<std::uint32_t> m_claims;
    std::vector<std::vector<Id>> m_leavesOn;
    std::vector<std::vector<Id>> m_users;
    std::vector<bool> m_isPending;
};

} // namespace platform::develop

#pragma GCC visibility pop
