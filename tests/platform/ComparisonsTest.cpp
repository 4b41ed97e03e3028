#include "core/FilterConfig.h"
#include "harness/SmallStack.h"
#include "harness/TraceCapture.h"
#include "platform/Meaning.h"

#include <bit>
#include <cmath>
#include <functional>
#include <random>
#include <unordered_map>

namespace core_test {
namespace {

using Comparisons = Core;

TEST_F(Comparisons, FormsThatDifferOnlyInFormAreEqual)
{
    const SeriesValue second(NewId(), "2"), branch(NewId(), "2.1"), third(NewId(), "3");
    const auto way = [&](const SeriesValue& from, const SeriesValue& to) { return Milestones(bike, track, from, to); };
    EXPECT_TRUE(Equal(!(Red || Bell), !Bell && !Red));
    EXPECT_TRUE(Equal(Red && !Blue, Red));
    EXPECT_TRUE(Equal(Units(bike, 1, 4) || Units(bike, 5, 9), Units(bike, 1, 9)));
    EXPECT_TRUE(Equal(!Dates(ZAVTime(-5), {}), Dates({}, ZAVTime(-6))));
    EXPECT_TRUE(Equal(way(milestone, branch) && way(milestone, third), way(milestone, second)));
    EXPECT_FALSE(Equal(Units(bike, 1, 4), Units(trike, 1, 4)));
    EXPECT_FALSE(Equal(Red || Blue, True()));

    ZAVListValZAVBoolean results;
    EXPECT_EQ(Comparison::IsEqual({}, {CompileEffectivity(Bell || !Bell)}, View::Source, View::Source, results), S_OK);
    EXPECT_THAT(results, testing::ElementsAre(1));
}

TEST_F(Comparisons, EachSideIsTakenInItsView)
{
    const Expression planned = Change(NewId(), Status::Unpublished, Red);
    const Expression done = Change(NewId(), Status::Officialized, Bell || planned);
    EXPECT_FALSE(Equal(done, Bell, View::Source));
    EXPECT_TRUE(Equal(done, Bell, View::Current));
    EXPECT_TRUE(Equal(Inherited(NewId(), {}, done), Bell || Red, View::Projected));

    ZAVCfgEffectivityExpressionHandler handler;
    EXPECT_EQ(handler.getInternal(), nullptr);
    ASSERT_EQ(handler.SetExpression(CompileEffectivity(!(done || Blue))), S_OK);
    ZAVListValZAVBoolean results;
    EXPECT_EQ(Comparison::IsEqual(handler.getInternal()->GetDNFBinary(),
                                  {CompileEffectivity(!(Bell || planned || Blue))}, View::Current, View::Projected,
                                  results),
              S_OK);
    EXPECT_THAT(results, testing::ElementsAre(0));
    EXPECT_EQ(Comparison::IsEqual(handler.getInternal()->GetDNFBinary(),
                                  {CompileEffectivity(!(Bell || planned || Blue))}, View::Projected, View::Projected,
                                  results),
              S_OK);
    EXPECT_THAT(results, testing::ElementsAre(1));
}

TEST_F(Comparisons, ADevelopedAndMeansTheAndAsWritten)
{
    // Nine clauses of two criteria each, one of them of a single-selection feature and one of units: the normal form
    // has a term for each of the 512 ways of taking one criterion of each clause. The other criteria are options of
    // one multiple-selection feature, or each of a single-selection feature of its own.
    for (const bool isFeatureEach : {false, true}) {
        const auto criterion = [&] {
            return isFeatureEach ? Option(NewId(), NewId()) : MultipleOption(extras, NewId());
        };
        Expression clauses = Red || Units(bike, 1, 4);
        for (int clause = 1; clause < 9; ++clause) {
            clauses = std::move(clauses) && (criterion() || criterion());
        }
        PLMCfgEeEffectivityExpression developed(clauses.formula);
        ASSERT_EQ(developed.develop(), S_OK);
        const std::vector<Formula> terms = TermFormulasOf(developed.getGlobalCriteria());
        ASSERT_EQ(terms.size(), 512U);
        // The same less one term, which no other holds all of.
        Formula lacking;
        std::vector<Formula::Id> kept;
        for (std::size_t term = 1; term < terms.size(); ++term) {
            kept.push_back(lacking.Import(terms[term]));
        }
        lacking.SetRoot(lacking.Add(Op::Or, kept));

        const ZAVBinary written = CompileEffectivity(clauses);
        const ZAVBinary whole = CompileEffectivity({developed.getGlobalCriteria()});
        const ZAVBinary less = CompileEffectivity({lacking});
        const ZAVBinary outside = CompileEffectivity(!clauses);
        const struct {
            decltype(&Comparison::IsEqual) compare;
            ZAVBinary reference;
            ZAVListValZAVBinary others;
            ZAVListValZAVBoolean expected;
        } cases[] = {
            {&Comparison::IsEqual, whole, {written, less, outside}, {1, 0, 0}},
            {&Comparison::IsEqual, written, {whole, less}, {1, 0}},
            {&Comparison::IsIncluding, whole, {written, less, outside}, {1, 1, 0}},
            {&Comparison::IsIncluding, written, {whole, less}, {1, 1}},
            {&Comparison::IsIncluding, less, {whole, written}, {0, 0}},
            {&Comparison::IsIntersect, whole, {written, less, outside}, {1, 1, 0}},
            {&Comparison::IsIntersect, outside, {less, CompileEffectivity({terms.front()})}, {0, 0}},
        };
        for (std::size_t row = 0; row < std::size(cases); ++row) {
            const auto& [compare, reference, others, expected] = cases[row];
            ZAVListValZAVBoolean results;
            ASSERT_EQ(compare(reference, others, View::Source, View::Source, results), S_OK) << row << isFeatureEach;
            EXPECT_EQ(results, expected) << row << isFeatureEach;
        }
    }
}

TEST_F(Comparisons, DevelopedAndsAgreeWithTheTruthWhereverTheirTermsLie)
{
    // An And of two-criterion clauses, laid out three ways: each criterion an option of a single-selection feature of
    // its own, so that the negation of one is two stretches of its line; both options of a clause in one feature; and
    // one criterion of each clause a range of units on one line that all the clauses share. Every comparison of the
    // And as written, developed, developed less a term, widened by a clause less, negated, and narrowed by a clause
    // that cuts a line of the first clause at a place of its own, then developed, agrees with the truth in every
    // configuration that they can tell apart.
    constexpr int kClauses = 6;
    enum class Layout { FeatureEach, FeatureForTwo, UnitsShared };
    for (const Layout layout : {Layout::FeatureEach, Layout::FeatureForTwo, Layout::UnitsShared}) {
        // A configuration: the option chosen in each feature (0 for none), and the unit.
        struct Configuration {
            std::vector<int> chosen;
            std::int64_t unit;
        };
        std::unordered_map<Criterion, std::function<bool(const Configuration&)>> holds;
        std::vector<int> options;
        const auto option = [&](const ZAVPLMID& feature, std::size_t of) {
            if (of == options.size()) {
                options.push_back(0);
            }
            const int value = ++options[of];
            const Expression chosen = Option(feature, NewId());
            holds.emplace(chosen.formula.CriterionOf(chosen.formula.Root()),
                          [of, value](const Configuration& in) { return in.chosen[of] == value; });
            return chosen;
        };
        Expression written = True();
        Expression wider = True();
        Expression apart = True();
        for (int clause = 0; clause < kClauses; ++clause) {
            const ZAVPLMID feature = NewId();
            const Expression first =
                layout == Layout::UnitsShared ? Units(bike, clause, clause + 3) : option(feature, options.size());
            if (layout == Layout::UnitsShared) {
                holds.emplace(first.formula.CriterionOf(first.formula.Root()),
                              [clause](const Configuration& in) { return in.unit >= clause && in.unit <= clause + 3; });
            }
            const Expression second =
                layout == Layout::FeatureForTwo ? option(feature, options.size() - 1) : option(NewId(), options.size());
            written = clause == 0 ? first || second : std::move(written) && (first || second);
            wider = clause == 0 ? True() : clause == 1 ? first || second : std::move(wider) && (first || second);
            if (clause == 0 && layout == Layout::UnitsShared) {
                const Expression cut = Units(bike, 2, kClauses + 5);
                holds.emplace(cut.formula.CriterionOf(cut.formula.Root()),
                              [](const Configuration& in) { return in.unit >= 2 && in.unit <= kClauses + 5; });
                apart = first || cut;
            } else if (clause == 0) {
                apart = first || option(feature, 0);
            }
        }
        PLMCfgEeEffectivityExpression narrowed((written && apart).formula);
        ASSERT_EQ(narrowed.develop(), S_OK);
        PLMCfgEeEffectivityExpression developed(written.formula);
        ASSERT_EQ(developed.develop(), S_OK);
        const std::vector<Formula> terms = TermFormulasOf(developed.getGlobalCriteria());
        ASSERT_GT(terms.size(), 1U);
        Formula lacking;
        std::vector<Formula::Id> kept;
        for (std::size_t term = 1; term < terms.size(); ++term) {
            kept.push_back(lacking.Import(terms[term]));
        }
        lacking.SetRoot(lacking.Add(Op::Or, kept));
        const std::vector<Formula> formulas = {
            written.formula,    developed.getGlobalCriteria(), lacking, wider.formula,
            (!written).formula, narrowed.getGlobalCriteria()};

        std::vector<Configuration> configurations(1, {std::vector<int>(options.size()), 0});
        for (std::size_t of = 0; of < options.size(); ++of) {
            const std::size_t before = configurations.size();
            for (int value = 1; value <= options[of]; ++value) {
                for (std::size_t configuration = 0; configuration < before; ++configuration) {
                    configurations.push_back(configurations[configuration]);
                    configurations.back().chosen[of] = value;
                }
            }
        }
        for (std::size_t configuration = 0, before = configurations.size();
             layout == Layout::UnitsShared && configuration < before; ++configuration) {
            for (std::int64_t unit = 1; unit <= kClauses + 6; ++unit) {
                configurations.push_back(configurations[configuration]);
                configurations.back().unit = unit;
            }
        }
        ZAVListValZAVBinary forms;
        std::vector<Table> tables;
        for (const Formula& formula : formulas) {
            forms.Append(CompileEffectivity({formula}));
            tables.emplace_back();
            for (const Configuration& configuration : configurations) {
                tables.back().push_back(Evaluate(formula, formula.Root(), [&](const Criterion& criterion) {
                    return holds.at(criterion)(configuration);
                }));
            }
        }
        SCOPED_TRACE(static_cast<int>(layout));
        ExpectComparisonsAgree(forms, tables);
    }
}

TEST_F(Comparisons, NormalFormsOfManyTermsThatShareNoConfigurationAgreeWithTheTruth)
{
    // The parity of ten options, each of a feature of its own: the terms of the choices of an odd number of them, the
    // clauses that exclude each even one, the terms of the even ones, the odd terms less one, and the even terms with
    // that one, which meet the odd terms in that choice alone. Terms of the odd and of the even choices are pairwise
    // apart, and too many to pair one by one.
    constexpr int kOptions = 10;
    std::vector<Criterion> options;
    for (int option = 0; option < kOptions; ++option) {
        const Expression chosen = Option(NewId(), NewId());
        options.push_back(chosen.formula.CriterionOf(chosen.formula.Root()));
    }
    const auto isOdd = [](std::uint32_t choice) { return std::popcount(choice) % 2 == 1; };
    // The junctions of the choices that pass, over the options or, for clauses, over their negations.
    const auto form = [&](const std::function<bool(std::uint32_t)>& passes, bool isConjunctive) {
        Formula formula;
        std::vector<Formula::Id> leaves, negations, junctions;
        for (const Criterion& option : options) {
            leaves.push_back(formula.AddLeaf(option));
            negations.push_back(formula.AddNot(leaves.back()));
        }
        for (std::uint32_t choice = 0; choice < (1U << kOptions); ++choice) {
            if (passes(choice)) {
                std::vector<Formula::Id> literals;
                for (std::size_t option = 0; option < options.size(); ++option) {
                    const bool isChosen = ((choice >> option) & 1U) != 0;
                    literals.push_back(isChosen != isConjunctive ? leaves[option] : negations[option]);
                }
                junctions.push_back(formula.Add(isConjunctive ? Op::Or : Op::And, literals));
            }
        }
        formula.SetRoot(formula.Add(isConjunctive ? Op::And : Op::Or, junctions));
        return formula;
    };
    const std::vector<Formula> formulas = {form(isOdd, false), form([&](std::uint32_t c) { return !isOdd(c); }, true),
                                           form([&](std::uint32_t c) { return !isOdd(c); }, false),
                                           form([&](std::uint32_t c) { return isOdd(c) && c != 1; }, false),
                                           form([&](std::uint32_t c) { return !isOdd(c) || c == 1; }, false)};
    ZAVListValZAVBinary forms;
    std::vector<Table> tables;
    for (const Formula& formula : formulas) {
        forms.Append(CompileEffectivity({formula}));
        tables.emplace_back();
        for (std::uint32_t choice = 0; choice < (1U << kOptions); ++choice) {
            tables.back().push_back(Evaluate(formula, formula.Root(), [&](const Criterion& criterion) {
                const auto option = std::find(options.begin(), options.end(), criterion) - options.begin();
                return ((choice >> option) & 1U) != 0;
            }));
        }
    }
    ExpectComparisonsAgree(forms, tables);
}

TEST_F(Comparisons, WhatTheCoversOfNormalFormsLeaveTheSolverAnswersOrRefuses)
{
    // One pigeon more than holes, each pigeon in a hole and no two in one: a conjunctive form that holds nowhere, which
    // neither its cover nor the solver within its limit shows. What it is compared with decides what is asked.
    constexpr int kHoles = 8;
    std::vector<Expression> in;
    for (int option = 0; option < (kHoles + 1) * kHoles; ++option) {
        in.push_back(MultipleOption(extras, NewId()));
    }
    const auto at = [](int pigeon, int hole) { return static_cast<std::size_t>(pigeon * kHoles + hole); };
    Expression pigeons = True();
    for (int pigeon = 0; pigeon <= kHoles; ++pigeon) {
        Expression somewhere = in[at(pigeon, 0)];
        for (int hole = 1; hole < kHoles; ++hole) {
            somewhere = std::move(somewhere) || in[at(pigeon, hole)];
        }
        pigeons = pigeon == 0 ? std::move(somewhere) : std::move(pigeons) && somewhere;
    }
    for (int hole = 0; hole < kHoles; ++hole) {
        for (int first = 0; first <= kHoles; ++first) {
            for (int second = first + 1; second <= kHoles; ++second) {
                pigeons = std::move(pigeons) && (!in[at(first, hole)] || !in[at(second, hole)]);
            }
        }
    }
    const ZAVBinary form = CompileEffectivity(pigeons);
    const ZAVBinary narrower = CompileEffectivity(pigeons && (in[0] || !in[1]));
    const struct {
        const char* name;
        decltype(&Comparison::IsEqual) compare;
        ZAVListValZAVBinary others;
        HRESULT status;
        ZAVListValZAVBoolean answers;
        std::vector<std::string> errors;
    } cases[] = {
        {"intersects true",
         &Comparison::IsIntersect,
         {{}},
         E_FAIL,
         {},
         {"ERROR: IsIntersect is left undecided: one of its questions met the solver's limit for one question."}},
        {"equals true, which holds where it does not", &Comparison::IsEqual, {{}}, S_OK, {0}, {}},
        {"holds where a clause more does", &Comparison::IsIncluding, {narrower, form}, S_OK, {1, 1}, {}},
        {"meets its negation", &Comparison::IsIntersect, {CompileEffectivity(!pigeons)}, S_OK, {0}, {}},
    };
    for (const auto& [name, compare, others, status, answers, errors] : cases) {
        const TraceCapture trace;
        ZAVListValZAVBoolean results = {0};
        EXPECT_EQ(compare(form, others, View::Source, View::Source, results), status) << name;
        EXPECT_EQ(results, answers) << name;
        EXPECT_EQ(trace.Errors(), errors) << name;
    }
}

TEST_F(Comparisons, NoneIsTooIntricateToDecide)
{
    // Orders of variables that make a decision diagram grow as 2^n: each first option is met before all the second.
    Expression firsts = False();
    Expression pairs = False();
    Expression clauses = True();
    for (int pair = 0; pair < 40; ++pair) {
        const Expression first = MultipleOption(extras, NewId());
        const Expression second = MultipleOption(extras, NewId());
        firsts = std::move(firsts) || first;
        pairs = std::move(pairs) || (first && second);
        clauses = std::move(clauses) && (first || !second);
    }
    const ZAVBinary clausesForm = CompileEffectivity(clauses);
    const ZAVBinary pairsForm = CompileEffectivity(pairs);
    ZAVListValZAVBoolean results = {0};
    ASSERT_EQ(Comparison::IsEqual(clausesForm, {clausesForm, pairsForm}, View::Source, View::Source, results), S_OK);
    EXPECT_THAT(results, testing::ElementsAre(1, 0));
    ASSERT_EQ(Comparison::IsIncluding(CompileEffectivity(firsts), {{}, pairsForm, clausesForm}, View::Source,
                                      View::Source, results),
              S_OK);
    EXPECT_THAT(results, testing::ElementsAre(0, 1, 0));
    ASSERT_EQ(Comparison::IsIntersect(clausesForm, {pairsForm, CompileEffectivity(!clauses)}, View::Source,
                                      View::Source, results),
              S_OK);
    EXPECT_THAT(results, testing::ElementsAre(1, 0));
}

} // namespace
} // namespace core_test
