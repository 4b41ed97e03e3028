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

/// Exclusive or of new options, as a chain of And, Or and Not whose nodes are shared; and the same options in another
/// order. Proving the two equal takes a solver work that grows as 2^n.
class ParityChains : public Core {
protected:
    ParityChains() { Take(60); }

    /// New options, in their order.
    void Take(std::size_t count)
    {
        options.clear();
        order.clear();
        for (std::size_t option = 0; option < count; ++option) {
            options.push_back(MultipleOption(extras, NewId()));
            order.push_back(option);
        }
    }

    Formula::Id Chain(Formula& formula) const
    {
        Formula::Id parity = formula.Import(options[order.front()].formula);
        for (std::size_t position = 1; position < order.size(); ++position) {
            const Formula::Id option = formula.Import(options[order[position]].formula);
            const std::array onlyBefore = {parity, formula.AddNot(option)};
            const std::array onlyThis = {formula.AddNot(parity), option};
            const std::array either = {formula.Add(Op::And, onlyBefore), formula.Add(Op::And, onlyThis)};
            parity = formula.Add(Op::Or, either);
        }
        return parity;
    }

    Expression Chain() const
    {
        Expression chain;
        chain.formula = Formula();
        chain.formula.SetRoot(Chain(chain.formula));
        return chain;
    }

    void Reorder() { std::shuffle(order.begin(), order.end(), std::mt19937(7)); }

    /// A random 3-CNF of new options, which it appends to `into`, 4.26 clauses to an option, where such forms are
    /// hardest to decide. With a planted configuration, every clause holds there, so that the form holds somewhere.
    Formula::Id ThreeCnf(Formula& formula, std::vector<Expression>& into, std::size_t count, std::mt19937& random,
                         bool isPlanted) const
    {
        std::vector<Formula::Id> leaves;
        for (std::size_t option = 0; option < count; ++option) {
            into.push_back(MultipleOption(extras, NewId()));
            leaves.push_back(formula.Import(into.back().formula));
        }
        std::vector<Formula::Id> clauses;
        const auto size = static_cast<std::size_t>(std::lround(4.26 * static_cast<double>(count)));
        for (std::size_t clause = 0; clause < size; ++clause) {
            std::vector<std::size_t> picked;
            while (picked.size() < 3) {
                const std::size_t option = random() % count;
                if (std::find(picked.begin(), picked.end(), option) == picked.end()) {
                    picked.push_back(option);
                }
            }
            std::vector<bool> isNegated;
            for (std::size_t member = 0; member < 3; ++member) {
                isNegated.push_back((random() & 1U) != 0);
            }
            // The planted configuration takes the options of even places.
            const auto holds = [&](std::size_t member) { return (picked[member] % 2 == 0) != isNegated[member]; };
            if (isPlanted && !holds(0) && !holds(1) && !holds(2)) {
                isNegated[0] = !isNegated[0];
            }
            std::vector<Formula::Id> either;
            for (std::size_t member = 0; member < 3; ++member) {
                either.push_back(isNegated[member] ? formula.AddNot(leaves[picked[member]]) : leaves[picked[member]]);
            }
            clauses.push_back(formula.Add(Op::Or, either));
        }
        return formula.Add(Op::And, clauses);
    }

    /// Of the formula's root, its values in configurations of the options, each given by a flag for each option at its
    /// place. Every node is worked out once, however often it is shared.
    static std::function<bool(const std::vector<bool>&)> ValueOf(const Formula& formula,
                                                                 const std::vector<Expression>& of)
    {
        std::unordered_map<Criterion, std::size_t> placeOf;
        for (std::size_t place = 0; place < of.size(); ++place) {
            placeOf.emplace(of[place].formula.CriterionOf(of[place].formula.Root()), place);
        }
        std::vector<std::size_t> leafOf(formula.Size());
        for (Formula::Id node = 0; node < formula.Size(); ++node) {
            leafOf[node] = formula.OpOf(node) == Op::Leaf ? placeOf.at(formula.CriterionOf(node)) : 0;
        }
        return [&formula, leafOf](const std::vector<bool>& chosen) {
            std::vector<char> values(formula.Size());
            for (Formula::Id node = 0; node < formula.Size(); ++node) {
                const Formula::Ids operands = formula.OperandsOf(node);
                const auto count = [&](bool value) {
                    return std::count_if(operands.begin(), operands.end(),
                                         [&](Formula::Id operand) { return (values[operand] != 0) == value; });
                };
                switch (formula.OpOf(node)) {
                case Op::False:
                case Op::True:
                    values[node] = formula.OpOf(node) == Op::True ? 1 : 0;
                    break;
                case Op::Leaf:
                    values[node] = chosen[leafOf[node]] ? 1 : 0;
                    break;
                case Op::Not:
                    values[node] = values[operands.front()] != 0 ? 0 : 1;
                    break;
                case Op::And:
                    values[node] = count(false) == 0 ? 1 : 0;
                    break;
                case Op::Or:
                    values[node] = count(true) != 0 ? 1 : 0;
                    break;
                }
            }
            return values.back() != 0;
        };
    }

    /// Where the chain and the reordered one differ: nowhere, which the solver cannot show within its limit.
    Formula Difference()
    {
        Formula formula;
        const Formula::Id first = Chain(formula);
        Reorder();
        const Formula::Id second = Chain(formula);
        const std::array firstOnly = {first, formula.AddNot(second)};
        const std::array secondOnly = {formula.AddNot(first), second};
        const std::array either = {formula.Add(Op::And, firstOnly), formula.Add(Op::And, secondOnly)};
        formula.SetRoot(formula.Add(Op::Or, either));
        return formula;
    }

    std::vector<Expression> options;
    std::vector<std::size_t> order;
};

TEST_F(ParityChains, InAnotherOrderAreFoundEqualOrRefusedByTheSolversLimit)
{
    for (const auto& [count, isDecided] : {std::pair(20U, true), std::pair(60U, false)}) {
        Take(count);
        const ZAVBinary chain = CompileEffectivity(Chain());
        Reorder();
        const TraceCapture trace;
        ZAVListValZAVBoolean results = {0};
        const HRESULT status =
            Comparison::IsEqual(chain, {CompileEffectivity(Chain())}, View::Source, View::Source, results);
        if (isDecided) {
            EXPECT_EQ(status, S_OK) << count;
            EXPECT_THAT(results, testing::ElementsAre(1)) << count;
        } else {
            EXPECT_EQ(status, E_FAIL) << count;
            EXPECT_THAT(results, testing::IsEmpty()) << count;
            EXPECT_THAT(
                trace.Errors(),
                testing::ElementsAre(
                    "ERROR: IsEqual is left undecided: one of its questions met the solver's limit for one question."));
        }
    }
}

TEST_F(ParityChains, WhatTheSolversLimitRefusesIsLeftAsItWas)
{
    const Formula difference = Difference();
    {
        PLMCfgEeEffectivityExpression expression(difference);
        const TraceCapture trace;
        EXPECT_EQ(expression.develop(), E_FAIL);
        EXPECT_TRUE(IsSame(expression.getGlobalCriteria(), difference));
        EXPECT_THAT(
            trace.Errors(),
            testing::ElementsAre(
                "ERROR: develop is left undecided: one of its questions met the solver's limit for one question."));
    }

    const ZAVBinary form = CompileEffectivity({difference});
    ZAVCfgEffectivityExpressionHandler handler;
    ASSERT_EQ(handler.SetExpression(CompileEffectivity(Bell)), S_OK);
    const ZAVBinary held = handler.getInternal()->GetDNFBinary();
    const TraceCapture trace;
    EXPECT_EQ(handler.SetExpression(form), E_FAIL);
    EXPECT_EQ(handler.getInternal()->GetDNFBinary(), held);

    ZAVListValZAVBoolean results = {0};
    EXPECT_EQ(Comparison::IsIntersect({}, {form}, View::Source, View::Source, results), E_FAIL);
    EXPECT_THAT(results, testing::IsEmpty());
    EXPECT_EQ(PLMCfgEeDnfConvertor::NodeRef2Dnf(difference), nullptr);
    EXPECT_THAT(
        trace.Errors(),
        testing::ElementsAre(
            "ERROR: SetExpression is left undecided: one of its questions met the solver's limit for one question.",
            "ERROR: IsIntersect is left undecided: one of its questions met the solver's limit for one question.",
            "ERROR: NodeRef2Dnf is left undecided: one of its questions met the solver's limit for one question."));
}

TEST_F(ParityChains, SimplifyAnswersWithinItsBoundWhateverTheShape)
{
    // Random configurations of every option: where the form given holds, so must the result, and only there.
    const auto expectSameMeaning = [](const Formula& given, const Formula& result, const std::vector<Expression>& all,
                                      const char* shape) {
        const auto before = ValueOf(given, all);
        const auto after = ValueOf(result, all);
        std::mt19937 random(11);
        for (int configuration = 0; configuration < 256; ++configuration) {
            std::vector<bool> chosen(all.size());
            std::generate(chosen.begin(), chosen.end(), [&] { return (random() & 1U) != 0; });
            ASSERT_EQ(after(chosen), before(chosen)) << shape << ' ' << configuration;
        }
    };
    std::mt19937 random(5);
    struct Shape {
        const char* name;
        Formula formula;
    };
    std::vector<Shape> shapes;
    // Each question that the solver is asked of it meets the limit of one question.
    shapes.push_back({"the difference of a parity chain and the same in another order", Difference()});
    // Each of its many questions is decided, but together they need more than the bound.
    Formula cnf;
    cnf.SetRoot(ThreeCnf(cnf, options, 150, random, false));
    shapes.push_back({"a random 3-CNF of 150 options", std::move(cnf)});
    for (const Shape& shape : shapes) {
        PLMCfgEeEffectivityExpression expression(shape.formula);
        const TraceCapture trace;
        ASSERT_EQ(expression.simplify(), S_OK) << shape.name;
        EXPECT_THAT(trace.Errors(), testing::IsEmpty()) << shape.name;
        expectSameMeaning(shape.formula, expression.getGlobalCriteria(), options, shape.name);
    }
}

TEST_F(ParityChains, WhereSimplifysBoundEndsTheRestStaysAsItStandsAndMeansTheSame)
{
    // A 3-CNF of a dozen options that holds somewhere, with a last clause that the first absorbs, since it has one
    // option more. After its clauses, in the same And, come three parity chains, each over the same options in another
    // order: which of them adds nothing is a question that the solver leaves undecided, so that the bound ends on them,
    // and the clauses, which are examined after them, are not.
    std::vector<Expression> dozen;
    const auto build = [&](bool withChains) {
        Formula formula;
        std::vector<Formula::Id> chains;
        for (int chain = 0; withChains && chain < 3; ++chain) {
            chains.push_back(Chain(formula));
            Reorder();
        }
        dozen.clear();
        std::mt19937 random(3);
        const Formula::Id cnf = ThreeCnf(formula, dozen, 12, random, true);
        std::vector<Formula::Id> clauses(formula.OperandsOf(cnf).begin(), formula.OperandsOf(cnf).end());
        const Formula::Ids first = formula.OperandsOf(clauses.front());
        std::vector<Formula::Id> wider(first.begin(), first.end());
        const auto free = std::find_if(dozen.begin(), dozen.end(), [&](const Expression& option) {
            return std::none_of(wider.begin(), wider.end(), [&](Formula::Id member) {
                const Formula::Id leaf = formula.OpOf(member) == Op::Not ? formula.OperandsOf(member).front() : member;
                return formula.CriterionOf(leaf) == option.formula.CriterionOf(option.formula.Root());
            });
        });
        wider.push_back(formula.Import(free->formula));
        clauses.push_back(formula.Add(Op::Or, wider));
        clauses.insert(clauses.end(), chains.begin(), chains.end());
        formula.SetRoot(formula.Add(Op::And, clauses));
        return formula;
    };
    const auto clausesOfFour = [](const Formula& formula) {
        Formula::Id count = 0;
        for (Formula::Id node = 0; node < formula.Size(); ++node) {
            count += formula.OpOf(node) == Op::Or && formula.OperandsOf(node).size() == 4 ? 1 : 0;
        }
        return count;
    };
    for (const bool withChains : {false, true}) {
        const Formula given = build(withChains);
        PLMCfgEeEffectivityExpression expression(given);
        const TraceCapture trace;
        ASSERT_EQ(expression.simplify(), S_OK) << withChains;
        EXPECT_THAT(trace.Errors(), testing::IsEmpty()) << withChains;
        const Formula& result = expression.getGlobalCriteria();
        // Without the chains the absorbed clause goes; with them the bound ends first, and it stays.
        EXPECT_EQ(clausesOfFour(result), withChains ? 1 : 0) << withChains;

        // Every configuration of the dozen options, each with a random one of the chains' options.
        std::vector<Expression> all = dozen;
        all.insert(all.end(), options.begin(), options.end());
        const auto before = ValueOf(given, all);
        const auto after = ValueOf(result, all);
        std::mt19937 random(13);
        bool holdsSomewhere = false;
        for (std::uint32_t row = 0; row < (1U << dozen.size()); ++row) {
            std::vector<bool> chosen(all.size());
            for (std::size_t option = 0; option < all.size(); ++option) {
                chosen[option] = option < dozen.size() ? ((row >> option) & 1U) != 0 : (random() & 1U) != 0;
            }
            holdsSomewhere = holdsSomewhere || before(chosen);
            ASSERT_EQ(after(chosen), before(chosen)) << withChains << ' ' << row;
        }
        EXPECT_TRUE(holdsSomewhere);
    }
}

} // namespace
} // namespace core_test
