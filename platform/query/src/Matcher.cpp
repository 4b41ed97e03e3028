/*
 * Decides whether an object passes the attribute tests of a plan. The constructor prepares the
 * value sets of the InList tests; Verdict and OwnVerdict then combine the outcome of Passes for
 * each test that applies to the object's type. An empty verdict means that no test applied, which
 * callers must keep apart from false. The sets are keyed by the address of a test, so conditions
 * passed in must belong to the plan the matcher was built from, not to a copy.
 */
#include "query/src/Matcher.h"

#include <charconv>

namespace platform {
namespace {

/// Takes one UTF-8 character off a text that has one.
void SkipCharacter(std::string_view& text)
{
    do {
        // Bytes of the form 10xxxxxx continue a character, so the two bytes C3 A9 go together and
        // one ? matches them both.
        text.remove_prefix(1);
    } while (!text.empty() && (text.front() & 0xC0) == 0x80);
}

/// After a mismatch only the last * needs to swallow more, so the time is at worst the product of the lengths.
bool IsLike(std::string_view text, std::string_view pattern)
{
    bool starSeen = false;
    std::string_view textAfterStar;
    std::string_view patternAfterStar;
    while (!text.empty()) {
        if (pattern.starts_with('*')) {
            pattern.remove_prefix(1);
            starSeen = true;
            textAfterStar = text;
            patternAfterStar = pattern;
        } else if (pattern.starts_with('?')) {
            pattern.remove_prefix(1);
            SkipCharacter(text);
        } else if (pattern.starts_with(text.front())) {
            pattern.remove_prefix(1);
            text.remove_prefix(1);
        } else if (starSeen) {
            // Lets the last * take one more character and tries the rest of the pattern again.
            // With "abcb" and "a*b", the b first matches too early; the * then grows over "b" and
            // "bc" until the final b fits.
            SkipCharacter(textAfterStar);
            text = textAfterStar;
            pattern = patternAfterStar;
        } else {
            return false;
        }
    }
    // With the text used up, only stars may remain, as they can match nothing: "ab" is like "ab**"
    // but not like "ab?".
    return pattern.find_first_not_of('*') == std::string_view::npos;
}

std::optional<std::int64_t> NumberIn(std::string_view text)
{
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be a number that fits 64 bits. "12a", an empty text or an overflowing
    // number gives nothing, and Order then compares as text.
    return error == std::errc() && end == text.data() + text.size() ? std::optional(number) : std::nullopt;
}

/// Two whole numbers, times among them, compare as numbers; anything else as text.
std::strong_ordering Order(std::string_view left, std::string_view right)
{
    const auto leftNumber = NumberIn(left);
    const auto rightNumber = NumberIn(right);
    // As numbers 9 comes before 10, but as text "9" comes after "10a".
    return leftNumber && rightNumber ? *leftNumber <=> *rightNumber : left <=> right;
}

void Combine(std::optional<bool>& verdict, ConditionType type, bool passes)
{
    // The first outcome meets a neutral start, true for AllOf and false for AnyOf, so it alone
    // sets the verdict.
    verdict = type == ConditionType::AllOf ? verdict.value_or(true) && passes : verdict.value_or(false) || passes;
}

} // namespace

Matcher::Matcher(const Plan& plan) : m_caseSensitive(plan.caseSensitive)
{
    if (!plan.criteria) {
        return;
    }
    for (const AttributeTest* test : TestsOf(*plan.criteria)) {
        if (test->comparison == AttributeTest::Operator::InList) {
            // Creates the set even when the test has no values, so that Passes finds one for every
            // InList test.
            HashSet<std::string>& list = m_lists[test];
            for (const ZAVUnicodeString& value : test->values) {
                list.Insert(Folded(value));
            }
        }
    }
}

std::optional<bool> Matcher::OwnVerdict(const Condition& condition, const Object& object) const
{
    std::optional<bool> verdict;
    for (const AttributeTest& test : condition.tests) {
        // A test on another type is left out rather than failed, so it cannot spoil an AllOf.
        if (object.IsKindOf(test.type)) {
            Combine(verdict, condition.type, Passes(test, object));
        }
    }
    return verdict;
}

std::optional<bool> Matcher::Verdict(const Condition& condition, const Object& object) const
{
    std::optional<bool> verdict = OwnVerdict(condition, object);
    for (const Step& step : condition.steps) {
        const auto* subCondition = std::get_if<Condition>(&step);
        // Hops and sub-conditions without an applicable test give nothing here and leave the
        // verdict as it is.
        if (const auto below = subCondition != nullptr ? Verdict(*subCondition, object) : std::nullopt) {
            Combine(verdict, condition.type, *below);
        }
    }
    return verdict;
}

bool Matcher::Passes(const AttributeTest& test, const Object& object) const
{
    using enum AttributeTest::Operator;
    const auto stored = object.TextOf(test.attribute);
    if (!stored) {
        // An object without the attribute differs from every value, so it passes NotEqual and
        // fails all other comparisons, Less included.
        return test.comparison == NotEqual;
    }
    const std::string value = Folded(*stored);
    switch (test.comparison) {
    case Equal:
        // Taking the front value relies on the plan having passed IsComplete.
        return value == Folded(test.values.front());
    case NotEqual:
        return value != Folded(test.values.front());
    case Greater:
        return std::is_gt(Order(value, Folded(test.values.front())));
    case Less:
        return std::is_lt(Order(value, Folded(test.values.front())));
    case Like:
        return IsLike(value, Folded(test.values.front()));
    case InList:
        return m_lists.Find(&test)->Contains(value);
    }
    return false;
}

std::string Matcher::Folded(std::string_view text) const
{
    std::string folded(text);
    if (!m_caseSensitive) {
        for (char& letter : folded) {
            // Folds ASCII letters only. Bytes of other characters stay as they are, so é and É
            // differ even when case is ignored.
            letter = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
        }
    }
    return folded;
}

} // namespace platform
