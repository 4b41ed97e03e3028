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

/// The formula with each And within an And and each Or within an Or merged into it, as the bounds see it best: the
/// parts of a node are then found among all that it joins. Of each leaf, its line and whether its criterion is
/// constant.
struct Merged {
    Merged(const Formula& source, Circuit& circuit) : formula(source)
    {
        formula.SetRoot(formula.Root());
        Numbering<Variable, Variable::Hash> lines;
        lineOf.resize(formula.Size());
        constantOf.resize(formula.Size());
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
