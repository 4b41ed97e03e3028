#include "core/FilterConfig.h"
#include "harness/SmallStack.h"
#include "harness/TraceCapture.h"
#include "platform/Meaning.h"

#include <cmath>
#include <functional>
#include <random>
#include <unordered_map>

namespace core_test {
namespace {

/// Small forms that are hard to develop, each built of new options.
class HardForms : public Core {
protected:
    std::vector<Formula::Id> Leaves(Formula& formula, std::size_t count) const
    {
        std::vector<Formula::Id> leaves;
        for (std::size_t option = 0; option < count; ++option) {
            leaves.push_back(formula.Import(MultipleOption(extras, NewId()).formula));
        }
        return leaves;
    }

    /// An And of clauses of three options, each perhaps negated, as many as the options take to be hardest to decide.
    Formula RandomClauses(std::size_t options)
    {
        Formula formula;
        const std::vector<Formula::Id> leaves = Leaves(formula, options);
        std::vector<Formula::Id> clauses;
        for (std::size_t clause = 0; clause < options * 426 / 100; ++clause) {
            std::array<Formula::Id, 3> literals{};
            for (Formula::Id& literal : literals) {
                const Formula::Id leaf = leaves[random() % options];
                literal = random() % 2 == 0 ? formula.AddNot(leaf) : leaf;
            }
            clauses.push_back(formula.Add(Op::Or, literals));
        }
        formula.SetRoot(formula.Add(Op::And, clauses));
        return formula;
    }

    /// An And of clauses of two options, which share none.
    Formula PairedClauses(std::size_t count) const
    {
        Formula formula;
        const std::vector<Formula::Id> leaves = Leaves(formula, 2 * count);
        std::vector<Formula::Id> clauses;
        for (std::size_t clause = 0; clause < count; ++clause) {
            clauses.push_back(formula.Add(Op::Or, std::array{leaves[2 * clause], leaves[2 * clause + 1]}));
        }
        formula.SetRoot(formula.Add(Op::And, clauses));
        return formula;
    }

    /// An And of clauses of two options, which the units of a ladder make the solver find one by one (as their normal
    /// form has two terms, the terms are twice as many as the clauses give), and a clause of the first two options and
    /// the And of many others, which adds to the form only the gates of those options.
    Formula LadderedClauses(std::size_t count, std::size_t others)
    {
        Expression ladder = True();
        for (int step = 0; step < 40; ++step) {
            ladder = std::move(ladder) && (Units(bike, step, {}) || Units(trike, step, {}));
        }
        Formula formula;
        const std::vector<Formula::Id> leaves = Leaves(formula, 2 * count);
        std::vector<Formula::Id> clauses;
        for (std::size_t clause = 0; clause < count; ++clause) {
            clauses.push_back(formula.Add(Op::Or, std::array{leaves[2 * clause], leaves[2 * clause + 1]}));
        }
        const Formula::Id rest = formula.Add(Op::And, Leaves(formula, others));
        clauses.push_back(formula.Add(Op::Or, std::array{leaves[0], leaves[1], rest}));
        clauses.push_back(formula.Import(ladder.formula));
        formula.SetRoot(formula.Add(Op::And, clauses));
        return formula;
    }

    /// Whether the options are odd in number, each node shared.
    Formula Parity(std::size_t options) const
    {
        Formula formula;
        const std::vector<Formula::Id> leaves = Leaves(formula, options);
        Formula::Id parity = leaves.front();
        for (std::size_t next = 1; next < options; ++next) {
            const std::array without = {parity, formula.AddNot(leaves[next])};
            const std::array with = {formula.AddNot(parity), leaves[next]};
            parity = formula.Add(Op::Or, std::array{formula.Add(Op::And, without), formula.Add(Op::And, with)});
        }
        formula.SetRoot(parity);
        return formula;
    }

    /// One pigeon more than holes, each in a hole and no two in one.
    Formula Pigeons(std::size_t holes) const
    {
        Formula formula;
        const std::vector<Formula::Id> in = Leaves(formula, (holes + 1) * holes);
        std::vector<Formula::Id> clauses;
        for (std::size_t pigeon = 0; pigeon <= holes; ++pigeon) {
            const auto first = in.begin() + static_cast<std::ptrdiff_t>(pigeon * holes);
            clauses.push_back(formula.Add(Op::Or, std::vector(first, first + static_cast<std::ptrdiff_t>(holes))));
        }
        for (std::size_t hole = 0; hole < holes; ++hole) {
            for (std::size_t first = 0; first <= holes; ++first) {
                for (std::size_t second = first + 1; second <= holes; ++second) {
                    const std::array apart = {formula.AddNot(in[first * holes + hole]),
                                              formula.AddNot(in[second * holes + hole])};
                    clauses.push_back(formula.Add(Op::Or, apart));
                }
            }
        }
        formula.SetRoot(formula.Add(Op::And, clauses));
        return formula;
    }

    std::mt19937 random{4026};
};

TEST_F(HardForms, DevelopAnswersOrRefusesEachWithTheLineOfItsLimit)
{
    constexpr const char* kFound =
        "ERROR: develop is refused: it found more than 10,000 terms before they could be reduced to a normal form.";
    constexpr const char* kWork = "ERROR: develop is refused: the solver's work in finding the terms one by one passed "
                                  "its bound for one call.";
    constexpr const char* kQuestion = "ERROR: develop is left undecided: the solver met its limit.";
    const std::vector<std::tuple<const char*, Formula, const char*>> cases = {
        {"13 clauses of two options, 8,192 terms", PairedClauses(13), nullptr},
        {"12 clauses of two options and a ladder, 8,192 terms", LadderedClauses(12, 100), nullptr},
        {"the same beside 4,000 options", LadderedClauses(12, 4000), kWork},
        {"13 clauses of two options and a ladder, 16,384 terms", LadderedClauses(13, 100), kFound},
        {"random clauses of 60 options", RandomClauses(60), nullptr},
        {"random clauses of 300 options", RandomClauses(300), kQuestion},
        {"the parity of 40 options", Parity(40), kFound},
        {"10 pigeons in 9 holes", Pigeons(9), kQuestion},
    };
    for (const auto& [name, formula, error] : cases) {
        PLMCfgEeEffectivityExpression expression(formula);
        const TraceCapture trace;
        const HRESULT status = expression.develop();
        if (error == nullptr) {
            EXPECT_EQ(status, S_OK) << name;
            EXPECT_TRUE(IsNormal(expression.getGlobalCriteria())) << name;
            EXPECT_THAT(trace.Errors(), testing::IsEmpty()) << name;
        } else {
            EXPECT_EQ(status, E_FAIL) << name;
            EXPECT_TRUE(IsSame(expression.getGlobalCriteria(), formula)) << name;
            EXPECT_THAT(trace.Errors(), testing::ElementsAre(error)) << name;
        }
    }
}

} // namespace
} // namespace core_test
