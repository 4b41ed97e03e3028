#pragma once

#include "core/Formula.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

/// What formulas mean, told apart from how the core decides it: each formula is evaluated, node by node, in
/// configurations, each of which gives every line of the criteria one value, and what the core says of the formulas
/// must agree with those values.
namespace fuzz {

/// The values of some formulas in configurations: every one that tells their criteria apart, where they are few
/// enough; otherwise some at random, and for each term of a normal form among them, or of one that a formula negates,
/// one in which the term holds.
class Meanings {
public:
    explicit Meanings(std::span<const platform::Formula* const> formulas);

    /// Whether the configurations tell apart all that the criteria can: then what they show of the formulas is all
    /// there is.
    bool IsComplete() const { return m_isComplete; }
    /// Of each configuration, whether the formula holds in it.
    const std::vector<bool>& Of(std::size_t formula) const { return m_values[formula]; }

private:
    std::vector<std::vector<bool>> m_values;
    bool m_isComplete = false;
};

/// Fails unless the two formulas have the same value in every configuration that is tried.
void ExpectSameMeaning(const platform::Formula& before, const platform::Formula& after, std::string_view what);

/// What the comparisons answered of two formulas; nothing where one was left undecided.
struct Answers {
    std::optional<bool> equal;
    std::optional<bool> intersect;
    /// Whether the first includes the second.
    std::optional<bool> including;
};

/// Fails unless the answers agree with the values of the two formulas: a configuration that tells them apart, holds
/// both or holds the second alone gives the answer, and so does the lack of one where the configurations are complete.
void ExpectAnswersAgree(const Meanings& meanings, std::size_t first, std::size_t second, const Answers& answers);

} // namespace fuzz
