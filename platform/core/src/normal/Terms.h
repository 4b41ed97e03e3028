// The terms of a normal form, as develop and its bounds see them: literals over the nodes of a formula, each a node
// with a sign, and terms as literals in ascending order.
#pragma once

#include "core/Formula.h"

#include <cstdint>
#include <vector>

// What this header declares serves the library alone, and stays out of its exports.
#pragma GCC visibility push(hidden)

namespace platform::develop {

using Id = Formula::Id;
using Op = Formula::Op;

/// A node with a sign: twice its number, and one more when it is negated. In a term, the node is the first leaf with
/// its criterion.
using Literal = std::uint32_t;
/// Literals in ascending order, that all hold.
using Term = std::vector<Literal>;
using Terms = std::vector<Term>;

constexpr Literal Signed(Id node, bool isNegated)
{
    return 2 * node + (isNegated ? 1 : 0);
}

constexpr Id NodeOf(Literal literal)
{
    return literal / 2;
}

constexpr bool IsNegated(Literal literal)
{
    return literal % 2 != 0;
}

constexpr Literal Opposite(Literal literal)
{
    return literal ^ 1U;
}

constexpr std::uint32_t kNoTerm = UINT32_MAX;

/// The node that stands for the literal in the formula, through its Nots, with its sign.
inline Literal Effective(const Formula& formula, Literal literal)
{
    while (formula.OpOf(NodeOf(literal)) == Formula::Op::Not) {
        literal = Signed(formula.OperandsOf(NodeOf(literal)).front(), !IsNegated(literal));
    }
    return literal;
}

/// Whether the literal's node is an And or an Or.
inline bool IsJunction(const Formula& formula, Literal literal)
{
    const Formula::Op op = formula.OpOf(NodeOf(literal));
    return op == Formula::Op::And || op == Formula::Op::Or;
}

/// Whether all operands of the node, in its sign, must hold.
inline bool IsConjunction(const Formula& formula, Literal literal)
{
    return formula.OpOf(NodeOf(literal)) == (IsNegated(literal) ? Formula::Op::Or : Formula::Op::And);
}

} // namespace platform::develop

#pragma GCC visibility pop
