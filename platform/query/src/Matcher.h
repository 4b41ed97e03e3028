#pragma once

#include "query/src/Plan.h"
#include "query/src/Store.h"

namespace platform {

/// Applies the attribute tests of one query.
class Matcher {
public:
    explicit Matcher(const Plan& plan);

    /// The verdict of a condition's own tests on the object's type, combined by the condition's type. Nothing when it
    /// has no such test.
    std::optional<bool> OwnVerdict(const Condition& condition, const Object& object) const;

    /// The same, with the verdicts of the sub-conditions combined in.
    std::optional<bool> Verdict(const Condition& condition, const Object& object) const;

private:
    bool Passes(const AttributeTest& test, const Object& object) const;
    std::string Folded(std::string_view text) const;

    bool m_caseSensitive;
    HashMap<const AttributeTest*, HashSet<std::string>> m_lists;
};

} // namespace platform
