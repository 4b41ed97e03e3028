#include "Bench.h"

#include "ZAVCfgFilterableAccess.h"
#include "core/Comparison.h"
#include "core/Expression.h"
#include "core/Trace.h"
#include "core/host/Authoring.h"
#include "core/host/TraceSink.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <random>
#include <thread>

#include <sched.h>

using namespace platform::authoring;
using Op = platform::Formula::Op;
using View = PLMCfgExpressionView;

namespace {

// A feature model of the size of a car's: its options, its series and its cross-tree constraints, all drawn from one
// seed, so that every run sees the same expressions. Each case runs the expressions of one shape through one operation
// and reports, as counters, the median and the largest time of a call (refused calls included), how many were refused
// (E_FAIL, which is counted and ends nothing), and for develop the terms of the results.
constexpr std::uint32_t kSeed = 20'150'401;
constexpr int kFeatures = 100;
constexpr int kOptionsPerFeature = 25;
constexpr int kProductStates = 40;
constexpr int kUnits = 5000;
constexpr int kConstraints = 1000;
constexpr int kFewestCriteria = 2, kMostCriteria = 10;
/// How far from the feature that a constraint is about its other features may be.
constexpr int kNearbyFeatures = 3;
/// Constraints that tie features far apart as well as near: each of their criteria is of any feature by a coin.
constexpr int kWideConstraints = 1000;
/// The expressions of the wide constraints: Ands of up to this many, the first of them all, each as written.
constexpr std::size_t kMostWideConstraints = 256;
constexpr std::size_t kWideExpressions = 48;
constexpr int kMostConstraintsInAnExpression = 400;
constexpr std::size_t kExpressionsPerShape = 100;
/// A develop whose normal form is at most this large should not be refused...
constexpr std::uint64_t kSmallNormalForm = 100;
/// ... and develop then simplify of a result at most this large should be quick.
constexpr std::size_t kReadableResult = 1000;

/// The values of a series that branches, each with the values on the way to it from the first, itself included.
struct TreeSeries {
    struct Place {
        const char* index;
        int previous; ///< the value before it on its way; -1 for the first
    };

    explicit TreeSeries(std::initializer_list<Place> places)
    {
        for (const auto& [index, previous] : places) {
            values.emplace_back(NewId(), index);
            ways.push_back(previous < 0 ? std::vector<std::size_t>() : ways[static_cast<std::size_t>(previous)]);
            ways.back().push_back(values.size() - 1);
        }
    }

    std::vector<SeriesValue> values;
    std::vector<std::vector<std::size_t>> ways;
};

/// One of the cross-tree constraints: its criteria, each perhaps negated, and a formula over them.
struct Constraint {
    std::vector<Expression> literals;
    Expression formula;
};

class FeatureModel {
public:
    FeatureModel()
    {
        for (int feature = 0; feature < kFeatures; ++feature) {
            // Two features in five let several of their options be chosen together.
            const bool isMultiple = feature % 5 < 2;
            const ZAVPLMID id = NewId();
            for (int option = 0; option < kOptionsPerFeature; ++option) {
                m_options.push_back(isMultiple ? MultipleOption(id, NewId()) : Option(id, NewId()));
            }
        }
        for (int state = 1; state <= kProductStates; ++state) {
            m_states.emplace_back(NewId(), static_cast<unsigned>(state));
        }
        while (static_cast<int>(m_constraints.size()) < kConstraints) {
            m_constraints.push_back(DrawConstraint(false));
        }
        // The wide constraints come from a stream of their own, so that the others, and the expressions drawn from
        // them, stay as they were.
        std::swap(m_random, m_wideRandom);
        while (static_cast<int>(m_wideConstraints.size()) < kWideConstraints) {
            m_wideConstraints.push_back(DrawConstraint(true));
        }
        std::swap(m_random, m_wideRandom);
    }

    const Constraint& ConstraintAt(std::size_t position) const
    {
        return m_constraints[position % m_constraints.size()];
    }

    const Constraint& WideConstraintAt(std::size_t position) const
    {
        return m_wideConstraints[position % m_wideConstraints.size()];
    }

    std::mt19937& Random() { return m_random; }

    int Draw(int fewest, int most) { return std::uniform_int_distribution(fewest, most)(m_random); }
    bool Chance(double probability) { return std::bernoulli_distribution(probability)(m_random); }

    /// An And or an Or over `parts`, split into two to four groups, each nested the same way.
    Expression Nest(const std::vector<Expression>& parts, std::size_t first, std::size_t last)
    {
        if (last - first == 1) {
            return parts[first];
        }
        const auto groups = std::min<std::size_t>(last - first, static_cast<std::size_t>(Draw(2, 4)));
        const bool isAnd = Chance(0.5);
        std::optional<Expression> nested;
        for (std::size_t group = 0; group < groups; ++group) {
            const std::size_t from = first + (last - first) * group / groups;
            const std::size_t to = first + (last - first) * (group + 1) / groups;
            Expression part = Nest(parts, from, to);
            nested = !nested ? std::move(part) : isAnd ? std::move(*nested) && part : std::move(*nested) || part;
        }
        return std::move(*nested);
    }

private:
    /// A range that has at least one end.
    template <class Value>
    std::pair<std::optional<Value>, std::optional<Value>> Ends(Value first, Value last)
    {
        switch (Draw(0, 3)) {
        case 0:
            return {first, std::nullopt};
        case 1:
            return {std::nullopt, last};
        default:
            return {first, last};
        }
    }

    Expression DrawSeriesRange()
    {
        switch (Draw(0, 3)) {
        case 0: {
            const int from = Draw(1, kProductStates), to = Draw(from, std::min(kProductStates, from + 10));
            const auto [start, end] = Ends(from - 1, to - 1);
            return Range(m_car, SeriesKind::ProductState, start ? m_states[*start] : SeriesValue(),
                         end ? m_states[*end] : SeriesValue());
        }
        case 1: {
            const int from = Draw(1, kUnits), to = Draw(from, kUnits);
            const auto [start, end] = Ends(from, to);
            return Units(m_car, start, end);
        }
        case 2:
            return TreeRange(m_plans, [&](const SeriesValue& from, const SeriesValue& to) {
                return Range(m_car, SeriesKind::TreeManufacturingPlan, from, to);
            });
        default:
            return TreeRange(m_milestones, [&](const SeriesValue& from, const SeriesValue& to) {
                return Milestones(m_car, m_track, from, to);
            });
        }
    }

    template <class Make>
    Expression TreeRange(const TreeSeries& series, Make make)
    {
        const auto to = static_cast<std::size_t>(Draw(0, static_cast<int>(series.values.size()) - 1));
        const std::vector<std::size_t>& way = series.ways[to];
        const std::size_t from = way[static_cast<std::size_t>(Draw(0, static_cast<int>(way.size()) - 1))];
        const auto [start, end] = Ends(from, to);
        return make(start ? series.values[*start] : SeriesValue(), end ? series.values[*end] : SeriesValue());
    }

    Constraint DrawConstraint(bool isWide)
    {
        Constraint constraint;
        // As in a real model, a constraint ties together features that are close: those of one part of the car; a
        // wide one also ties features of other parts.
        const int centre = Draw(0, kFeatures - 1);
        for (int count = Draw(kFewestCriteria, kMostCriteria); count > 0; --count) {
            const int feature = isWide && Chance(0.5)
                                    ? Draw(0, kFeatures - 1)
                                    : (centre + Draw(-kNearbyFeatures, kNearbyFeatures) + kFeatures) % kFeatures;
            // A wide one is a rule of the kind that a real model holds many of: where an option of its first feature is
            // chosen, its other criteria hold as they are nested; so that an And of many of them still holds somewhere.
            const bool isRule = isWide && constraint.literals.empty();
            Expression criterion = isRule || Chance(0.8)
                                       ? m_options[static_cast<std::size_t>(feature * kOptionsPerFeature +
                                                                            Draw(0, kOptionsPerFeature - 1))]
                                       : DrawSeriesRange();
            constraint.literals.push_back(!isRule && Chance(0.3) ? !std::move(criterion) : std::move(criterion));
        }
        constraint.formula =
            isWide ? !constraint.literals.front() || Nest(constraint.literals, 1, constraint.literals.size())
                   : Nest(constraint.literals, 0, constraint.literals.size());
        return constraint;
    }

    std::mt19937 m_random{kSeed};
    std::mt19937 m_wideRandom{kSeed + 1};
    ZAVPLMID m_car = NewId();
    ZAVPLMID m_track = NewId();
    std::vector<Expression> m_options;
    std::vector<SeriesValue> m_states;
    /// A trunk with a branch from 4, and two from 8.
    TreeSeries m_plans{{"1", -1},     {"2", 0},  {"3", 1},   {"4", 2},   {"4.1", 3},  {"4.2", 4},  {"4.3", 5},
                       {"5", 3},      {"6", 7},  {"7", 8},   {"8", 9},   {"8.1", 10}, {"8.2", 11}, {"8.0.1", 10},
                       {"8.0.2", 13}, {"9", 10}, {"10", 15}, {"11", 16}, {"12", 17}};
    TreeSeries m_milestones{{"1", -1}, {"2", 0}, {"3", 1}, {"4", 2}, {"5", 3},
                            {"6", 4},  {"7", 5}, {"8", 6}, {"9", 7}, {"10", 8}};
    std::vector<Constraint> m_constraints;
    std::vector<Constraint> m_wideConstraints;
};

/// The expressions of the model's constraints: as clauses, as terms or as written, in an And, an Or or nested; and an
/// And of the wide constraints as written.
enum class Shape { Cnf, Dnf, Tree, Wide };

/// How many terms the normal form can have at most, by the terms of the operands, before any is dropped. Saturates.
std::uint64_t MostTerms(const platform::Formula& formula)
{
    constexpr std::uint64_t kMany = std::uint64_t{1} << 40;
    // For each node, the most terms of the node and of its negation.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> terms(formula.Size());
    for (platform::Formula::Id node = 0; node < formula.Size(); ++node) {
        const auto operands = formula.OperandsOf(node);
        auto& [plain, negated] = terms[node];
        switch (formula.OpOf(node)) {
        case Op::False:
            terms[node] = {0, 1};
            break;
        case Op::True:
            terms[node] = {1, 0};
            break;
        case Op::Leaf:
            terms[node] = {1, 1};
            break;
        case Op::Not:
            terms[node] = {terms[operands.front()].second, terms[operands.front()].first};
            break;
        case Op::And:
        case Op::Or: {
            std::uint64_t product = 1, sum = 0;
            for (const platform::Formula::Id operand : operands) {
                const auto [ofOperand, ofNegation] = terms[operand];
                const std::uint64_t multiplied = formula.OpOf(node) == Op::And ? ofOperand : ofNegation;
                product = multiplied != 0 && product > kMany / multiplied ? kMany : product * multiplied;
                sum = std::min(kMany, sum + (formula.OpOf(node) == Op::And ? ofNegation : ofOperand));
            }
            plain = formula.OpOf(node) == Op::And ? product : sum;
            negated = formula.OpOf(node) == Op::And ? sum : product;
            break;
        }
        }
    }
    return terms.back().first;
}

bool IsLiteral(const platform::Formula& formula, platform::Formula::Id node)
{
    return formula.OpOf(node) == Op::Leaf ||
           (formula.OpOf(node) == Op::Not && formula.OpOf(formula.OperandsOf(node).front()) == Op::Leaf);
}

bool IsTerm(const platform::Formula& formula, platform::Formula::Id node)
{
    const auto operands = formula.OperandsOf(node);
    return IsLiteral(formula, node) || formula.OpOf(node) == Op::True ||
           (formula.OpOf(node) == Op::And &&
            std::all_of(operands.begin(), operands.end(), [&](auto operand) { return IsLiteral(formula, operand); }));
}

/// The number of terms of a disjunctive normal form; nothing for any other form.
std::optional<std::size_t> TermsOf(const platform::Formula& formula)
{
    const platform::Formula::Id root = formula.Root();
    if (formula.OpOf(root) == Op::False) {
        return 0;
    }
    if (IsTerm(formula, root)) {
        return 1;
    }
    const auto operands = formula.OperandsOf(root);
    if (formula.OpOf(root) == Op::Or &&
        std::all_of(operands.begin(), operands.end(), [&](auto operand) { return IsTerm(formula, operand); })) {
        return operands.size();
    }
    return std::nullopt;
}

/// An expression of some of the model's constraints, with the forms that it is compared with.
struct Sample {
    platform::Formula formula;
    std::uint64_t mostTerms; ///< of its normal form, by the terms of its operands
    ZAVBinary form;
    ZAVBinary negation;
    /// The same with one more constraint, which holds wherever the expression does (DNF) or only where it does.
    ZAVBinary neighbour;
    bool neighbourIsWider;
};

/// The constraint as a clause, as a term, or as its own formula.
Expression AsShape(const Constraint& constraint, Shape shape)
{
    if (shape == Shape::Tree) {
        return constraint.formula;
    }
    Expression joined = constraint.literals.front();
    for (std::size_t literal = 1; literal < constraint.literals.size(); ++literal) {
        joined = shape == Shape::Cnf ? std::move(joined) || constraint.literals[literal]
                                     : std::move(joined) && constraint.literals[literal];
    }
    return joined;
}

/// The same expressions in each shape: the i-th of each is built of the same constraints.
const std::vector<Sample>& SamplesOf(Shape wanted)
{
    static const auto samples = [] {
        FeatureModel model;
        std::array<std::vector<Sample>, 4> byShape;
        for (std::size_t drawn = 0; drawn < kExpressionsPerShape; ++drawn) {
            // As many small expressions as large ones, by the logarithm of their size.
            const auto size = static_cast<std::size_t>(std::lround(std::exp(
                std::uniform_real_distribution(0.0, std::log(kMostConstraintsInAnExpression))(model.Random()))));
            const auto first = static_cast<std::size_t>(model.Draw(0, kConstraints - 1));
            for (const Shape shape : {Shape::Cnf, Shape::Dnf, Shape::Tree}) {
                std::vector<Expression> parts;
                for (std::size_t part = 0; part < size; ++part) {
                    parts.push_back(AsShape(model.ConstraintAt(first + part), shape));
                }
                Expression expression = parts.front();
                for (std::size_t part = 1; part < parts.size() && shape != Shape::Tree; ++part) {
                    expression = shape == Shape::Cnf ? std::move(expression) && parts[part]
                                                     : std::move(expression) || parts[part];
                }
                if (shape == Shape::Tree) {
                    expression = model.Nest(parts, 0, parts.size());
                }
                const Expression more = AsShape(model.ConstraintAt(first + size), shape);
                const Expression neighbour = shape == Shape::Dnf ? expression || more : expression && more;
                byShape[static_cast<std::size_t>(shape)].push_back(
                    {expression.formula, MostTerms(expression.formula), CompileEffectivity(expression),
                     CompileEffectivity(!expression), CompileEffectivity(neighbour), shape == Shape::Dnf});
            }
        }
        for (std::size_t drawn = 0; drawn < kWideExpressions; ++drawn) {
            const std::size_t size =
                drawn == 0 ? kMostWideConstraints
                           : static_cast<std::size_t>(std::lround(std::exp(
                                 std::uniform_real_distribution(0.0, std::log(kMostWideConstraints))(model.Random()))));
            const auto first = static_cast<std::size_t>(model.Draw(0, kWideConstraints - 1));
            std::vector<Expression> parts;
            for (std::size_t part = 0; part < size; ++part) {
                parts.push_back(drawn % 2 == 0 ? model.WideConstraintAt(first + part).formula
                                               : model.ConstraintAt(first + part).formula);
            }
            Expression expression = parts.front();
            for (std::size_t part = 1; part < size && drawn % 4 < 2; ++part) {
                expression = std::move(expression) && parts[part];
            }
            if (drawn % 4 >= 2) {
                expression = model.Nest(parts, 0, parts.size());
            }
            const Expression neighbour = expression && model.WideConstraintAt(first + size).formula;
            byShape[static_cast<std::size_t>(Shape::Wide)].push_back(
                {expression.formula, MostTerms(expression.formula), CompileEffectivity(expression),
                 CompileEffectivity(!expression), CompileEffectivity(neighbour), false});
        }
        return byShape;
    }();
    return samples[static_cast<std::size_t>(wanted)];
}

/// What one call did with one expression.
struct Outcome {
    double microseconds = 0;
    bool isRefused = false;
    std::size_t terms = 0;                     ///< of the result of develop or simplify
    std::optional<std::size_t> developedTerms; ///< of the result of develop, before simplify
    double simplifyMicroseconds = 0;           ///< of simplify alone, after develop
};

/// As many threads as the process may run at once: those of its processors, not of the machine's.
unsigned UsableProcessors()
{
    cpu_set_t processors;
    CPU_ZERO(&processors);
    Expect(sched_getaffinity(0, sizeof processors, &processors) == 0, "the processors that the process may use");
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&processors)));
}

/// Calls `call(sample, outcome)` once for each sample, on that many threads at once, each call timed by itself on its
/// thread.
template <class Call>
std::vector<Outcome> ForEachSample(const std::vector<Sample>& samples, unsigned threadCount, Call call)
{
    std::vector<Outcome> outcomes(samples.size());
    std::atomic<std::size_t> next = 0;
    const auto work = [&] {
        for (std::size_t taken; (taken = next++) < samples.size();) {
            call(samples[taken], outcomes[taken]);
        }
    };
    std::vector<std::jthread> threads(threadCount - 1);
    for (std::jthread& thread : threads) {
        thread = std::jthread(work);
    }
    work();
    threads.clear();
    return outcomes;
}

/// Reports the median and the largest time of the outcomes that the filter keeps, with the prefix before each name.
template <class Keep>
void ReportTimes(benchmark::State& state, const std::vector<Outcome>& outcomes, Keep keep, const std::string& prefix)
{
    std::vector<double> times;
    for (const Outcome& outcome : outcomes) {
        if (keep(outcome)) {
            times.push_back(outcome.microseconds);
        }
    }
    std::sort(times.begin(), times.end());
    state.counters[prefix + "count"] = static_cast<double>(times.size());
    state.counters[prefix + "median_us"] = times.empty() ? 0 : times[times.size() / 2];
    state.counters[prefix + "max_us"] = times.empty() ? 0 : times.back();
}

void ReportRefusals(benchmark::State& state, const std::vector<Outcome>& outcomes)
{
    ReportTimes(
        state, outcomes, [](const Outcome&) { return true; }, "");
    state.counters["refused"] = static_cast<double>(
        std::count_if(outcomes.begin(), outcomes.end(), [](const Outcome& outcome) { return outcome.isRefused; }));
}

/// The 99th percentile of the times of simplify alone, over the calls whose develop answered.
void ReportSimplifyPercentile(benchmark::State& state, const std::vector<Outcome>& outcomes)
{
    std::vector<double> times;
    for (const Outcome& outcome : outcomes) {
        if (outcome.developedTerms) {
            times.push_back(outcome.simplifyMicroseconds);
        }
    }
    std::sort(times.begin(), times.end());
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(times.size())));
    state.counters["simplify_p99_us"] = times.empty() ? 0 : times[std::max<std::size_t>(rank, 1) - 1];
}

enum class Comparison { WithItself, WithANeighbour, WithItsNegation };

/// Gives the call's answer, or nothing when it was refused.
template <class Call>
std::optional<bool> Answer(Outcome& outcome, const char* what, Call call)
{
    ZAVListValZAVBoolean results;
    HRESULT status = S_OK;
    outcome.microseconds = MicrosecondsOf([&] { status = call(results); });
    outcome.isRefused = IsRefused(status, what);
    return outcome.isRefused ? std::nullopt : std::optional<bool>(results[1] != 0);
}

void Compare(benchmark::State& state, Shape shape, Comparison comparison)
{
    using Services = ZAVCfgExpressionComparisonServices;
    std::vector<Outcome> outcomes;
    for (auto _ : state) {
        outcomes = ForEachSample(SamplesOf(shape), 1, [&](const Sample& sample, Outcome& outcome) {
            switch (comparison) {
            case Comparison::WithItself: {
                const auto equal = Answer(outcome, "IsEqual answers or refuses", [&](ZAVListValZAVBoolean& results) {
                    return Services::IsEqual(sample.form, {sample.form}, View::Source, View::Source, results);
                });
                Expect(equal.value_or(true), "equal to itself");
                break;
            }
            case Comparison::WithANeighbour: {
                const ZAVBinary& wider = sample.neighbourIsWider ? sample.neighbour : sample.form;
                const ZAVBinary& narrower = sample.neighbourIsWider ? sample.form : sample.neighbour;
                const auto including =
                    Answer(outcome, "IsIncluding answers or refuses", [&](ZAVListValZAVBoolean& results) {
                        return Services::IsIncluding(wider, {narrower}, View::Source, View::Source, results);
                    });
                Expect(including.value_or(true), "holds wherever its neighbour with one more constraint does");
                break;
            }
            case Comparison::WithItsNegation: {
                const auto intersecting =
                    Answer(outcome, "IsIntersect answers or refuses", [&](ZAVListValZAVBoolean& results) {
                        return Services::IsIntersect(sample.form, {sample.negation}, View::Source, View::Source,
                                                     results);
                    });
                Expect(!intersecting.value_or(false), "holds nowhere with its negation");
                break;
            }
            }
        });
    }
    ReportRefusals(state, outcomes);
}

/// Counts the error lines that are written while it lives, instead of writing them out.
class ErrorLines final : private platform::TraceSink {
public:
    ErrorLines() : m_previousSink(platform::SetTraceSink(this)) {}
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;
    ~ErrorLines() override { platform::SetTraceSink(m_previousSink); }

    /// Of the two lines of each error, those that give its message.
    std::size_t Messages() const { return m_messages; }

private:
    void Write(const platform::TraceLine& line) override
    {
        m_messages += line.text.starts_with(PLMCfgInTraceClass::GetErrorIndent()) ? 1 : 0;
    }

    platform::TraceSink* m_previousSink;
    std::size_t m_messages = 0;
};

void Develop(benchmark::State& state, Shape shape, bool thenSimplify)
{
    std::vector<Outcome> outcomes;
    const ErrorLines errors;
    for (auto _ : state) {
        // Refusals take long, so the expressions are shared out among all the threads that the process may use.
        outcomes = ForEachSample(SamplesOf(shape), UsableProcessors(), [&](const Sample& sample, Outcome& outcome) {
            PLMCfgEeEffectivityExpression expression(sample.formula);
            HRESULT developed = S_OK, simplified = S_OK;
            outcome.microseconds = MicrosecondsOf([&] {
                developed = expression.develop();
                if (thenSimplify && developed == S_OK) {
                    outcome.developedTerms = TermsOf(expression.getGlobalCriteria());
                    Expect(outcome.developedTerms.has_value(), "develop gives a disjunctive normal form");
                    outcome.simplifyMicroseconds = MicrosecondsOf([&] { simplified = expression.simplify(); });
                }
            });
            outcome.isRefused = IsRefused(developed, "develop answers or refuses") ||
                                IsRefused(simplified, "simplify answers or refuses");
            if (!outcome.isRefused) {
                const std::optional<std::size_t> terms = TermsOf(expression.getGlobalCriteria());
                Expect(terms.has_value(), "a disjunctive normal form");
                Expect(!thenSimplify || *terms <= *outcome.developedTerms,
                       "simplify gives no more terms than it was given");
                outcome.terms = *terms;
            }
        });
    }
    ReportRefusals(state, outcomes);
    Expect(errors.Messages() ==
               static_cast<std::size_t>(std::count_if(outcomes.begin(), outcomes.end(),
                                                      [](const Outcome& outcome) { return outcome.isRefused; })),
           "each refusal writes the line of its limit");
    std::vector<double> terms;
    for (const Outcome& outcome : outcomes) {
        if (!outcome.isRefused) {
            terms.push_back(static_cast<double>(outcome.terms));
        }
    }
    std::sort(terms.begin(), terms.end());
    state.counters["median_terms"] = terms.empty() ? 0 : terms[terms.size() / 2];
    state.counters["max_terms"] = terms.empty() ? 0 : terms.back();
    if (thenSimplify) {
        ReportTimes(
            state, outcomes,
            [](const Outcome& outcome) { return outcome.developedTerms.value_or(SIZE_MAX) <= kReadableResult; },
            "readable_");
        ReportTimes(
            state, outcomes, [](const Outcome& outcome) { return !outcome.isRefused; }, "answered_");
        ReportSimplifyPercentile(state, outcomes);
        return;
    }
    // Counts apart the refused develops whose normal forms the terms of their operands already bound to few terms; one
    // whose normal form is small only once false terms are dropped cannot be told here.
    const std::vector<Sample>& samples = SamplesOf(shape);
    std::size_t refusedSmall = 0;
    for (std::size_t sample = 0; sample < samples.size(); ++sample) {
        refusedSmall += outcomes[sample].isRefused && samples[sample].mostTerms <= kSmallNormalForm ? 1 : 0;
    }
    state.counters["refused_small"] = static_cast<double>(refusedSmall);
}

void FeatureModelSelf(benchmark::State& state, Shape shape)
{
    Compare(state, shape, Comparison::WithItself);
}

void FeatureModelNeighbour(benchmark::State& state, Shape shape)
{
    Compare(state, shape, Comparison::WithANeighbour);
}

void FeatureModelNegation(benchmark::State& state, Shape shape)
{
    Compare(state, shape, Comparison::WithItsNegation);
}

void FeatureModelDevelop(benchmark::State& state, Shape shape)
{
    Develop(state, shape, false);
}

void FeatureModelDevelopSimplify(benchmark::State& state, Shape shape)
{
    Develop(state, shape, true);
}

/// An And of the model's constraints, each as a clause, whose normal form has at least this many terms: a handler holds
/// that. And an instance for each of as many constraints after them, each with the constraint as its effectivity.
struct HeldNormalForm {
    static constexpr std::size_t kFewestTerms = 1000;
    static constexpr int kInstances = 1000;

    HeldNormalForm()
    {
        FeatureModel model;
        Expression clauses = AsShape(model.ConstraintAt(0), Shape::Cnf);
        std::size_t next = 1;
        for (;; ++next) {
            PLMCfgEeEffectivityExpression developed(clauses.formula);
            Expect(developed.develop() == S_OK, "develop succeeds");
            terms = TermsOf(developed.getGlobalCriteria()).value_or(0);
            if (terms >= kFewestTerms) {
                break;
            }
            clauses = std::move(clauses) && AsShape(model.ConstraintAt(next), Shape::Cnf);
        }
        Expect(handler.SetExpression(CompileEffectivity(clauses)) == S_OK, "the handler takes the expression");
        const ZAVPLMID product = sample::AddReference(repository, "Product");
        const auto fitted = [&](const ZAVBinary& form, const ZAVUnicodeString& name) {
            const ZAVPLMID instance = sample::AddInstance(repository, product, ZAVPLMID_Null, name);
            repository.Set(instance, A_Y_EffectivityCompiledForm, form);
            return instance;
        };
        reference = fitted(CompileEffectivity(clauses), "Reference");
        for (int instance = 1; instance <= kInstances; ++instance) {
            const Constraint& constraint = model.ConstraintAt(next + static_cast<std::size_t>(instance));
            instances.Append(fitted(CompileEffectivity(constraint.formula), Numbered("Part ", instance)));
        }
    }

    sample::Repository repository;
    ZAVCfgEffectivityExpressionHandler handler;
    ZAVPLMID reference;
    ZAVListValZAVPLMID instances;
    std::size_t terms = 0;
};

/// CompareEffectivity with the handler and with the instance that has the same expression, each timed over all the
/// instances; they give the same answers.
void FeatureModelHandler(benchmark::State& state, ZAVCfgFilterableAccess::EffectivityComparisonTest test)
{
    // Built for each case, since a process has one repository at a time and the other cases fill their own.
    HeldNormalForm held;
    constexpr auto kView = CfgEffectivityView_Current;
    for (auto _ : state) {
        ZAVRawCollint byHandler;
        ZAVRawCollint byInstance;
        HRESULT status = S_OK;
        const double handlerUs = MicrosecondsOf([&] {
            status = ZAVCfgFilterableAccess::CompareEffectivity(test, held.handler, held.instances, byHandler, kView);
        });
        Expect(status == S_OK, "the handler's comparisons answer");
        const double instanceUs = MicrosecondsOf([&] {
            status = ZAVCfgFilterableAccess::CompareEffectivity(test, held.reference, held.instances, byInstance, kView,
                                                                kView);
        });
        Expect(status == S_OK && byHandler == byInstance && byHandler.Size() == held.kInstances,
               "the same answers through the handler as with the instance");
        state.counters["handler_us"] = handlerUs / held.kInstances;
        state.counters["instance_us"] = instanceUs / held.kInstances;
        state.counters["terms"] = static_cast<double>(held.terms);
    }
}
BENCHMARK_CAPTURE(FeatureModelHandler, IsEqual, ZAVCfgFilterableAccess::ComparisonTest_Equal)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FeatureModelHandler, IsIntersect, ZAVCfgFilterableAccess::ComparisonTest_Intersect)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FeatureModelHandler, IsIncluding, ZAVCfgFilterableAccess::ComparisonTest_Including)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// One iteration runs every expression of the shape once, and times each call by itself.
#define FEATURE_MODEL_CASE(function)                                                                                   \
    BENCHMARK_CAPTURE(function, CNF, Shape::Cnf)->Iterations(1)->Unit(benchmark::kMillisecond);                        \
    BENCHMARK_CAPTURE(function, DNF, Shape::Dnf)->Iterations(1)->Unit(benchmark::kMillisecond);                        \
    BENCHMARK_CAPTURE(function, Tree, Shape::Tree)->Iterations(1)->Unit(benchmark::kMillisecond)

FEATURE_MODEL_CASE(FeatureModelSelf);
FEATURE_MODEL_CASE(FeatureModelNeighbour);
FEATURE_MODEL_CASE(FeatureModelNegation);
FEATURE_MODEL_CASE(FeatureModelDevelop);
FEATURE_MODEL_CASE(FeatureModelDevelopSimplify);
BENCHMARK_CAPTURE(FeatureModelDevelop, Wide, Shape::Wide)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
