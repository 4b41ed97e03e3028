#pragma once

#include "core/Filter.h"
#include "core/src/Hashing.h"

#include <optional>
#include <span>

namespace platform {

/// What a criterion is about. Criteria of different variables are independent of each other.
struct Variable {
    explicit Variable(const Criterion& criterion);

    Criterion::Kind kind;
    bool isTree;
    PLMCfgInGuid scope;
    PLMCfgInGuid subject;

    struct Hash {
        std::size_t operator()(const Variable& variable) const
        {
            return MixHash(variable.scope.Hash(), variable.subject.Hash());
        }
    };

    friend bool operator==(const Variable&, const Variable&) = default;
};

/// Numbers expressions by what they mean: two get the same number exactly when they hold in the same configurations.
/// A reference counts as a variable of its own.
///
/// A meaning is a reduced, ordered decision diagram. The values of each variable lie on a line, and a decision cuts
/// that line into stretches, each of which leads to a constant or to a decision on a later variable. Diagrams can grow
/// exponentially, so the work is bounded; past the bound, what needs more work is kUnknown.
class Meanings {
public:
    using Id = std::uint32_t;
    static constexpr Id kFalse = 0;
    static constexpr Id kTrue = 1;
    static constexpr Id kUnknown = UINT32_MAX;

    Id Of(const Criterion& criterion);
    Id Of(const PLMCfgEeDnf::Term& term);
    Id Of(const Formula& formula) { return OfEachNode(formula).back(); }
    std::vector<Id> OfEachNode(const Formula& formula);

    Id Not(Id operand) { return Apply(Formula::Op::Not, kTrue, operand); }
    /// The operator is And or Or.
    Id Join(Formula::Op op, Id left, Id right) { return Apply(op, left, right); }
    Id Join(Formula::Op op, std::vector<Id> operands);

private:
    /// A place on a variable's line; places are in lexicographic order, and the empty one is before every value.
    using Place = std::vector<std::int64_t>;

    /// From this place up to the next stretch's, the variable's values lead to `next`.
    struct Stretch {
        std::uint32_t start;
        Id next;

        friend bool operator==(const Stretch&, const Stretch&) = default;
    };

    struct Decision {
        std::uint32_t variable;
        std::vector<Stretch> stretches;

        struct Hash {
            std::size_t operator()(const Decision& decision) const;
        };

        friend bool operator==(const Decision&, const Decision&) = default;
    };

    static std::vector<Place> BordersOf(const Criterion& criterion);
    static std::vector<Place> TreeBorders(const Place& from, const Place& to);

    struct Walk;

    void NumberVariables(const Formula& formula);
    /// Not takes kTrue as its left operand. Walks with a stack of its own, however deep the diagrams are.
    Id Apply(Formula::Op op, Id left, Id right);
    std::optional<Id> Known(Formula::Op op, Id& left, Id& right) const;
    std::optional<Id> Step(Walk& walk, Id next);
    Id Number(const Decision& decision);
    std::uint32_t VariableOf(Id meaning) const;

    Numbering<Variable, Variable::Hash> m_variables;
    Numbering<Place, SequenceHash> m_places;
    Numbering<Decision, Decision::Hash> m_decisions;
    HashMap<std::array<Id, 3>, Id, SequenceHash> m_applied;
    std::int64_t m_stepsLeft = 1 << 20;
};

} // namespace platform
