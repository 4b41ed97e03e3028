/*
 * Checks develop, simplify and the comparisons of expressions over options, units and tree ranges.
 * The fixture lists configurations and generates random expressions; TableOf gives the truth of a
 * formula in each configuration, and a rewritten formula must keep its table. Where a table cannot
 * tell the many new options apart, the tests rely on the comparisons instead, or on the number of
 * terms that an expression built for the purpose must have. Further tests hold develop to its
 * limits, where a refusal must leave the expression as it was and name the limit.
 */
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

/// Generated expressions, and their truth in every configuration that they can tell apart.
class TruthTable : public Core {
protected:
    // One row of the truth table. The bits of extras tell whether the bell (1) and the lamp (2)
    // are chosen, so 3 means both. The plan is a place in the tree by its steps: 2.0.1 is {2, 0,
    // 1}.
    struct Configuration {
        PLMCfgInGuid colour;
        int extras;
        std::int64_t unit;
        Path plan;
    };

    TruthTable()
    {
        const std::vector<Path> places = {{1}, {1, 1}, {2}, {2, 0, 1}, {2, 1}, {2, 1, 1}, {2, 2}, {2, 3}, {3}, {4}};
        for (const ZAVPLMID& chosen : {red, blue, ZAVPLMID()}) {
            // Each row number from 0 to 19 gives one pair of extras (row % 4) and unit (row / 4):
            // row 13 is extras 1 with unit 3. With three choices of colour, the empty one being
            // neither red nor blue, and ten places, that makes 600 configurations. Units 0 and 4
            // lie outside the ends 1 to 3 that Generate picks, so that open and closed ranges
            // differ somewhere.
            for (int row = 0; row < 4 * 5; ++row) {
                for (const Path& place : places) {
                    configurations.push_back({KeyOf(chosen), row % 4, row / 4, place});
                }
            }
        }
    }

    // Gives a number from 0 to count - 1, so count must be above 0.
    int Pick(int count) { return static_cast<int>(random() % count); }

    /// An Or of as many new options of a multiple-selection feature.
    Expression SumOf(int count) const
    {
        // False is the neutral start of an Or. The options are new in each call, so two sums share
        // none and their product has a term for each pair.
        Expression sum = False();
        for (int addend = 0; addend < count; ++addend) {
            sum = std::move(sum) || MultipleOption(extras, NewId());
        }
        return sum;
    }

    Expression Generate(int depth)
    {
        const auto unit = [&] { return Pick(4) == 0 ? std::nullopt : std::optional<std::int64_t>(1 + Pick(3)); };
        // At depth 0 the draw is 0 to 8 and gives a leaf: colours, extras, units and plans with
        // two chances in nine each, a constant with one. Above that it is 9 to 13: one chance in
        // five for Not, two each for And and Or. The ends of a range are drawn independently, so
        // ranges that run backwards occur as well.
        switch (depth == 0 ? Pick(9) : 9 + Pick(5)) {
        case 0:
        case 1:
            return Pick(2) == 0 ? Red : Blue;
        case 2:
        case 3:
            return MultipleOption(extras, Pick(2) == 0 ? bell : lamp);
        case 4:
        case 5:
            return Units(bike, unit(), unit());
        case 6:
        case 7:
            return Range(bike, Series::TreeManufacturingPlan, plans[Pick(6)], plans[Pick(6)]);
        case 8:
            return Pick(2) == 0 ? True() : False();
        case 9:
            return !Generate(depth - 1);
        case 10:
        case 11:
            return Generate(depth - 1) && Generate(Pick(depth));
        default:
            return Generate(depth - 1) || Generate(Pick(depth));
        }
    }

    /// One whose parts are reached along several ways, in both signs.
    Formula GenerateShared()
    {
        Formula formula;
        // With the part called P, the result is (P or X) and (not P or Y) and P, which means P and
        // Y. P is thus reached directly, within an Or, and under a Not, through one shared node
        // instead of three copies.
        const Formula::Id part = formula.Import(Generate(3).formula);
        const std::array left = {part, formula.Import(Generate(2).formula)};
        const std::array right = {formula.AddNot(part), formula.Import(Generate(2).formula)};
        const std::array both = {formula.Add(Op::Or, left), formula.Add(Op::Or, right), part};
        formula.Add(Op::And, both);
        return formula;
    }

    /// A criterion of any kind that the table tells apart, or of the options given, or its negation.
    Expression Literal(const std::vector<Expression>& options)
    {
        Expression leaf = options.empty() || Pick(2) == 0
                              ? Generate(0)
                              : options[static_cast<std::size_t>(Pick(static_cast<int>(options.size())))];
        // Generate(0) can also give a constant, which is no literal of a normal form, so the draw
        // is repeated until a leaf comes.
        while (leaf.formula.OpOf(leaf.formula.Root()) != Op::Leaf) {
            leaf = Generate(0);
        }
        return Pick(3) == 0 ? !std::move(leaf) : leaf;
    }

    /// An Or of terms, or an And of clauses, of one to four literals each.
    Expression NormalForm(bool isConjunctive, int junctions, const std::vector<Expression>& options = {})
    {
        // The junctions are of the opposite kind to the form that joins them: an And of clauses
        // needs Or inside, and an Or of terms needs And. So isConjunctive is negated for the first
        // one, and the loop below passes false or true to match.
        const auto junction = [&](bool isAnd) {
            Expression joined = Literal(options);
            for (int more = Pick(4); more > 0; --more) {
                joined = isAnd ? std::move(joined) && Literal(options) : std::move(joined) || Literal(options);
            }
            return joined;
        };
        Expression form = junction(!isConjunctive);
        for (int more = 1; more < junctions; ++more) {
            form = isConjunctive ? std::move(form) && junction(false) : std::move(form) || junction(true);
        }
        return form;
    }

    bool Holds(const Criterion& leaf, const Configuration& configuration) const
    {
        // Any option outside the colour feature that is not the bell is read from the bit of the
        // lamp. New options therefore all share one truth value here. For formulas that hold such
        // options, different tables prove different meanings, but equal tables do not prove the
        // same meaning.
        if (leaf.IsOption()) {
            return leaf.group.key == KeyOf(colour)
                       ? leaf.subject.key == configuration.colour
                       : (configuration.extras & (leaf.subject.key == KeyOf(bell) ? 1 : 2)) != 0;
        }
        // A unit is treated as a tree value of a single step, so that one check serves both kinds
        // of range.
        return IsOnTheWay(leaf, leaf.isTree ? configuration.plan : Path{configuration.unit});
    }

    Table TableOf(const Formula& formula) const
    {
        Table table;
        for (const Configuration& configuration : configurations) {
            table.push_back(
                Evaluate(formula, formula.Root(), [&](const Criterion& leaf) { return Holds(leaf, configuration); }));
        }
        return table;
    }

    // The seed is fixed and each test has a fixture of its own, so the draws of one test do not
    // depend on which others ran. The order in which a compiler evaluates arguments may still
    // change the expressions that come out.
    std::mt19937 random{2024};
    std::vector<Configuration> configurations;
    const ZAVPLMID lamp = NewId();
    // Generate draws with Pick(6), which must match the number of entries. The empty first one is
    // an open end.
    const std::vector<SeriesValue> plans = {{}, {NewId(), "1"}, {NewId(), "2"}, plan, {NewId(), "2.2"}, {NewId(), "3"}};
};

TEST_F(TruthTable, DevelopAndSimplifyKeepTheMeaning)
{
    for (int round = 0; round < 150; ++round) {
        const Formula source = round % 3 == 0 ? GenerateShared() : Generate(4).formula;
        const Table table = TableOf(source);
        PLMCfgEeEffectivityExpression simplified(source);
        ASSERT_EQ(simplified.simplify(), S_OK);
        ASSERT_EQ(TableOf(simplified.getGlobalCriteria()), table) << round;

        PLMCfgEeEffectivityExpression developed(source);
        // Both run on the same object, so simplify gets what develop left and must keep it normal.
        // Simplifying the source directly, as above, is held only to its meaning and not to a
        // normal form.
        for (const auto operation : {&PLMCfgEeExpression::develop, &PLMCfgEeExpression::simplify}) {
            ASSERT_EQ((developed.*operation)(), S_OK);
            ASSERT_EQ(TableOf(developed.getGlobalCriteria()), table) << round;
            ASSERT_TRUE(IsNormal(developed.getGlobalCriteria())) << round;
        }
    }
}

TEST_F(TruthTable, SimplifyKeepsOnlyTermsThatHoldAloneSomewhere)
{
    // Long terms over many options, which the samples seldom meet. Some are absorbed by one other, some only by several
    // together: through one option or two that they lack, through the options of one feature, which exclude each other,
    // or through ranges of units.
    std::vector<Expression> options;
    for (int option = 0; option < 14; ++option) {
        options.push_back(MultipleOption(extras, NewId()));
    }
    for (int round = 0; round < 12; ++round) {
        std::vector<Expression> terms;
        for (int base = 0; base < 10; ++base) {
            std::shuffle(options.begin(), options.end(), random);
            const Expression& other = options.back();
            const Expression& second = options[options.size() - 2];
            // Each term starts with its own criteria, so that no two share a node and each merges into one And.
            const auto term = [&](std::vector<Expression> factors) {
                // Takes nine to eleven options from the front of the shuffled list, places 0 to
                // 10, and denies those at 1, 4, 7 and 10. The last two of the fourteen places,
                // second and other, are never among them, so a pattern can add them in either sign
                // without a contradiction.
                for (std::size_t factor = 0; factor < 9 + static_cast<std::size_t>(base % 3); ++factor) {
                    factors.push_back(factor % 3 == 1 ? !options[factor] : options[factor]);
                }
                Expression product = factors.front();
                for (std::size_t factor = 1; factor < factors.size(); ++factor) {
                    product = std::move(product) && factors[factor];
                }
                return product;
            };
            // In each pattern the plain term covers all the others, since they only add factors to
            // it. In the first four the others also cover the plain term between them: with other
            // and without it; without Red or without Blue, as no configuration has both; units
            // from 3 on or up to 3, which makes units 1 to 2 superfluous too. Simplify may
            // therefore keep either side, but not both.
            const std::array<std::vector<Expression>, 5> patterns = {{
                {term({}), term({other}), term({!other})},
                {term({}), term({!other}), term({second, other}), term({!second, other})},
                {term({}), term({!Red}), term({!Blue})},
                {term({}), term({Units(bike, 1, 2)}), term({Units(bike, 3, {})}), term({Units(bike, {}, 3)})},
                {term({})},
            }};
            const auto& pattern = patterns[static_cast<std::size_t>(Pick(static_cast<int>(patterns.size())))];
            terms.insert(terms.end(), pattern.begin(), pattern.end());
        }
        std::shuffle(terms.begin(), terms.end(), random);
        Expression sum = False();
        for (const Expression& term : terms) {
            sum = std::move(sum) || term;
        }
        sum.formula.SetRoot(sum.formula.Root());
        PLMCfgEeEffectivityExpression simplified(sum.formula);
        ASSERT_EQ(simplified.simplify(), S_OK);
        const Formula& result = simplified.getGlobalCriteria();
        ASSERT_TRUE(IsNormal(result)) << round;
        ZAVListValZAVBoolean equal;
        // The table would not do here, as it cannot tell these options apart.
        ASSERT_EQ(Comparison::IsEqual(CompileEffectivity(sum), {CompileEffectivity({result})}, View::Source,
                                      View::Source, equal),
                  S_OK);
        EXPECT_THAT(equal, testing::ElementsAre(1)) << round;
        ASSERT_EQ(result.OpOf(result.Root()), Op::Or) << round;
        const std::vector<Formula> kept = TermFormulasOf(result);
        for (std::size_t term = 0; term < kept.size(); ++term) {
            // The Or of all kept terms but one must not include that one. If it did, the term
            // would hold nowhere by itself and simplify should have dropped it.
            Expression others = False();
            for (std::size_t other = 0; other < kept.size(); ++other) {
                others = other == term ? std::move(others) : std::move(others) || Expression{kept[other]};
            }
            ZAVListValZAVBoolean including;
            ASSERT_EQ(Comparison::IsIncluding(CompileEffectivity(others), {CompileEffectivity({kept[term]})},
                                              View::Source, View::Source, including),
                      S_OK);
            EXPECT_THAT(including, testing::ElementsAre(0)) << round << " " << term;
        }
    }
}

TEST_F(TruthTable, DevelopFindsASmallNormalFormHoweverItIsNested)
{
    // The clauses (a_i or b_i) alone have 2^n terms, each a choice of one criterion in each clause.
    const auto unit = [&](int value) { return Units(bike, value, value); };
    // Fifteen clauses multiply out to 2^15 = 32,768 choices and fourteen to 16,384, both beyond
    // the 10,000 terms at which develop refuses. The cases below can pass only if develop does not
    // hold all the choices at once.
    const auto clauses = [&](int count) {
        Expression product = True();
        for (int clause = 0; clause < count; ++clause) {
            product = std::move(product) && (unit(clause) || unit(100 + clause));
        }
        return product;
    };
    const Expression neither = !unit(0) && !unit(100);
    // Setting the root to the one it already has is no idle step: it is the whole difference
    // between the cases called flat and those nested as written.
    const auto merged = [](Expression expression) {
        expression.formula.SetRoot(expression.formula.Root());
        return expression;
    };
    // Each clause of options is held by the denial of one of them.
    Expression denied = True();
    for (int clause = 0; clause < 15; ++clause) {
        // The clause is (new or second) and not second, which leaves new and not second. Fifteen
        // of them make one term of thirty criteria.
        const Expression second = MultipleOption(extras, NewId());
        denied = std::move(denied) && (MultipleOption(extras, NewId()) || second) && !second;
    }
    // The last entry of each case is the number of terms expected, 0 for false. Denying units 0
    // and 100 contradicts clause 0, so any product that holds both is false, and (clauses and
    // neither) or Red is just Red. In the last case the denied Or contributes not unit 0, Bell and
    // not unit 100; these rule out the clauses and leave Blue, so one term remains.
    const std::vector<std::tuple<const char*, Expression, std::size_t>> cases = {
        {"false, flat", merged(clauses(15) && neither), 0},
        {"a single term, each clause held by a denial", merged(denied), 1},
        {"false, under a negation", !(!clauses(15) || unit(0) || unit(100)), 0},
        {"a single criterion, nested as written", (clauses(14) && neither) || Red, 1},
        {"a single criterion, flat", merged((clauses(14) && neither) || Red), 1},
        {"a single term, the clauses under an Or",
         Range(bike, Series::TreeManufacturingPlan, plans[3], {}) && !(unit(0) || !Bell || unit(100)) &&
             (clauses(15) || Blue),
         1},
    };
    for (const auto& [name, expression, terms] : cases) {
        PLMCfgEeEffectivityExpression developed(expression.formula);
        ASSERT_EQ(developed.develop(), S_OK) << name;
        EXPECT_EQ(TableOf(developed.getGlobalCriteria()), TableOf(expression.formula)) << name;
        EXPECT_TRUE(IsNormal(developed.getGlobalCriteria())) << name;
        EXPECT_EQ(TermsOf(developed.getGlobalCriteria()).size(), terms) << name;
    }
}

TEST_F(TruthTable, DevelopFindsAFalseNormalFormThroughANodeOfAMillionTermsThatTwoBranchesShare)
{
    // X, a product of six sums of ten options, has a million terms; each branch denies the options of one sum.
    std::vector<Expression> sums;
    Expression product = True();
    for (int sum = 0; sum < 6; ++sum) {
        Expression options = False();
        for (int option = 0; option < 10; ++option) {
            options = std::move(options) || MultipleOption(extras, NewId());
        }
        // The sum is copied into the product, because it is also kept to be denied by a branch
        // below.
        product = std::move(product) && Expression(options);
        sums.push_back(std::move(options));
    }
    Formula formula;
    // The product is imported once and its node used in both branches, so they share it. Each
    // branch also denies one of the sums that the product requires, so both are false and no term
    // is left.
    const Formula::Id shared = formula.Import(product.formula);
    const Formula::Id branches[] = {formula.Add(Op::And, std::vector{shared, formula.Import((!sums[0]).formula)}),
                                    formula.Add(Op::And, std::vector{shared, formula.Import((!sums[1]).formula)})};
    formula.SetRoot(formula.Add(Op::Or, branches));

    PLMCfgEeEffectivityExpression developed(formula);
    ASSERT_EQ(developed.develop(), S_OK);
    EXPECT_EQ(TermsOf(developed.getGlobalCriteria()).size(), 0U);
}

TEST_F(TruthTable, DevelopGivesWhatTheSolverFindsConstantAndKeepsANormalForm)
{
    // The product of the two sums has 100 * 101 = 10,100 terms, just past the limit, yet with the
    // denial of either sum beside it the whole is true everywhere.
    const Expression first = SumOf(100);
    const Expression second = SumOf(101);
    // The search would hold more than 10,000 terms of the first operand before it met the empty one.
    const Expression tautology = (first && second) || !first || !second;
    // Each of the three parts contradicts itself: no unit lies in both 1 to 4 and 5 to 9, a
    // configuration has one colour, and the two plan ranges do not meet. The contradiction lies in
    // the meaning of the criteria, not in a criterion standing beside its own negation.
    const Expression falseByItsCriteria = (Units(bike, 1, 4) && Units(bike, 5, 9)) || (Red && Blue) ||
                                          (Range(bike, Series::TreeManufacturingPlan, plans[3], {}) &&
                                           Range(bike, Series::TreeManufacturingPlan, {}, plans[1]));
    for (const auto& [name, expression, value] : {std::tuple("a tautology", tautology, Op::True),
                                                  std::tuple("false by its criteria", falseByItsCriteria, Op::False)}) {
        PLMCfgEeEffectivityExpression developed(expression.formula);
        ASSERT_EQ(developed.develop(), S_OK) << name;
        EXPECT_EQ(developed.getGlobalCriteria().OpOf(developed.getGlobalCriteria().Root()), value) << name;
    }

    // A flat Or is its own normal form, and so is what develop gives.
    Expression options = False();
    for (int option = 0; option < 10'000; ++option) {
        options = std::move(options) || (option % 2 == 0 ? MultipleOption(extras, NewId()) : Option(colour, NewId()));
    }
    PLMCfgEeEffectivityExpression developed(options.formula);
    ASSERT_EQ(developed.develop(), S_OK);
    EXPECT_EQ(TermsOf(developed.getGlobalCriteria()).size(), 10'000U);
    const Formula once = developed.getGlobalCriteria();
    // Developing a normal form again must give the same formula, not just one of equal meaning.
    ASSERT_EQ(developed.develop(), S_OK);
    EXPECT_TRUE(IsSame(developed.getGlobalCriteria(), once));
    EXPECT_EQ(TableOf(once), TableOf(options.formula));
}

/// Of each term of a disjunctive normal form, its criteria by number, each with its sign, in ascending order.
std::vector<std::vector<std::pair<std::size_t, bool>>> CriteriaOfTerms(const Formula& formula)
{
    std::vector<Criterion> criteria;
    const auto literalOf = [&](Formula::Id node) {
        const bool isNegated = formula.OpOf(node) == Op::Not;
        const Criterion& criterion = formula.CriterionOf(isNegated ? formula.OperandsOf(node).front() : node);
        const auto known = std::find(criteria.begin(), criteria.end(), criterion);
        if (known == criteria.end()) {
            criteria.push_back(criterion);
        }
        return std::pair(static_cast<std::size_t>(known - criteria.begin()), isNegated);
    };
    const Formula::Id root = formula.Root();
    // A form of one term has no Or at its root, and a term of one criterion has no And. In both
    // cases the node itself is taken as a list of one, so that the loops need no special case. The
    // formula must be in disjunctive normal form, since what lies under an Or or And is read as a
    // term or a criterion without a check.
    const Formula::Ids terms = formula.OpOf(root) == Op::Or ? formula.OperandsOf(root) : Formula::Ids(&root, 1);
    std::vector<std::vector<std::pair<std::size_t, bool>>> result;
    for (const Formula::Id term : terms) {
        const Formula::Ids factors = formula.OpOf(term) == Op::And ? formula.OperandsOf(term) : Formula::Ids(&term, 1);
        auto& literals = result.emplace_back();
        for (const Formula::Id factor : factors) {
            literals.push_back(literalOf(factor));
        }
        // The test below uses std::includes, which needs both ranges sorted.
        std::sort(literals.begin(), literals.end());
    }
    return result;
}

TEST_F(TruthTable, DevelopKeepsNoTermThatContainsAnotherWhereTheSolverFindsThem)
{
    // The units of the ladder make the search pass its bound while their normal form has two terms, so that the solver
    // finds the terms of the clauses; some that it finds later hold fewer criteria than one that it found before.
    std::vector<Expression> options;
    for (int option = 0; option < 27; ++option) {
        options.push_back(MultipleOption(extras, NewId()));
    }
    Expression source = True();
    for (int clause = 0; clause < 15; ++clause) {
        const int first = Pick(27);
        // The step is 1 to 26 modulo 27, so the second option is never the first again and no
        // clause collapses to one option or to true.
        const int second = (first + 1 + Pick(26)) % 27;
        const auto withSign = [&](int option) { return Pick(3) == 0 ? !options[option] : options[option]; };
        source = std::move(source) && (withSign(first) || withSign(second));
    }
    // The last step, bike or trike from 39 on, implies all the earlier ones. The forty clauses
    // therefore come down to two terms, although multiplied out they have 2^40 choices.
    for (int step = 0; step < 40; ++step) {
        source = std::move(source) && (Units(bike, step, {}) || Units(trike, step, {}));
    }

    PLMCfgEeEffectivityExpression developed(source.formula);
    ASSERT_EQ(developed.develop(), S_OK);
    const Formula once = developed.getGlobalCriteria();
    ASSERT_TRUE(IsNormal(once));
    const auto terms = CriteriaOfTerms(once);
    ASSERT_GT(terms.size(), 1U);
    // Looks at each ordered pair, because containment has a direction. A term that holds all the
    // criteria of another is true only where that one is, so it would be superfluous.
    for (std::size_t term = 0; term < terms.size(); ++term) {
        for (std::size_t other = 0; other < terms.size(); ++other) {
            ASSERT_FALSE(other != term && std::includes(terms[term].begin(), terms[term].end(), terms[other].begin(),
                                                        terms[other].end()))
                << term << " holds all the criteria of " << other;
        }
    }
    // The solver has to confirm the meaning here, since the table reads all these options from one
    // bit.
    EXPECT_TRUE(Equal(Expression{once, source.links}, source));
    ASSERT_EQ(developed.develop(), S_OK);
    EXPECT_TRUE(IsSame(developed.getGlobalCriteria(), once));
}

TEST_F(TruthTable, DevelopRefusesANormalFormPastItsLimitAndChangesNothing)
{
    // A product of two sums has a term for each pair, and no term lies within another.
    const Formula atLimit = (SumOf(100) && SumOf(100)).formula;
    // Exactly 100 * 100 = 10,000 terms are still allowed; the 101 * 100 = 10,100 below are not.
    PLMCfgEeEffectivityExpression largest(atLimit);
    ASSERT_EQ(largest.develop(), S_OK);
    EXPECT_EQ(TermsOf(largest.getGlobalCriteria()).size(), 10'000U);
    EXPECT_TRUE(IsNormal(largest.getGlobalCriteria()));

    const Formula pastLimit = (SumOf(101) && SumOf(100)).formula;
    PLMCfgEeEffectivityExpression refused(pastLimit);
    EXPECT_EQ(refused.develop(), E_FAIL);
    EXPECT_TRUE(IsSame(refused.getGlobalCriteria(), pastLimit));
}

TEST_F(TruthTable, EachRefusalOfDevelopNamesItsLimitAndChangesNothing)
{
    // A product of sums, given as groups of new options: a term for each choice of one option in each group. Two groups
    // of 101 and 100 give 10,100 terms; with 99 groups of one more, 10,000 terms hold 1,010,000 criteria.
    const auto product = [&](const std::vector<int>& groups) {
        // Builds the formula and the filter's XML side by side from the same identifiers, so that
        // all four ways in are asked for the same normal form.
        std::string xml = "<Filter><Selection><And>";
        Expression expression = True();
        for (const int size : groups) {
            Expression sum = False();
            xml += "<Or>";
            for (int option = 0; option < size; ++option) {
                const ZAVPLMID id = NewId();
                sum = std::move(sum) || MultipleOption(extras, id);
                xml += "<Option id='" + id.Target().physicalId.ToString() + "'><Feature selection='Multiple' id='" +
                       extras.Target().physicalId.ToString() + "'/></Option>";
            }
            xml += "</Or>";
            expression = std::move(expression) && sum;
        }
        return std::pair(expression.formula, xml + "</And></Selection></Filter>");
    };
    std::vector<int> longTerms = {100, 100};
    // Appends 99 groups of one option. They do not raise the number of terms, which stays at the
    // permitted 10,000, but lengthen each to 101 criteria, so that only the limit on criteria can
    // refuse.
    longTerms.resize(101, 1);
    struct Case {
        std::pair<Formula, std::string> form;
        std::array<const char*, 4> errors; ///< of develop, SetExpression, NodeRef2Dnf and the filter's XML
    };
    const std::vector<Case> cases = {
        {product({101, 100}),
         {"ERROR: develop is refused: its normal form would have more than 10,000 terms.",
          "ERROR: SetExpression is refused: its normal form would have more than 10,000 terms.",
          "ERROR: NodeRef2Dnf is refused: its normal form would have more than 10,000 terms.",
          "ERROR: ZAVCfgXMLFilterParser::Read is refused: a selection would have more than 10,000 terms."}},
        {product(longTerms),
         {"ERROR: develop is refused: its normal form would have more than a million criteria all told.",
          "ERROR: SetExpression is refused: its normal form would have more than a million criteria all told.",
          "ERROR: NodeRef2Dnf is refused: its normal form would have more than a million criteria all told.",
          "ERROR: ZAVCfgXMLFilterParser::Read is refused: a selection would have more than a million criteria all "
          "told."}},
    };
    ZAVCfgEffectivityExpressionHandler handler;
    // Gives the handler an expression to hold, so that the comparison with held shows a refused
    // SetExpression leaves the former one in place.
    ASSERT_EQ(handler.SetExpression(CompileEffectivity(Bell)), S_OK);
    const ZAVBinary held = handler.getInternal()->GetDNFBinary();
    for (const auto& [form, errors] : cases) {
        const auto& [formula, xml] = form;
        // Made anew for each case, so it collects the errors of that case alone. The four calls
        // below must stay in the order of the errors array, as the messages are compared by
        // position, and a refusal that traced twice would fail too.
        const TraceCapture trace;
        PLMCfgEeEffectivityExpression expression(formula);
        EXPECT_EQ(expression.develop(), E_FAIL) << errors[0];
        EXPECT_TRUE(IsSame(expression.getGlobalCriteria(), formula)) << errors[0];
        EXPECT_EQ(handler.SetExpression(CompileEffectivity({formula})), E_FAIL) << errors[1];
        EXPECT_EQ(handler.getInternal()->GetDNFBinary(), held) << errors[1];
        EXPECT_EQ(PLMCfgEeDnfConvertor::NodeRef2Dnf(formula), nullptr) << errors[2];
        ZAVIPLMFilterConfig* filter = nullptr;
        EXPECT_EQ(ZAVCfgXMLFilterParser::Read(xml, filter), E_FAIL) << errors[3];
        EXPECT_EQ(filter, nullptr) << errors[3];
        EXPECT_THAT(trace.Errors(), testing::ElementsAreArray(errors));
    }
}

TEST_F(TruthTable, DevelopRefusesClausesThatNeedTooManyTermsThoughAllShareLines)
{
    // Fifteen clauses of two options each need a term for each of their 32,768 choices. One more clause holds an option
    // of each, which makes them all one part, and an option of its own, through which it holds whatever they take.
    Expression clauses = True();
    Expression joining = MultipleOption(extras, NewId());
    for (int clause = 0; clause < 15; ++clause) {
        // Kept in a variable because the joining clause needs the same option; a second call would
        // make another one.
        const Expression first = MultipleOption(extras, NewId());
        clauses = std::move(clauses) && (first || MultipleOption(extras, NewId()));
        joining = std::move(joining) || first;
    }
    const Formula formula = (clauses && joining).formula;
    PLMCfgEeEffectivityExpression expression(formula);
    const TraceCapture trace;
    EXPECT_EQ(expression.develop(), E_FAIL);
    EXPECT_TRUE(IsSame(expression.getGlobalCriteria(), formula));
    EXPECT_THAT(trace.Errors(),
                testing::ElementsAre("ERROR: develop is refused: its normal form would have more than 10,000 terms."));
}

TEST_F(TruthTable, DeepExpressionsAreServedOnASmallStack)
{
    // And and Or by turns, as deep as a form may be; the deepest option is left out of the second.
    std::vector<Expression> options;
    for (std::uint32_t level = 0; level <= Formula::kMaxDepth; ++level) {
        options.push_back(MultipleOption(extras, NewId()));
    }
    const auto chainOf = [&](bool withDeepest) {
        Expression chain = withDeepest ? options.front() : False();
        for (std::size_t level = 1; level < options.size(); ++level) {
            // Odd levels add an And and even levels an Or. Started from False, the first And is
            // false as well, so the second chain lacks exactly the term that holds the deepest
            // option.
            chain = level % 2 != 0 ? std::move(chain) && options[level] : std::move(chain) || options[level];
        }
        return chain;
    };
    const Expression whole = chainOf(true);
    ASSERT_EQ(whole.formula.DepthOf(whole.formula.Root()), Formula::kMaxDepth);
    const ZAVListValZAVBinary forms = {CompileEffectivity(whole), CompileEffectivity(chainOf(false))};

    RunOnSmallStack([&] {
        PLMCfgEeEffectivityExpression developed(whole.formula);
        ASSERT_EQ(developed.develop(), S_OK);
        // The start gives one term and each Or level one more. With five options, levels 2 and 4
        // are Ors, which makes three terms, and 1 + 5 / 2 is 3. The sum fits as long as kMaxDepth
        // is even, so that the last level is an Or.
        EXPECT_EQ(TermsOf(developed.getGlobalCriteria()).size(), 1 + options.size() / 2);
        PLMCfgEeEffectivityExpression simplified(whole.formula);
        ASSERT_EQ(simplified.simplify(), S_OK);
        // No option occurs twice, so there is nothing to absorb, and simplify must keep the full
        // depth.
        EXPECT_EQ(simplified.getGlobalCriteria().DepthOf(simplified.getGlobalCriteria().Root()), Formula::kMaxDepth);

        ZAVListValZAVBoolean equal, including;
        ASSERT_EQ(Comparison::IsEqual(forms[1], {CompileEffectivity({developed.getGlobalCriteria()}), forms[2]},
                                      View::Source, View::Source, equal),
                  S_OK);
        // The developed form equals the whole chain; the chain without its deepest option does
        // not, as it misses one term. For the same reason the shorter chain below does not include
        // the whole one, but does include itself.
        EXPECT_THAT(equal, testing::ElementsAre(1, 0));
        ASSERT_EQ(Comparison::IsIncluding(forms[2], forms, View::Source, View::Source, including), S_OK);
        EXPECT_THAT(including, testing::ElementsAre(0, 1));
    });
}

TEST_F(TruthTable, ComparisonsAgreeWithIt)
{
    ZAVListValZAVBinary forms;
    std::vector<Table> tables;
    for (int count = 0; count < 50; ++count) {
        // Depths from 0 to 3, so single criteria and constants are compared with nested
        // expressions too.
        const Expression expression = Generate(Pick(4));
        forms.Append(CompileEffectivity(expression));
        tables.push_back(TableOf(expression.formula));
    }
    ExpectComparisonsAgree(forms, tables);
}

TEST_F(TruthTable, ComparisonsOfNormalFormsAgreeWithIt)
{
    // Forms of both kinds, their negations and what develop makes of them.
    ZAVListValZAVBinary forms;
    std::vector<Table> tables;
    // Adds to both lists together, as the common check needs the table of each form at the
    // matching position.
    const auto add = [&](const Formula& formula) {
        forms.Append(CompileEffectivity({formula}));
        tables.push_back(TableOf(formula));
    };
    for (int count = 0; count < 8; ++count) {
        for (const bool isConjunctive : {false, true}) {
            const Expression form = NormalForm(isConjunctive, 1 + Pick(6));
            // Each round adds three forms of each kind: the form, its negation, and what develop
            // makes of it, 48 in all.
            add(form.formula);
            add((!form).formula);
            PLMCfgEeEffectivityExpression developed(form.formula);
            ASSERT_EQ(developed.develop(), S_OK);
            add(developed.getGlobalCriteria());
        }
    }
    ExpectComparisonsAgree(forms, tables);
}

TEST_F(TruthTable, WideNormalFormsCompareAsTheyDoWithinAnyOtherForm)
{
    // Forms of tens of terms or clauses over more options than a truth table could take, compared as they are and
    // within an And with true, which is no normal form and so is compared in the way of any other.
    std::vector<Expression> options;
    for (int option = 0; option < 12; ++option) {
        options.push_back(MultipleOption(extras, NewId()));
    }
    ZAVListValZAVBinary forms;
    ZAVListValZAVBinary wrapped;
    // The same position in both lists stands for the same meaning, which the loops below rely on.
    const auto add = [&](const Expression& form) {
        forms.Append(CompileEffectivity(form));
        wrapped.Append(CompileEffectivity(form && True()));
    };
    for (int count = 0; count < 6; ++count) {
        for (const bool isConjunctive : {false, true}) {
            const Expression form = NormalForm(isConjunctive, 10 + Pick(30), options);
            add(form);
            add(!form);
            PLMCfgEeEffectivityExpression developed(form.formula);
            ASSERT_EQ(developed.develop(), S_OK);
            add({developed.getGlobalCriteria()});
        }
    }
    using Service = decltype(&Comparison::IsEqual);
    for (const Service compare : {&Comparison::IsEqual, &Comparison::IsIntersect, &Comparison::IsIncluding}) {
        // Lists count from 1. Each of the 36 forms is the reference once and is compared with all
        // of them, itself included. No table says which answer is right; the two ways of comparing
        // must only agree.
        for (int reference = 1; reference <= forms.Size(); ++reference) {
            ZAVListValZAVBoolean asTheyAre, withinAnother;
            ASSERT_EQ(compare(forms[reference], forms, View::Source, View::Source, asTheyAre), S_OK);
            ASSERT_EQ(compare(wrapped[reference], wrapped, View::Source, View::Source, withinAnother), S_OK);
            ASSERT_EQ(asTheyAre, withinAnother) << reference;
        }
    }
}

} // namespace
} // namespace core_test
