#include "fuzz/Meaning.h"

#include "fuzz/Fuzz.h"
#include "system/HashMap.h"

#include <algorithm>
#include <array>
#include <limits>
#include <random>

namespace fuzz {
namespace {

using platform::Criterion;
using platform::Formula;
using Kind = Criterion::Kind;
using Op = Formula::Op;
using Path = std::vector<std::int64_t>;

/// Past this many configurations, or this much work, some are drawn at random rather than all tried.
constexpr std::size_t kMostConfigurations = 1 << 14;
constexpr std::size_t kMostWork = std::size_t{1} << 19;
constexpr std::size_t kRandomConfigurations = 64;
/// Configurations in which a term of one of the formulas holds, drawn where not all are tried.
constexpr std::size_t kMostTermConfigurations = 256;

/// What criteria are about: those of different lines are independent, and those of one line hold on values of it.
/// Options of a single-selection feature are values of the feature's line, so that they exclude each other; a
/// multiple-selection option, a change and an inherited effectivity are lines of two values; a range's line is that
/// of its series, its track, or the dates.
struct Line {
    explicit Line(const Criterion& criterion)
        : kind(criterion.kind), isTree(criterion.isTree),
          scope(criterion.HasGroup() ? criterion.group.key : criterion.model.key),
          subject(kind == Kind::SingleOption ? PLMCfgInGuid() : criterion.subject.key)
    {}

    Kind kind;
    bool isTree;
    PLMCfgInGuid scope;
    PLMCfgInGuid subject;

    friend bool operator==(const Line&, const Line&) = default;
};

struct LineHash {
    std::size_t operator()(const Line& line) const { return line.scope.Hash() * 31 + line.subject.Hash(); }
};

/// Whether the way from one tree index leads to the other: the second lies on the first's branch, from it on, or on a
/// branch that leaves from there.
bool LeadsTo(const Path& from, const Path& to)
{
    return from.size() <= to.size() && std::equal(from.begin(), from.end() - 1, to.begin()) &&
           from.back() <= to[from.size() - 1];
}

/// Whether the range holds the value: on a tree, it lies on the way from the range's start to its end; elsewhere
/// between them, both included.
bool Holds(const Criterion& range, const Path& value)
{
    const Path& from = range.from.index.Levels();
    const Path& to = range.to.index.Levels();
    if (range.isTree) {
        return (from.empty() || LeadsTo(from, value)) && (to.empty() || LeadsTo(value, to));
    }
    return (from.empty() || from.front() <= value.front()) && (to.empty() || value.front() <= to.front());
}

/// Values of a range's line that tell its criteria apart: below every end and at each place where one begins or
/// ceases to hold, which is all of them but on a tree; there, each end, the values that follow it on its branch and
/// on branches from it, and the one before it.
std::vector<Path> ValuesOf(std::span<const Criterion* const> ranges, bool& isComplete)
{
    std::vector<Path> values;
    if (!ranges.front()->isTree) {
        values.push_back({std::numeric_limits<std::int64_t>::min()});
        for (const Criterion* range : ranges) {
            if (!range->from.index.IsEmpty()) {
                values.push_back(range->from.index.Levels());
            }
            if (!range->to.index.IsEmpty() &&
                range->to.index.Levels().front() < std::numeric_limits<std::int64_t>::max()) {
                values.push_back({range->to.index.Levels().front() + 1});
            }
        }
    } else {
        isComplete = false;
        values.push_back({1});
        for (const Criterion* range : ranges) {
            for (const Criterion::Bound* bound : {&range->from, &range->to}) {
                const Path& end = bound->index.Levels();
                if (end.empty()) {
                    continue;
                }
                Path next = end;
                ++next.back();
                Path before = end;
                --before.back();
                Path branch = end;
                branch.push_back(1);
                Path otherBranch = end;
                otherBranch.insert(otherBranch.end(), {0, 1});
                values.insert(values.end(), {end, next, before, branch, otherBranch});
                if (end.size() > 1) {
                    values.emplace_back(end.begin(), end.end() - 1);
                }
            }
        }
        // An index that starts or ends with 0 names no value.
        std::erase_if(values, [](const Path& value) { return value.front() <= 0 || value.back() <= 0; });
    }
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

/// The lines of some criteria, each with the values that tell its criteria apart, and where each criterion holds.
class Lines {
public:
    explicit Lines(std::span<const Formula* const> formulas)
    {
        platform::HashMap<Line, std::size_t, LineHash> numbers;
        std::vector<std::vector<const Criterion*>> criteriaOf;
        for (const Formula* formula : formulas) {
            for (Formula::Id node = 0; node < formula->Size(); ++node) {
                if (formula->OpOf(node) != Op::Leaf || m_numbers.Contains(formula->CriterionOf(node))) {
                    continue;
                }
                const Criterion& criterion = formula->CriterionOf(node);
                const Line line(criterion);
                if (!numbers.Contains(line)) {
                    numbers.Insert(line, criteriaOf.size());
                    criteriaOf.emplace_back();
                }
                const std::size_t number = *numbers.Find(line);
                m_numbers.Insert(criterion, m_criteria.size());
                m_criteria.push_back({number, {}});
                criteriaOf[number].push_back(&criterion);
            }
        }
        m_valueCounts.resize(criteriaOf.size());
        for (std::size_t line = 0; line < criteriaOf.size(); ++line) {
            const std::vector<const Criterion*>& criteria = criteriaOf[line];
            if (criteria.front()->kind == Kind::SingleOption) {
                // Each option named, and one that none of them is.
                m_valueCounts[line] = criteria.size() + 1;
                for (std::size_t option = 0; option < criteria.size(); ++option) {
                    std::vector<bool> holds(criteria.size() + 1);
                    for (std::size_t value = 0; value < criteria.size(); ++value) {
                        holds[value] = criteria[value]->subject.key == criteria[option]->subject.key;
                    }
                    m_criteria[*m_numbers.Find(*criteria[option])].holds = std::move(holds);
                }
            } else if (!criteria.front()->IsRange()) {
                m_valueCounts[line] = 2;
                for (const Criterion* criterion : criteria) {
                    m_criteria[*m_numbers.Find(*criterion)].holds = {false, true};
                }
            } else {
                const std::vector<Path> values = ValuesOf(criteria, m_isComplete);
                m_valueCounts[line] = values.size();
                for (const Criterion* criterion : criteria) {
                    std::vector<bool> holds;
                    for (const Path& value : values) {
                        holds.push_back(Holds(*criterion, value));
                    }
                    m_criteria[*m_numbers.Find(*criterion)].holds = std::move(holds);
                }
            }
        }
    }

    /// All configurations, each a value of each line, counted in mixed radix; nothing where there are too many.
    std::optional<std::size_t> Count() const
    {
        std::size_t count = 1;
        for (const std::size_t values : m_valueCounts) {
            if (values == 0 || count > kMostConfigurations / values) {
                return std::nullopt;
            }
            count *= values;
        }
        return count;
    }

    std::vector<std::size_t> Configuration(std::size_t number) const
    {
        std::vector<std::size_t> values;
        for (const std::size_t count : m_valueCounts) {
            values.push_back(number % count);
            number /= count;
        }
        return values;
    }

    std::vector<std::size_t> Random(std::mt19937_64& random) const
    {
        std::vector<std::size_t> values;
        for (const std::size_t count : m_valueCounts) {
            values.push_back(count == 0 ? 0 : random() % count);
        }
        return values;
    }

    /// The number of each leaf's criterion, by node.
    std::vector<std::size_t> NumbersOf(const Formula& formula) const
    {
        std::vector<std::size_t> numbers(formula.Size());
        for (Formula::Id node = 0; node < formula.Size(); ++node) {
            if (formula.OpOf(node) == Op::Leaf) {
                numbers[node] = *m_numbers.Find(formula.CriterionOf(node));
            }
        }
        return numbers;
    }

    /// Changes the configuration on the lines of the literals, each a criterion's number and whether it is negated,
    /// to values at random where they all hold; false where there are none.
    bool MakeHold(std::span<const std::pair<std::size_t, bool>> literals, std::vector<std::size_t>& configuration,
                  std::mt19937_64& random) const
    {
        for (const auto& [criterion, isNegated] : literals) {
            const std::size_t line = m_criteria[criterion].line;
            const std::size_t count = m_valueCounts[line];
            const std::size_t start = random() % count;
            bool isFound = false;
            for (std::size_t step = 0; step < count && !isFound; ++step) {
                configuration[line] = (start + step) % count;
                isFound = std::all_of(literals.begin(), literals.end(), [&](const auto& literal) {
                    return m_criteria[literal.first].line != line ||
                           HoldsIn(literal.first, configuration) != literal.second;
                });
            }
            if (!isFound) {
                return false;
            }
        }
        return true;
    }

    bool HoldsIn(std::size_t criterion, const std::vector<std::size_t>& configuration) const
    {
        const Entry& entry = m_criteria[criterion];
        return entry.holds[configuration[entry.line]];
    }

    bool IsComplete() const { return m_isComplete; }

private:
    struct Entry {
        std::size_t line;
        std::vector<bool> holds;
    };

    platform::HashMap<Criterion, std::size_t> m_numbers;
    std::vector<Entry> m_criteria;
    std::vector<std::size_t> m_valueCounts;
    bool m_isComplete = true;
};

bool Evaluate(const Formula& formula, const std::vector<std::size_t>& criteria, const Lines& lines,
              const std::vector<std::size_t>& configuration, std::vector<char>& values)
{
    values.resize(formula.Size());
    for (Formula::Id node = 0; node < formula.Size(); ++node) {
        const Formula::Ids operands = formula.OperandsOf(node);
        const auto holds = [&](Formula::Id operand) { return values[operand] != 0; };
        switch (formula.OpOf(node)) {
        case Op::False:
        case Op::True:
            values[node] = formula.OpOf(node) == Op::True;
            break;
        case Op::Not:
            values[node] = values[operands.front()] == 0 ? 1 : 0;
            break;
        case Op::And:
            values[node] = std::all_of(operands.begin(), operands.end(), holds);
            break;
        case Op::Or:
            values[node] = std::any_of(operands.begin(), operands.end(), holds);
            break;
        case Op::Leaf:
            // A leaf's definition, where it brings one along, is no part of its value.
            values[node] = lines.HoldsIn(criteria[node], configuration) ? 1 : 0;
            break;
        }
    }
    return values.back() != 0;
}

} // namespace

Meanings::Meanings(std::span<const Formula* const> formulas) : m_values(formulas.size())
{
    const Lines lines(formulas);
    std::size_t weight = 1;
    for (const Formula* formula : formulas) {
        weight += formula->Weight();
    }
    const std::optional<std::size_t> count = lines.Count();
    m_isComplete = count && lines.IsComplete() && *count * weight <= kMostWork;
    std::mt19937_64 random(weight);
    std::vector<std::vector<std::size_t>> criteria;
    for (const Formula* formula : formulas) {
        criteria.push_back(lines.NumbersOf(*formula));
    }
    std::vector<char> values;
    const std::size_t configurations = count && *count * weight <= kMostWork ? *count : kRandomConfigurations;
    for (std::size_t number = 0; number < configurations; ++number) {
        const std::vector<std::size_t> configuration =
            configurations == count ? lines.Configuration(number) : lines.Random(random);
        for (std::size_t formula = 0; formula < formulas.size(); ++formula) {
            m_values[formula].push_back(Evaluate(*formulas[formula], criteria[formula], lines, configuration, values));
        }
    }
    if (configurations == count) {
        return;
    }
    // Where the configurations are drawn, each term of a normal form, or of the normal form that a form negates, gives
    // one where it holds: there the form differs from one that lacks the term.
    std::vector<std::pair<std::size_t, bool>> literals;
    std::size_t drawn = 0;
    for (std::size_t source = 0; source < formulas.size() && drawn < kMostTermConfigurations; ++source) {
        const Formula& form = *formulas[source];
        Formula::Id root = form.Root();
        while (form.OpOf(root) == Op::Not && form.OpOf(form.OperandsOf(root).front()) != Op::Leaf) {
            root = form.OperandsOf(root).front();
        }
        const Formula::Ids terms = form.OpOf(root) == Op::Or ? form.OperandsOf(root) : Formula::Ids(&root, 1);
        for (const Formula::Id term : terms) {
            literals.clear();
            for (const Formula::Id factor :
                 form.OpOf(term) == Op::And ? form.OperandsOf(term) : Formula::Ids(&term, 1)) {
                const bool isNegated = form.OpOf(factor) == Op::Not;
                const Formula::Id leaf = isNegated ? form.OperandsOf(factor).front() : factor;
                if (form.OpOf(leaf) == Op::Leaf) {
                    literals.emplace_back(criteria[source][leaf], isNegated);
                }
            }
            std::vector<std::size_t> configuration = lines.Random(random);
            if (drawn == kMostTermConfigurations || !lines.MakeHold(literals, configuration, random)) {
                continue;
            }
            ++drawn;
            for (std::size_t formula = 0; formula < formulas.size(); ++formula) {
                m_values[formula].push_back(
                    Evaluate(*formulas[formula], criteria[formula], lines, configuration, values));
            }
        }
    }
}

void ExpectSameMeaning(const Formula& before, const Formula& after, std::string_view what)
{
    const std::array formulas = {&before, &after};
    const Meanings meanings(formulas);
    Expect(meanings.Of(0) == meanings.Of(1), what);
}

void ExpectAnswersAgree(const Meanings& meanings, std::size_t first, std::size_t second, const Answers& answers)
{
    bool apart = false;
    bool both = false;
    bool secondAlone = false;
    for (std::size_t configuration = 0; configuration < meanings.Of(first).size(); ++configuration) {
        const bool left = meanings.Of(first)[configuration];
        const bool right = meanings.Of(second)[configuration];
        apart = apart || left != right;
        both = both || (left && right);
        secondAlone = secondAlone || (right && !left);
    }
    const auto expect = [&](std::optional<bool> answer, bool shown, bool answerWhereShown, std::string_view what) {
        if (answer && (shown || meanings.IsComplete())) {
            Expect(*answer == (shown == answerWhereShown), what);
        }
    };
    expect(answers.equal, apart, false, "two forms are equal unless a configuration tells them apart");
    expect(answers.intersect, both, true, "two forms intersect where a configuration holds both");
    expect(answers.including, secondAlone, false,
           "a form includes another unless a configuration holds the other alone");
}

} // namespace fuzz
