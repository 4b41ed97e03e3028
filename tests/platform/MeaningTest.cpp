#include "harness/SmallStack.h"
#include "platform/CoreFixture.h"

#include <random>

namespace core_test {
namespace {

using Comparison = ZAVCfgExpressionComparisonServices;
using platform::Criterion;
using platform::Formula;
using Op = Formula::Op;
using Path = std::vector<std::int64_t>;

/// Generated expressions, and their truth in every configuration that they can tell apart.
class TruthTable : public Core {
protected:
    using Table = std::vector<bool>;

    struct Configuration {
        PLMCfgInGuid colour;
        int extras;
        std::int64_t unit;
        Path plan;
    };

    TruthTable()
    {
        const std::vector<Path> places = {{0},    {1},       {1, 1}, {2},    {2, 0}, {2, 0, 1},
                                          {2, 1}, {2, 1, 1}, {2, 2}, {2, 3}, {3},    {4}};
        for (const ZAVPLMID& chosen : {red, blue, ZAVPLMID()}) {
            for (int row = 0; row < 4 * 5; ++row) {
                for (const Path& place : places) {
                    configurations.push_back({KeyOf(chosen), row % 4, row / 4, place});
                }
            }
        }
    }

    int Pick(int count) { return static_cast<int>(random() % count); }

    /// An Or of as many new options of a multiple-selection feature.
    Expression SumOf(int count) const
    {
        Expression sum = False();
        for (int addend = 0; addend < count; ++addend) {
            sum = std::move(sum) || MultipleOption(extras, NewId());
        }
        return sum;
    }

    Expression Generate(int depth)
    {
        const auto unit = [&] { return Pick(4) == 0 ? std::nullopt : std::optional<std::int64_t>(1 + Pick(3)); };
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
        const Formula::Id part = formula.Import(Generate(3).formula);
        const std::array left = {part, formula.Import(Generate(2).formula)};
        const std::array right = {formula.AddNot(part), formula.Import(Generate(2).formula)};
        const std::array both = {formula.Add(Op::Or, left), formula.Add(Op::Or, right), part};
        formula.Add(Op::And, both);
        return formula;
    }

    static bool LeadsTo(const Path& from, const Path& to)
    {
        return from.size() <= to.size() && std::equal(from.begin(), from.end() - 1, to.begin()) &&
               from.back() <= to[from.size() - 1];
    }

    bool Holds(const Criterion& leaf, const Configuration& configuration) const
    {
        if (leaf.IsOption()) {
            return leaf.group.key == KeyOf(colour)
                       ? leaf.subject.key == configuration.colour
                       : (configuration.extras & (leaf.subject.key == KeyOf(bell) ? 1 : 2)) != 0;
        }
        const Path place = leaf.isTree ? configuration.plan : Path{configuration.unit};
        return (leaf.from.index.IsEmpty() || LeadsTo(leaf.from.index.Levels(), place)) &&
               (leaf.to.index.IsEmpty() || LeadsTo(place, leaf.to.index.Levels()));
    }

    bool Holds(const Formula& formula, Formula::Id node, const Configuration& configuration) const
    {
        const Op op = formula.OpOf(node);
        if (op == Op::Leaf) {
            return Holds(formula.CriterionOf(node), configuration);
        }
        for (const Formula::Id operand : formula.OperandsOf(node)) {
            if (Holds(formula, operand, configuration) != (op == Op::And)) {
                return op == Op::Or;
            }
        }
        return op != Op::Or && op != Op::False;
    }

    Table TableOf(const Formula& formula) const
    {
        Table table;
        for (const Configuration& configuration : configurations) {
            table.push_back(Holds(formula, formula.Root(), configuration));
        }
        return table;
    }

    std::mt19937 random{2024};
    std::vector<Configuration> configurations;
    const ZAVPLMID lamp = NewId();
    const std::vector<SeriesValue> plans = {{}, {NewId(), "1"}, {NewId(), "2"}, plan, {NewId(), "2.2"}, {NewId(), "3"}};
};

bool IsNormal(const Formula& formula)
{
    for (Formula::Id node = 0; node < formula.Size(); ++node) {
        for (const Formula::Id operand : formula.OperandsOf(node)) {
            const Op below = formula.OpOf(operand);
            if (below != Op::Leaf && (below >= formula.OpOf(node) || below < Op::Not)) {
                return false;
            }
        }
    }
    return true;
}

TEST_F(TruthTable, DevelopAndSimplifyKeepTheMeaning)
{
    for (int round = 0; round < 150; ++round) {
        const Formula source = round % 3 == 0 ? GenerateShared() : Generate(4).formula;
        const Table table = TableOf(source);
        PLMCfgEeEffectivityExpression simplified(source);
        ASSERT_EQ(simplified.simplify(), S_OK);
        ASSERT_EQ(TableOf(simplified.getGlobalCriteria()), table) << round;

        PLMCfgEeEffectivityExpression developed(source);
        for (const auto operation : {&PLMCfgEeExpression::develop, &PLMCfgEeExpression::simplify}) {
            ASSERT_EQ((developed.*operation)(), S_OK);
            ASSERT_EQ(TableOf(developed.getGlobalCriteria()), table) << round;
            ASSERT_TRUE(IsNormal(developed.getGlobalCriteria())) << round;
        }
    }
}

std::size_t TermCount(const Formula& formula)
{
    const Op op = formula.OpOf(formula.Root());
    return op == Op::False ? 0 : op == Op::Or ? formula.OperandsOf(formula.Root()).size() : 1;
}

/// The same nodes, in the same order.
bool IsSame(const Formula& left, const Formula& right)
{
    if (left.Size() != right.Size()) {
        return false;
    }
    for (Formula::Id node = 0; node < left.Size(); ++node) {
        const Formula::Ids a = left.OperandsOf(node);
        const Formula::Ids b = right.OperandsOf(node);
        if (left.OpOf(node) != right.OpOf(node) || !std::equal(a.begin(), a.end(), b.begin(), b.end()) ||
            (left.OpOf(node) == Op::Leaf && !(left.CriterionOf(node) == right.CriterionOf(node)))) {
            return false;
        }
    }
    return true;
}

TEST_F(TruthTable, DevelopFindsASmallNormalFormHoweverItIsNested)
{
    // The clauses (a_i or b_i) alone have 2^n terms, each a choice of one criterion in each clause.
    const auto unit = [&](int value) { return Units(bike, value, value); };
    const auto clauses = [&](int count) {
        Expression product = True();
        for (int clause = 0; clause < count; ++clause) {
            product = std::move(product) && (unit(clause) || unit(100 + clause));
        }
        return product;
    };
    const Expression neither = !unit(0) && !unit(100);
    const auto merged = [](Expression expression) {
        expression.formula.SetRoot(expression.formula.Root());
        return expression;
    };
    const std::vector<std::tuple<const char*, Expression, std::size_t>> cases = {
        {"false, flat", merged(clauses(15) && neither), 0},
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
        EXPECT_EQ(TermCount(developed.getGlobalCriteria()), terms) << name;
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
        product = std::move(product) && Expression(options);
        sums.push_back(std::move(options));
    }
    Formula formula;
    const Formula::Id shared = formula.Import(product.formula);
    const Formula::Id branches[] = {formula.Add(Op::And, std::vector{shared, formula.Import((!sums[0]).formula)}),
                                    formula.Add(Op::And, std::vector{shared, formula.Import((!sums[1]).formula)})};
    formula.SetRoot(formula.Add(Op::Or, branches));

    PLMCfgEeEffectivityExpression developed(formula);
    ASSERT_EQ(developed.develop(), S_OK);
    EXPECT_EQ(TermCount(developed.getGlobalCriteria()), 0U);
}

TEST_F(TruthTable, DevelopGivesWhatTheSolverFindsConstantAndKeepsANormalForm)
{
    const Expression first = SumOf(100);
    const Expression second = SumOf(101);
    // The search would hold more than 10,000 terms of the first operand before it met the empty one.
    const Expression tautology = (first && second) || !first || !second;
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
    EXPECT_EQ(TermCount(developed.getGlobalCriteria()), 10'000U);
    const Formula once = developed.getGlobalCriteria();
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
    const Formula::Ids terms = formula.OpOf(root) == Op::Or ? formula.OperandsOf(root) : Formula::Ids(&root, 1);
    std::vector<std::vector<std::pair<std::size_t, bool>>> result;
    for (const Formula::Id term : terms) {
        const Formula::Ids factors = formula.OpOf(term) == Op::And ? formula.OperandsOf(term) : Formula::Ids(&term, 1);
        auto& literals = result.emplace_back();
        for (const Formula::Id factor : factors) {
            literals.push_back(literalOf(factor));
        }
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
        const int second = (first + 1 + Pick(26)) % 27;
        const auto withSign = [&](int option) { return Pick(3) == 0 ? !options[option] : options[option]; };
        source = std::move(source) && (withSign(first) || withSign(second));
    }
    for (int step = 0; step < 40; ++step) {
        source = std::move(source) && (Units(bike, step, {}) || Units(trike, step, {}));
    }

    PLMCfgEeEffectivityExpression developed(source.formula);
    ASSERT_EQ(developed.develop(), S_OK);
    const Formula once = developed.getGlobalCriteria();
    ASSERT_TRUE(IsNormal(once));
    const auto terms = CriteriaOfTerms(once);
    ASSERT_GT(terms.size(), 1U);
    for (std::size_t term = 0; term < terms.size(); ++term) {
        for (std::size_t other = 0; other < terms.size(); ++other) {
            ASSERT_FALSE(other != term && std::includes(terms[term].begin(), terms[term].end(), terms[other].begin(),
                                                        terms[other].end()))
                << term << " holds all the criteria of " << other;
        }
    }
    EXPECT_TRUE(Equal(Expression{once, source.links}, source));
    ASSERT_EQ(developed.develop(), S_OK);
    EXPECT_TRUE(IsSame(developed.getGlobalCriteria(), once));
}

TEST_F(TruthTable, DevelopRefusesANormalFormPastItsLimitAndChangesNothing)
{
    // A product of two sums has a term for each pair, and no term lies within another.
    const Formula atLimit = (SumOf(100) && SumOf(100)).formula;
    PLMCfgEeEffectivityExpression largest(atLimit);
    ASSERT_EQ(largest.develop(), S_OK);
    EXPECT_EQ(TermCount(largest.getGlobalCriteria()), 10'000U);
    EXPECT_TRUE(IsNormal(largest.getGlobalCriteria()));

    const Formula pastLimit = (SumOf(101) && SumOf(100)).formula;
    PLMCfgEeEffectivityExpression refused(pastLimit);
    EXPECT_EQ(refused.develop(), E_FAIL);
    EXPECT_TRUE(IsSame(refused.getGlobalCriteria(), pastLimit));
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
        EXPECT_EQ(TermCount(developed.getGlobalCriteria()), 1 + options.size() / 2);
        PLMCfgEeEffectivityExpression simplified(whole.formula);
        ASSERT_EQ(simplified.simplify(), S_OK);
        EXPECT_EQ(simplified.getGlobalCriteria().DepthOf(simplified.getGlobalCriteria().Root()), Formula::kMaxDepth);

        ZAVListValZAVBoolean equal, including;
        ASSERT_EQ(Comparison::IsEqual(forms[1], {CompileEffectivity({developed.getGlobalCriteria()}), forms[2]},
                                      View::Source, View::Source, equal),
                  S_OK);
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
        const Expression expression = Generate(Pick(4));
        forms.Append(CompileEffectivity(expression));
        tables.push_back(TableOf(expression.formula));
    }
    for (int reference = 1; reference <= forms.Size(); ++reference) {
        ZAVListValZAVBoolean equal, intersect, including;
        ASSERT_EQ(Comparison::IsEqual(forms[reference], forms, View::Current, View::Current, equal), S_OK);
        ASSERT_EQ(Comparison::IsIntersect(forms[reference], forms, View::Current, View::Current, intersect), S_OK);
        ASSERT_EQ(Comparison::IsIncluding(forms[reference], forms, View::Current, View::Current, including), S_OK);
        for (int other = 1; other <= forms.Size(); ++other) {
            Table both = tables[other - 1];
            std::transform(both.begin(), both.end(), tables[reference - 1].begin(), both.begin(), std::logical_and());
            ASSERT_EQ(equal[other], tables[reference - 1] == tables[other - 1]) << reference << ' ' << other;
            ASSERT_EQ(intersect[other], both != Table(both.size())) << reference << ' ' << other;
            ASSERT_EQ(including[other], both == tables[other - 1]) << reference << ' ' << other;
        }
    }
}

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
