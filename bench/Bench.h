#pragma once

#include "core/Formula.h"
#include "identity/Schema.h"
#include "identity/host/Dictionary.h"
#include "sample/Authoring.h"

#include "core/Comparison.h"
#include "core/Expression.h"
#include "core/host/Authoring.h"

#include <benchmark/benchmark.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <span>
#include <unordered_map>
#include <vector>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

/// Runs a case at both sizes: BENCHMARK(Case)->Apply(BothSizes).
inline void BothSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
}

inline int SizeOf(const benchmark::State& state)
{
    return static_cast<int>(state.range(0));
}

/// Reports the time for each of the items that one iteration handles.
inline void ReportPerItem(benchmark::State& state, int items)
{
    using benchmark::Counter;
    state.counters["time_per_item"] = Counter(items, Counter::kIsIterationInvariantRate | Counter::kInvert);
}

/// A wrong answer makes every figure worthless, so it ends the run.
inline void Expect(bool isRight, const char* what)
{
    if (!isRight) {
        std::cerr << "wrong answer: " << what << '\n';
        std::abort();
    }
}

inline ZAVUnicodeString Numbered(const char* stem, int number)
{
    return stem + std::to_string(number);
}

/// E_FAIL is a refusal, which a case counts; any other failure is a fault.
inline bool IsRefused(HRESULT status, const char* what)
{
    Expect(status == S_OK || status == E_FAIL, what);
    return status == E_FAIL;
}

template <class Call>
double MicrosecondsOf(Call call)
{
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

/// A new identifier, for the self-contained forms, which never look at its type. Not for several threads at once.
inline ZAVPLMID NewId()
{
    static std::uint64_t count = 0;
    ZAVPLMID_Simple id{.type = &platform::Dictionary::Get().At(entity_Model)};
    std::memcpy(id.physicalId.bytes.data(), &++count, sizeof count);
    return ZAVPLMID(id);
}

// What the cases of hard forms share: options, a call in a child process, and random CNFs.

/// Options of one multiple-selection feature, any of which can be chosen with any other.
inline std::vector<platform::Criterion> Options(int count)
{
    const ZAVPLMID feature = NewId();
    std::vector<platform::Criterion> options;
    for (int option = 0; option < count; ++option) {
        const platform::Formula leaf = platform::authoring::MultipleOption(feature, NewId()).formula;
        options.push_back(leaf.CriterionOf(leaf.Root()));
    }
    return options;
}

inline void ReportCall(benchmark::State& state, double microseconds, bool isRefused)
{
    state.counters["call_us"] = microseconds;
    state.counters["refused"] = isRefused ? 1 : 0;
}

/// Where nothing bounds the solver's work, a call on a small hard form can run for minutes; so it runs in a child
/// process, which is killed after this long.
inline constexpr int kTimeOutSeconds = 60;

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

/// Random k-CNF: clauses of k distinct options each, every one negated or not by a coin. The options are those of one
/// multiple-selection feature, and the seed is fixed, so that every run sees the same forms.
class RandomCnf {
public:
    RandomCnf(const std::vector<platform::Criterion>& options, std::uint32_t seed, std::size_t width,
              std::size_t clauses)
        : m_options(options)
    {
        std::mt19937 random(seed);
        std::vector<platform::Formula::Id> leaves;
        for (const platform::Criterion& option : options) {
            leaves.push_back(formula.AddLeaf(option));
        }
        std::vector<platform::Formula::Id> ands;
        for (std::size_t clause = 0; clause < clauses; ++clause) {
            std::vector<std::size_t> picked(width);
            for (std::size_t member = 0; member < picked.size(); ++member) {
                do {
                    picked[member] = random() % options.size();
                } while (std::find(picked.begin(), picked.begin() + static_cast<std::ptrdiff_t>(member),
                                   picked[member]) != picked.begin() + static_cast<std::ptrdiff_t>(member));
            }
            std::vector<platform::Formula::Id> either(width);
            std::vector<Literal> literals(width);
            for (std::size_t member = 0; member < picked.size(); ++member) {
                const bool isNegated = (random() & 1U) != 0;
                either[member] = isNegated ? formula.AddNot(leaves[picked[member]]) : leaves[picked[member]];
                literals[member] = {picked[member], isNegated};
            }
            ands.push_back(formula.Add(platform::Formula::Op::Or, either));
            m_clauses.push_back(literals);
        }
        lessOne = formula;
        lessOne.SetRoot(lessOne.Add(platform::Formula::Op::And, std::span(ands).first(ands.size() - 1)));
        formula.SetRoot(formula.Add(platform::Formula::Op::And, ands));
        for (std::size_t option = 0; option < options.size(); ++option) {
            m_indexOf.emplace(options[option], option);
        }
    }

    platform::Formula formula;
    /// The same without its last clause.
    platform::Formula lessOne;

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
        // Of each option, the clauses that hold it; of each clause, how many of its literals hold; and the failing
        // clauses in order, so that a step reads only the clauses of the options that it tries.
        std::vector<std::vector<std::size_t>> clausesOf(m_options.size());
        for (std::size_t clause = 0; clause < m_clauses.size(); ++clause) {
            for (const Literal& literal : m_clauses[clause]) {
                clausesOf[literal.option].push_back(clause);
            }
        }
        std::vector<std::size_t> holding(m_clauses.size());
        std::set<std::size_t> failing;
        for (int descent = 0; descent < kDescents; ++descent) {
            std::vector<bool> chosen(m_options.size());
            for (std::size_t option = 0; option < chosen.size(); ++option) {
                chosen[option] = (random() & 1U) != 0;
            }
            failing.clear();
            for (std::size_t clause = 0; clause < m_clauses.size(); ++clause) {
                holding[clause] = static_cast<std::size_t>(
                    std::count_if(m_clauses[clause].begin(), m_clauses[clause].end(),
                                  [&](const Literal& literal) { return chosen[literal.option] != literal.isNegated; }));
                if (holding[clause] == 0) {
                    failing.insert(failing.end(), clause);
                }
            }
            // The failing clauses less those that the flip of the option mends, and more those that it breaks.
            const auto changeByFlip = [&](std::size_t option) {
                std::ptrdiff_t change = 0;
                for (const std::size_t clause : clausesOf[option]) {
                    const Literal& literal = *std::find_if(m_clauses[clause].begin(), m_clauses[clause].end(),
                                                           [&](const Literal& of) { return of.option == option; });
                    const bool holds = chosen[option] != literal.isNegated;
                    change += holds ? (holding[clause] == 1 ? 1 : 0) : (holding[clause] == 0 ? -1 : 0);
                }
                return change;
            };
            const auto flip = [&](std::size_t option) {
                for (const std::size_t clause : clausesOf[option]) {
                    const Literal& literal = *std::find_if(m_clauses[clause].begin(), m_clauses[clause].end(),
                                                           [&](const Literal& of) { return of.option == option; });
                    if (chosen[option] != literal.isNegated) {
                        if (--holding[clause] == 0) {
                            failing.insert(clause);
                        }
                    } else if (holding[clause]++ == 0) {
                        failing.erase(clause);
                    }
                }
                chosen[option].flip();
            };
            for (int step = 0; step < kSteps; ++step, ++lane) {
                for (std::size_t option = 0; option < chosen.size(); ++option) {
                    words[lane / 64][option] |= (chosen[option] ? std::uint64_t{1} : 0) << (lane % 64);
                }
                // Flips an option of the first failing clause, the one that leaves the fewest failing.
                if (failing.empty()) {
                    flip(random() % chosen.size());
                    continue;
                }
                const std::vector<Literal>& clause = m_clauses[*failing.begin()];
                std::size_t best = clause[random() % clause.size()].option;
                if (random() % 2 == 0) {
                    std::ptrdiff_t fewest = PTRDIFF_MAX;
                    for (const Literal& literal : clause) {
                        if (const std::ptrdiff_t count = changeByFlip(literal.option); count < fewest) {
                            fewest = count;
                            best = literal.option;
                        }
                    }
                }
                flip(best);
            }
        }
        return words;
    }

    /// Of 64 configurations, those in which the formula holds. It must name no criterion but the options.
    std::uint64_t HoldsIn(const platform::Formula& form, const std::vector<std::uint64_t>& chosen) const
    {
        std::vector<std::uint64_t> values(form.Size());
        for (platform::Formula::Id node = 0; node < form.Size(); ++node) {
            const platform::Formula::Ids operands = form.OperandsOf(node);
            switch (form.OpOf(node)) {
            case platform::Formula::Op::False:
                values[node] = 0;
                break;
            case platform::Formula::Op::True:
                values[node] = ~std::uint64_t{0};
                break;
            case platform::Formula::Op::Leaf:
                values[node] = chosen[m_indexOf.at(form.CriterionOf(node))];
                break;
            case platform::Formula::Op::Not:
                values[node] = ~values[operands.front()];
                break;
            case platform::Formula::Op::And:
                values[node] = ~std::uint64_t{0};
                for (const platform::Formula::Id operand : operands) {
                    values[node] &= values[operand];
                }
                break;
            case platform::Formula::Op::Or:
                values[node] = 0;
                for (const platform::Formula::Id operand : operands) {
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
    std::vector<std::vector<Literal>> m_clauses;
    std::unordered_map<platform::Criterion, std::size_t> m_indexOf;
};

/// The calls of the core that a case of the random CNFs makes.
enum class Call { Simplify, Develop, IsEqual, IsIncluding, IsIntersect };

/// Runs one call on a random k-CNF of the options and clauses (for a comparison, with another of the same size) in a
/// child process, and checks that its answer agrees with what the configurations show.
inline void OnRandomCnf(benchmark::State& state, Call call, std::size_t width, int optionCount, std::size_t clauses)
{
    const std::vector<platform::Criterion> options = Options(optionCount);
    const RandomCnf cnf(options, 20'150'401, width, clauses);
    const RandomCnf other(options, 20'150'402, width, clauses);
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
            const auto compare = call == Call::IsEqual       ? &ZAVCfgExpressionComparisonServices::IsEqual
                                 : call == Call::IsIncluding ? &ZAVCfgExpressionComparisonServices::IsIncluding
                                                             : &ZAVCfgExpressionComparisonServices::IsIntersect;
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

/// An And of clauses of two options each, the options 2i and 2i + 1 in clause i.
inline platform::Formula AndOfPairs(const std::vector<platform::Criterion>& options)
{
    using platform::Formula;
    Formula formula;
    std::vector<Formula::Id> ands;
    for (std::size_t clause = 0; clause < options.size() / 2; ++clause) {
        const std::array either{formula.AddLeaf(options[2 * clause]), formula.AddLeaf(options[2 * clause + 1])};
        ands.push_back(formula.Add(Formula::Op::Or, either));
    }
    formula.Add(Formula::Op::And, ands);
    return formula;
}
