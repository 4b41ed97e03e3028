#include "Bench.h"

#include "core/Comparison.h"
#include "core/Expression.h"
#include "core/host/Authoring.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numeric>
#include <optional>
#include <random>
#include <unordered_map>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

using platform::Formula;
using Op = Formula::Op;
using Services = ZAVCfgExpressionComparisonServices;

namespace {

// Expressions that are small or plain and still costly: a wide normal form to simplify, and small forms that are hard
// to decide. Each case runs its call once and reports its time as a counter, with whether it was refused (E_FAIL).

/// Options of one multiple-selection feature, any of which can be chosen with any other.
std::vector<platform::Criterion> Options(int count)
{
    const ZAVPLMID feature = NewId();
    std::vector<platform::Criterion> options;
    for (int option = 0; option < count; ++option) {
        const Formula leaf = platform::authoring::MultipleOption(feature, NewId()).formula;
        options.push_back(leaf.CriterionOf(leaf.Root()));
    }
    return options;
}

void ReportCall(benchmark::State& state, double microseconds, bool isRefused)
{
    state.counters["call_us"] = microseconds;
    state.counters["refused"] = isRefused ? 1 : 0;
}

/// Where nothing bounds the solver's work, a call on a small hard form can run for minutes; so it runs in a child
/// process, which is killed after this long.
constexpr int kTimeOutSeconds = 60;

struct Outcome {
    double microseconds = 0;
    bool isRefused = false;
};

/// Gives what `call()` gave in a child process, or nothing when the child was killed at the time-out.
template <class Call>
std::optional<Outcome> InChildProcess(Call call)
{
    std::array<int, 2> channel{};
    Expect(pipe(channel.data()) == 0, "a pipe to the child process");
    const pid_t child = fork();
    Expect(child >= 0, "a child process");
    if (child == 0) {
        close(channel[0]);
        const Outcome outcome = call();
        _exit(write(channel[1], &outcome, sizeof outcome) == sizeof outcome ? 0 : 1);
    }
    close(channel[1]);
    pollfd answer{.fd = channel[0], .events = POLLIN, .revents = 0};
    int ready = 0;
    while ((ready = poll(&answer, 1, kTimeOutSeconds * 1000)) < 0 && errno == EINTR) {
    }
    Outcome outcome;
    // A child that ended without its outcome found a wrong answer, and has said so.
    const bool isAnswered = ready == 1 && read(channel[0], &outcome, sizeof outcome) == sizeof outcome;
    if (ready == 0) {
        kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    close(channel[0]);
    Expect(ready == 0 || (isAnswered && WIFEXITED(status) && WEXITSTATUS(status) == 0),
           "the child process gives its outcome");
    return isAnswered ? std::optional(outcome) : std::nullopt;
}

/// An And of n clauses of two options each, developed outside the timing to its 2^n terms, which simplify keeps.
void SimplifyDevelopedClauses(benchmark::State& state)
{
    const int clauses = SizeOf(state);
    PLMCfgEeEffectivityExpression developed(AndOfPairs(Options(2 * clauses)));
    Expect(developed.develop() == S_OK, "develop succeeds");
    const auto isAllTerms = [terms = std::size_t{1} << clauses](const Formula& form) {
        return form.OpOf(form.Root()) == Op::Or && form.OperandsOf(form.Root()).size() == terms;
    };
    Expect(isAllTerms(developed.getGlobalCriteria()), "a term for each way of taking one option of each clause");

    for (auto _ : state) {
        const std::optional<Outcome> outcome = InChildProcess([&] {
            PLMCfgEeEffectivityExpression expression(developed.getGlobalCriteria());
            HRESULT status = S_OK;
            Outcome done;
            done.microseconds = MicrosecondsOf([&] { status = expression.simplify(); });
            done.isRefused = IsRefused(status, "simplify answers or refuses");
            Expect(done.isRefused || isAllTerms(expression.getGlobalCriteria()), "no term is absorbed by another");
            return done;
        });
        ReportCall(state, outcome ? outcome->microseconds : kTimeOutSeconds * 1e6, outcome && outcome->isRefused);
        state.counters["cut_off"] = outcome ? 0 : 1;
    }
}
BENCHMARK(SimplifyDevelopedClauses)->Arg(13)->Iterations(1)->Unit(benchmark::kMillisecond);

/// Runs the comparison of the reference with one other form in a child process, and checks its answer.
void CompareInChild(benchmark::State& state, decltype(&Services::IsEqual) compare, const ZAVBinary& reference,
                    const ZAVBinary& other, bool expected)
{
    for (auto _ : state) {
        const std::optional<Outcome> outcome = InChildProcess([&] {
            ZAVListValZAVBoolean results;
            HRESULT status = S_OK;
            Outcome done;
            done.microseconds = MicrosecondsOf([&] {
                status =
                    compare(reference, {other}, PLMCfgExpressionView::Source, PLMCfgExpressionView::Source, results);
            });
            done.isRefused = IsRefused(status, "the comparison answers or refuses");
            Expect(done.isRefused || (results.Size() == 1 && (results[1] != 0) == expected), "the right answer");
            return done;
        });
        ReportCall(state, outcome ? outcome->microseconds : kTimeOutSeconds * 1e6, outcome && outcome->isRefused);
        state.counters["cut_off"] = outcome ? 0 : 1;
    }
}

/// The parity of the options taken in the given order: at each step, an Or of the parity so far without the next option
/// and of its negation with it. Every node is shared, so that 40 options make 235 nodes.
Formula ParityFormula(const std::vector<platform::Criterion>& options, const std::vector<std::size_t>& order)
{
    Formula formula;
    Formula::Id parity = formula.AddLeaf(options[order.front()]);
    for (std::size_t step = 1; step < order.size(); ++step) {
        const Formula::Id option = formula.AddLeaf(options[order[step]]);
        const std::array withoutIt{parity, formula.AddNot(option)};
        const std::array withIt{formula.AddNot(parity), option};
        const std::array either{formula.Add(Op::And, withoutIt), formula.Add(Op::And, withIt)};
        parity = formula.Add(Op::Or, either);
    }
    return formula;
}

ZAVBinary ParityChain(const std::vector<platform::Criterion>& options, const std::vector<std::size_t>& order)
{
    return platform::authoring::CompileEffectivity({ParityFormula(options, order)});
}

/// The parity chain of n options, found equal to the same chain over the options shuffled. (In the reverse order it is
/// easy.)
void CompareParityChain(benchmark::State& state)
{
    const std::vector<platform::Criterion> options = Options(SizeOf(state));
    std::vector<std::size_t> order(options.size());
    std::iota(order.begin(), order.end(), 0);
    const ZAVBinary inOrder = ParityChain(options, order);
    std::mt19937 random(20'150'401);
    for (std::size_t last = order.size() - 1; last > 0; --last) {
        std::swap(order[last], order[random() % (last + 1)]);
    }
    CompareInChild(state, &Services::IsEqual, inOrder, ParityChain(options, order), true);
}
BENCHMARK(CompareParityChain)->Arg(40)->Arg(60)->Iterations(1)->Unit(benchmark::kMillisecond);

/// One pigeon more than the holes, each pigeon in a hole and no two in one, with an option for each pigeon in each
/// hole.
Formula Pigeons(int holes)
{
    const int pigeons = holes + 1;
    const std::vector<platform::Criterion> options = Options(pigeons * holes);
    Formula formula;
    std::vector<Formula::Id> in;
    std::vector<Formula::Id> notIn;
    for (const platform::Criterion& option : options) {
        in.push_back(formula.AddLeaf(option));
        notIn.push_back(formula.AddNot(in.back()));
    }
    const auto at = [holes](int pigeon, int hole) { return static_cast<std::size_t>(pigeon * holes + hole); };
    std::vector<Formula::Id> clauses;
    for (int pigeon = 0; pigeon < pigeons; ++pigeon) {
        const std::vector<Formula::Id> somewhere(in.begin() + static_cast<std::ptrdiff_t>(at(pigeon, 0)),
                                                 in.begin() + static_cast<std::ptrdiff_t>(at(pigeon + 1, 0)));
        clauses.push_back(formula.Add(Op::Or, somewhere));
    }
    for (int hole = 0; hole < holes; ++hole) {
        for (int first = 0; first < pigeons; ++first) {
            for (int second = first + 1; second < pigeons; ++second) {
                const std::array apart{notIn[at(first, hole)], notIn[at(second, hole)]};
                clauses.push_back(formula.Add(Op::Or, apart));
            }
        }
    }
    formula.Add(Op::And, clauses);
    return formula;
}

/// Pigeons, found to intersect true nowhere.
void IntersectPigeons(benchmark::State& state)
{
    CompareInChild(state, &Services::IsIntersect, platform::authoring::CompileEffectivity({Pigeons(SizeOf(state))}),
                   platform::authoring::CompileEffectivity(platform::authoring::True()), false);
}
BENCHMARK(IntersectPigeons)->Arg(9)->Iterations(1)->Unit(benchmark::kMillisecond);

/// Random 3-CNF: clauses of three distinct options each, every one negated or not by a coin, 4.26 clauses to an option,
/// where such forms are hardest to decide. The options are those of one multiple-selection feature, and the seed is
/// fixed, so that every run sees the same forms.
class Random3Cnf {
public:
    static constexpr double kClausesPerOption = 4.26;

    Random3Cnf(const std::vector<platform::Criterion>& options, std::uint32_t seed) : m_options(options)
    {
        std::mt19937 random(seed);
        const auto clauses =
            static_cast<std::size_t>(std::lround(kClausesPerOption * static_cast<double>(options.size())));
        std::vector<Formula::Id> leaves;
        for (const platform::Criterion& option : options) {
            leaves.push_back(formula.AddLeaf(option));
        }
        std::vector<Formula::Id> ands;
        for (std::size_t clause = 0; clause < clauses; ++clause) {
            std::array<std::size_t, 3> picked{};
            for (std::size_t member = 0; member < picked.size(); ++member) {
                do {
                    picked[member] = random() % options.size();
                } while (std::find(picked.begin(), picked.begin() + static_cast<std::ptrdiff_t>(member),
                                   picked[member]) != picked.begin() + static_cast<std::ptrdiff_t>(member));
            }
            std::array<Formula::Id, 3> either{};
            std::array<Literal, 3> literals{};
            for (std::size_t member = 0; member < picked.size(); ++member) {
                const bool isNegated = (random() & 1U) != 0;
                either[member] = isNegated ? formula.AddNot(leaves[picked[member]]) : leaves[picked[member]];
                literals[member] = {picked[member], isNegated};
            }
            ands.push_back(formula.Add(Op::Or, either));
            m_clauses.push_back(literals);
        }
        formula.SetRoot(formula.Add(Op::And, ands));
        for (std::size_t option = 0; option < options.size(); ++option) {
            m_indexOf.emplace(options[option], option);
        }
    }

    Formula formula;

    /// Configurations of the options, 64 to a word of each option: random ones, and those that a descent passes on its
    /// way to few failing clauses, where a clause that is dropped wrongly would show.
    std::vector<std::vector<std::uint64_t>> Configurations() const
    {
        constexpr int kRandomWords = 8, kDescents = 16, kSteps = 256;
        std::mt19937_64 random(m_clauses.size());
        std::vector<std::vector<std::uint64_t>> words(kRandomWords + kDescents * kSteps / 64,
                                                      std::vector<std::uint64_t>(m_options.size()));
        for (int word = 0; word < kRandomWords; ++word) {
            std::generate(words[static_cast<std::size_t>(word)].begin(), words[static_cast<std::size_t>(word)].end(),
                          std::ref(random));
        }
        std::size_t lane = static_cast<std::size_t>(kRandomWords) * 64;
        for (int descent = 0; descent < kDescents; ++descent) {
            std::vector<bool> chosen(m_options.size());
            for (std::size_t option = 0; option < chosen.size(); ++option) {
                chosen[option] = (random() & 1U) != 0;
            }
            for (int step = 0; step < kSteps; ++step, ++lane) {
                for (std::size_t option = 0; option < chosen.size(); ++option) {
                    words[lane / 64][option] |= (chosen[option] ? std::uint64_t{1} : 0) << (lane % 64);
                }
                // Flips an option of a failing clause, the one that leaves the fewest failing.
                const auto failing = [&] {
                    return std::count_if(m_clauses.begin(), m_clauses.end(), [&](const auto& clause) {
                        return std::none_of(clause.begin(), clause.end(), [&](const Literal& literal) {
                            return chosen[literal.option] != literal.isNegated;
                        });
                    });
                };
                const auto clause = std::find_if(m_clauses.begin(), m_clauses.end(), [&](const auto& of) {
                    return std::none_of(of.begin(), of.end(), [&](const Literal& literal) {
                        return chosen[literal.option] != literal.isNegated;
                    });
                });
                if (clause == m_clauses.end()) {
                    chosen[random() % chosen.size()].flip();
                    continue;
                }
                std::size_t best = (*clause)[random() % 3].option;
                if (random() % 2 == 0) {
                    std::ptrdiff_t fewest = PTRDIFF_MAX;
                    for (const Literal& literal : *clause) {
                        chosen[literal.option].flip();
                        if (const std::ptrdiff_t count = failing(); count < fewest) {
                            fewest = count;
                            best = literal.option;
                        }
                        chosen[literal.option].flip();
                    }
                }
                chosen[best].flip();
            }
        }
        return words;
    }

    /// Of 64 configurations, those in which the formula holds. It must name no criterion but the options.
    std::uint64_t HoldsIn(const Formula& form, const std::vector<std::uint64_t>& chosen) const
    {
        std::vector<std::uint64_t> values(form.Size());
        for (Formula::Id node = 0; node < form.Size(); ++node) {
            const Formula::Ids operands = form.OperandsOf(node);
            switch (form.OpOf(node)) {
            case Op::False:
                values[node] = 0;
                break;
            case Op::True:
                values[node] = ~std::uint64_t{0};
                break;
            case Op::Leaf:
                values[node] = chosen[m_indexOf.at(form.CriterionOf(node))];
                break;
            case Op::Not:
                values[node] = ~values[operands.front()];
                break;
            case Op::And:
                values[node] = ~std::uint64_t{0};
                for (const Formula::Id operand : operands) {
                    values[node] &= values[operand];
                }
                break;
            case Op::Or:
                values[node] = 0;
                for (const Formula::Id operand : operands) {
                    values[node] |= values[operand];
                }
                break;
            }
        }
        return values.back();
    }

private:
    struct Literal {
        std::size_t option;
        bool isNegated;
    };

    std::vector<platform::Criterion> m_options;
    std::vector<std::array<Literal, 3>> m_clauses;
    std::unordered_map<platform::Criterion, std::size_t> m_indexOf;
};

enum class Call { Simplify, Develop, IsEqual, IsIncluding, IsIntersect };

/// Runs one call on a random 3-CNF of n options (for a comparison, with another of the same size) in a child process,
/// and checks that its answer agrees with what the configurations show.
void OnRandom3Cnf(benchmark::State& state, Call call)
{
    const std::vector<platform::Criterion> options = Options(SizeOf(state));
    const Random3Cnf cnf(options, 20'150'401);
    const Random3Cnf other(options, 20'150'402);
    for (auto _ : state) {
        const std::optional<Outcome> outcome = InChildProcess([&] {
            Outcome done;
            if (call == Call::Simplify || call == Call::Develop) {
                PLMCfgEeEffectivityExpression expression(cnf.formula);
                HRESULT status = S_OK;
                done.microseconds = MicrosecondsOf(
                    [&] { status = call == Call::Simplify ? expression.simplify() : expression.develop(); });
                done.isRefused = IsRefused(status, "develop or simplify answers or refuses");
                Expect(call == Call::Develop || !done.isRefused, "simplify answers");
                for (const std::vector<std::uint64_t>& chosen : cnf.Configurations()) {
                    Expect(cnf.HoldsIn(expression.getGlobalCriteria(), chosen) == cnf.HoldsIn(cnf.formula, chosen),
                           "the same meaning as the form given");
                }
                return done;
            }
            const auto compare = call == Call::IsEqual       ? &Services::IsEqual
                                 : call == Call::IsIncluding ? &Services::IsIncluding
                                                             : &Services::IsIntersect;
            const ZAVBinary reference = platform::authoring::CompileEffectivity({cnf.formula});
            const ZAVBinary compared = platform::authoring::CompileEffectivity({other.formula});
            ZAVListValZAVBoolean results;
            HRESULT status = S_OK;
            done.microseconds = MicrosecondsOf([&] {
                status =
                    compare(reference, {compared}, PLMCfgExpressionView::Source, PLMCfgExpressionView::Source, results);
            });
            done.isRefused = IsRefused(status, "the comparison answers or refuses");
            if (!done.isRefused) {
                Expect(results.Size() == 1, "one answer");
                std::vector<std::vector<std::uint64_t>> configurations = cnf.Configurations();
                const std::vector<std::vector<std::uint64_t>> ofOther = other.Configurations();
                configurations.insert(configurations.end(), ofOther.begin(), ofOther.end());
                for (const std::vector<std::uint64_t>& chosen : configurations) {
                    const std::uint64_t first = cnf.HoldsIn(cnf.formula, chosen);
                    const std::uint64_t second = other.HoldsIn(other.formula, chosen);
                    const std::uint64_t contradicting = call == Call::IsEqual       ? first ^ second
                                                        : call == Call::IsIncluding ? second & ~first
                                                                                    : first & second;
                    // Where the answer is true for equal and including, false for intersecting, no configuration
                    // may contradict it; the other answers these configurations cannot tell.
                    Expect((results[1] != 0) != (call != Call::IsIntersect) || contradicting == 0,
                           "no configuration contradicts the answer");
                }
            }
            return done;
        });
        ReportCall(state, outcome ? outcome->microseconds : kTimeOutSeconds * 1e6, outcome && outcome->isRefused);
        state.counters["cut_off"] = outcome ? 0 : 1;
    }
}

/// Develops the form in a child process, and checks that an answer is a normal form of as many terms as expected, if
/// that is known.
void DevelopInChild(benchmark::State& state, const Formula& formula, std::optional<std::size_t> terms)
{
    for (auto _ : state) {
        const std::optional<Outcome> outcome = InChildProcess([&] {
            PLMCfgEeEffectivityExpression expression(formula);
            HRESULT status = S_OK;
            Outcome done;
            done.microseconds = MicrosecondsOf([&] { status = expression.develop(); });
            done.isRefused = IsRefused(status, "develop answers or refuses");
            const Formula& result = expression.getGlobalCriteria();
            const bool isSum = result.OpOf(result.Root()) == Op::Or;
            Expect(done.isRefused || !terms || (isSum && result.OperandsOf(result.Root()).size() == *terms),
                   "a term for each choice");
            return done;
        });
        ReportCall(state, outcome ? outcome->microseconds : kTimeOutSeconds * 1e6, outcome && outcome->isRefused);
        state.counters["cut_off"] = outcome ? 0 : 1;
    }
}

void SimplifyRandom3Cnf(benchmark::State& state)
{
    OnRandom3Cnf(state, Call::Simplify);
}

void DevelopRandom3Cnf(benchmark::State& state)
{
    OnRandom3Cnf(state, Call::Develop);
}

void IsEqualRandom3Cnf(benchmark::State& state)
{
    OnRandom3Cnf(state, Call::IsEqual);
}

void IsIncludingRandom3Cnf(benchmark::State& state)
{
    OnRandom3Cnf(state, Call::IsIncluding);
}

void IsIntersectRandom3Cnf(benchmark::State& state)
{
    OnRandom3Cnf(state, Call::IsIntersect);
}

/// From 60 options to 600, each call once.
void Random3CnfSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(60)->Arg(150)->Arg(300)->Arg(600)->Iterations(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK(SimplifyRandom3Cnf)->Apply(Random3CnfSizes);
BENCHMARK(DevelopRandom3Cnf)->Apply(Random3CnfSizes);
BENCHMARK(IsEqualRandom3Cnf)->Apply(Random3CnfSizes);
BENCHMARK(IsIncludingRandom3Cnf)->Apply(Random3CnfSizes);
BENCHMARK(IsIntersectRandom3Cnf)->Apply(Random3CnfSizes);

/// Develop on the small hard forms: the parity chain of n options, and pigeons into n holes.
void DevelopParityChain(benchmark::State& state)
{
    const std::vector<platform::Criterion> options = Options(SizeOf(state));
    std::vector<std::size_t> order(options.size());
    std::iota(order.begin(), order.end(), 0);
    DevelopInChild(state, ParityFormula(options, order), std::nullopt);
}
BENCHMARK(DevelopParityChain)->Arg(40)->Arg(60)->Iterations(1)->Unit(benchmark::kMillisecond);

void DevelopPigeons(benchmark::State& state)
{
    DevelopInChild(state, Pigeons(SizeOf(state)), std::nullopt);
}
BENCHMARK(DevelopPigeons)->Arg(9)->Iterations(1)->Unit(benchmark::kMillisecond);

/// An And of n clauses of two options each, developed to its 2^n terms.
void DevelopClauses(benchmark::State& state)
{
    const int clauses = SizeOf(state);
    DevelopInChild(state, AndOfPairs(Options(2 * clauses)), std::size_t{1} << clauses);
}
BENCHMARK(DevelopClauses)->Arg(13)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
