#include "core/Filter.h"
#include "harness/TraceCapture.h"
#include "platform/Meaning.h"

#include <numeric>
#include <random>
#include <set>
#include <unordered_map>

namespace core_test {
namespace {

/// Forms written as an Or of more conjunctions than a normal form may have terms, over new options of one
/// multiple-selection feature.
class WrittenForms : public Core {
protected:
    /// A conjunction: the options that it takes, and of each whether it is negated.
    struct Conjunction {
        std::vector<std::size_t> options;
        std::vector<bool> isNegated;
    };

    explicit WrittenForms(std::size_t count = 200)
    {
        for (std::size_t option = 0; option < count; ++option) {
            const Formula leaf = MultipleOption(extras, NewId()).formula;
            options.push_back(leaf.CriterionOf(leaf.Root()));
        }
    }

    Formula Written(const std::vector<Conjunction>& conjunctions) const
    {
        Formula formula;
        std::vector<Formula::Id> leaves;
        for (const Criterion& option : options) {
            leaves.push_back(formula.AddLeaf(option));
        }
        std::vector<Formula::Id> ors;
        for (const auto& [taken, isNegated] : conjunctions) {
            std::vector<Formula::Id> factors;
            for (std::size_t factor = 0; factor < taken.size(); ++factor) {
                factors.push_back(isNegated[factor] ? formula.AddNot(leaves[taken[factor]]) : leaves[taken[factor]]);
            }
            ors.push_back(formula.Add(Op::And, factors));
        }
        formula.SetRoot(formula.Add(Op::Or, ors));
        return formula;
    }

    /// Distinct conjunctions of `size` of the first `of` options, none negated unless `isSigned`, where a coin says.
    std::vector<Conjunction> Drawn(std::size_t count, std::size_t size, std::size_t of, bool isSigned)
    {
        std::set<std::vector<std::size_t>> seen;
        std::vector<Conjunction> drawn;
        while (drawn.size() < count) {
            std::vector<std::size_t> taken(of);
            std::iota(taken.begin(), taken.end(), 0);
            for (std::size_t next = 0; next < size; ++next) {
                std::swap(taken[next], taken[next + random() % (of - next)]);
            }
            taken.resize(size);
            std::sort(taken.begin(), taken.end());
            if (seen.insert(taken).second) {
                std::vector<bool> isNegated(size);
                std::generate(isNegated.begin(), isNegated.end(), [&] { return isSigned && random() % 2 == 0; });
                drawn.push_back({std::move(taken), std::move(isNegated)});
            }
        }
        return drawn;
    }

    /// Whether the two forms agree on random configurations of the options.
    ::testing::AssertionResult AgreeOnConfigurations(const Formula& given, const Formula& result)
    {
        std::unordered_map<Criterion, bool> chosen;
        for (int configuration = 0; configuration < 512; ++configuration) {
            // A third of the options at a time, so that conjunctions of several hold in some configurations.
            for (const Criterion& option : options) {
                chosen[option] = random() % 3 != 0;
            }
            const auto holds = [&](const Criterion& criterion) { return chosen.at(criterion); };
            if (Evaluate(given, given.Root(), holds) != Evaluate(result, result.Root(), holds)) {
                return ::testing::AssertionFailure() << "they differ in configuration " << configuration;
            }
        }
        return ::testing::AssertionSuccess();
    }

    std::vector<Criterion> options;
    std::mt19937 random{20'270'105};
};

constexpr const char* kTerms = "ERROR: develop is refused: its normal form would have more than 10,000 terms.";
constexpr const char* kFound =
    "ERROR: develop is refused: it found more than 10,000 terms before they could be reduced to a normal form.";

TEST_F(WrittenForms, DevelopOfAnOrOfManyConjunctionsAnswersOrRefusesWithItsLine)
{
    // Each of the first 100 options with the one after it and two others, in each of the signs of the others: the four
    // conjunctions join into the two options alone.
    std::vector<Conjunction> joining;
    for (std::size_t group = 0; joining.size() < 12'000; ++group) {
        const std::size_t option = group % 100;
        const std::size_t first = 100 + group % 50;
        const std::size_t second = 150 + group / 100;
        for (const int signs : {0, 1, 2, 3}) {
            joining.push_back(
                {{option, (option + 1) % 100, first, second}, {false, false, signs % 2 != 0, signs >= 2}});
        }
    }
    // Conjunctions of four options, then every pair of the first 60, which absorbs each of them that it lies in.
    std::vector<Conjunction> absorbed = Drawn(11'000, 4, 60, false);
    for (std::size_t first = 0; first < 60; ++first) {
        for (std::size_t second = first + 1; second < 60; ++second) {
            absorbed.push_back({{first, second}, {false, false}});
        }
    }
    struct Case {
        const char* name;
        Formula formula;
        std::size_t terms; ///< of the answer, or 0 where it is refused
        const char* error;
    };
    const std::vector<Case> cases = {
        {"12,000 conjunctions of four options, none contained in another", Written(Drawn(12'000, 4, 100, false)), 0,
         kTerms},
        {"12,000 conjunctions of four options that join into 100 of two", Written(joining), 100, nullptr},
        {"11,000 conjunctions of four options that 1,770 of two absorb", Written(absorbed), 1'770, nullptr},
        {"10,001 conjunctions of 16 options, each negated or not", Written(Drawn(10'001, 16, 100, true)), 0, kFound},
        {"9,000 conjunctions of 112 options, each negated or not", Written(Drawn(9'000, 112, 200, true)), 0,
         "ERROR: develop is refused: it found terms of more than a million criteria all told before they could be "
         "reduced to a normal form."},
    };
    for (const auto& [name, formula, terms, error] : cases) {
        PLMCfgEeEffectivityExpression expression(formula);
        const TraceCapture trace;
        const HRESULT status = expression.develop();
        const Formula& result = expression.getGlobalCriteria();
        if (error == nullptr) {
            EXPECT_EQ(status, S_OK) << name;
            EXPECT_TRUE(IsNormal(result)) << name;
            EXPECT_EQ(TermsOf(result).size(), terms) << name;
            EXPECT_TRUE(AgreeOnConfigurations(formula, result)) << name;
            EXPECT_THAT(trace.Errors(), testing::IsEmpty()) << name;
        } else {
            EXPECT_EQ(status, E_FAIL) << name;
            EXPECT_TRUE(IsSame(result, formula)) << name;
            EXPECT_THAT(trace.Errors(), testing::ElementsAre(error)) << name;
        }
    }
}

TEST_F(WrittenForms, DevelopGivesTenThousandTermsAndRefusesOneMore)
{
    std::vector<Conjunction> conjunctions = Drawn(10'001, 3, 100, false);
    const Formula past = Written(conjunctions);
    conjunctions.pop_back();
    const Formula within = Written(conjunctions);

    PLMCfgEeEffectivityExpression largest(within);
    ASSERT_EQ(largest.develop(), S_OK);
    EXPECT_EQ(TermsOf(largest.getGlobalCriteria()).size(), 10'000U);
    EXPECT_TRUE(AgreeOnConfigurations(within, largest.getGlobalCriteria()));

    PLMCfgEeEffectivityExpression refused(past);
    const TraceCapture trace;
    EXPECT_EQ(refused.develop(), E_FAIL);
    EXPECT_TRUE(IsSame(refused.getGlobalCriteria(), past));
    EXPECT_THAT(trace.Errors(), testing::ElementsAre(kTerms));
}

TEST_F(WrittenForms, EveryOperationThatDevelopsNamesTheBoundItMet)
{
    // An antichain past the size, whose every normal form is as large; and terms past it that need not be.
    const std::vector<std::pair<Formula, std::array<const char*, 3>>> cases = {
        {Written(Drawn(10'001, 4, 100, false)),
         {kTerms, "ERROR: SetExpression is refused: its normal form would have more than 10,000 terms.",
          "ERROR: NodeRef2Dnf is refused: its normal form would have more than 10,000 terms."}},
        {Written(Drawn(10'001, 16, 100, true)),
         {kFound,
          "ERROR: SetExpression is refused: it found more than 10,000 terms before they could be reduced to a normal "
          "form.",
          "ERROR: NodeRef2Dnf is refused: it found more than 10,000 terms before they could be reduced to a normal "
          "form."}},
    };
    ZAVCfgEffectivityExpressionHandler handler;
    ASSERT_EQ(handler.SetExpression(CompileEffectivity(Bell)), S_OK);
    const ZAVBinary held = handler.getInternal()->GetDNFBinary();
    for (const auto& [formula, errors] : cases) {
        const TraceCapture trace;
        PLMCfgEeEffectivityExpression expression(formula);
        EXPECT_EQ(expression.develop(), E_FAIL) << errors[0];
        EXPECT_TRUE(IsSame(expression.getGlobalCriteria(), formula)) << errors[0];
        EXPECT_EQ(handler.SetExpression(CompileEffectivity({formula})), E_FAIL) << errors[1];
        EXPECT_EQ(handler.getInternal()->GetDNFBinary(), held) << errors[1];
        EXPECT_EQ(PLMCfgEeDnfConvertor::NodeRef2Dnf(formula), nullptr) << errors[2];
        EXPECT_THAT(trace.Errors(), testing::ElementsAreArray(errors));
    }
}

} // namespace
} // namespace core_test
