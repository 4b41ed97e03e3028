// The merged formula that the bounds on the terms of a normal form read: each And within an And and each Or within an
// Or merged into it, with the line of each leaf.
#pragma once

#include "core/src/deciding/Circuit.h"
#include "core/src/expressions/Hashing.h"
#include "core/src/normal/Terms.h"

#include <algorithm>
#include <optional>
#include <vector>

// What this header declares serves the library alone, and stays out of its exports.
#pragma GCC visibility push(hidden)

namespace platform::develop {

/// Of each leaf of the formula, its line, numbered from 0 in the order of the leaves, and its value where its criterion
/// is constant; gives the number of lines.
inline std::uint32_t NumberLines(const Formula& formula, Circuit& circuit, std::vector<std::uint32_t>& lineOf,
                                 std::vector<std::optional<bool>>& constantOf)
{
    Numbering<Variable, Variable::Hash> lines;
    std::uint32_t lineCount = 0;
    lineOf.assign(formula.Size(), 0);
    constantOf.assign(formula.Size(), std::nullopt);
    for (Id node = 0; node < formula.Size(); ++node) {
        if (formula.OpOf(node) == Op::Leaf) {
            lineOf[node] = lines.NumberOf(Variable(formula.CriterionOf(node)));
            const Circuit::Literal literal = circuit.Of(formula.CriterionOf(node));
            if (literal == Circuit::kTrue || literal == Circuit::kFalse) {
                constantOf[node] = literal == Circuit::kTrue;
            }
            lineCount = std::max(lineCount, lineOf[node] + 1);
        }
    }
    return lineCount;
}

/// The formula with each And within an And and each Or within an Or merged into it, as the bounds see it best: the
/// parts of a node are then found among all that it joins. Of each leaf, its line and whether its criterion is
/// constant.
struct Merged {
    Merged(const Formula& source, Circuit& circuit) : formula(source)
    {
        formula.SetRoot(formula.Root());
        lineCount = NumberLines(formula, circuit, lineOf, constantOf);
    }

    Literal Effective(Literal literal) const { return develop::Effective(formula, literal); }
    bool IsConjunction(Literal literal) const { return develop::IsConjunction(formula, literal); }

    Formula formula;
    std::vector<std::uint32_t> lineOf;
    std::vector<std::optional<bool>> constantOf;
    std::uint32_t lineCount = 0;
};

} // namespace platform::develop

#pragma GCC visibility pop
