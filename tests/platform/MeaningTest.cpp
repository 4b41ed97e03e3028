/*
 * Checks develop, simplify and the comparisons IsEqual, IsIntersect and IsIncluding against a
 * second, much simpler reading of the same formulas. Helpers evaluate a formula for one
 * configuration and gather the answers over a fixed list of configurations into a table of flags;
 * a result has to give the same table as its source. Where the options are too many for such a
 * table, the tests turn to cross-comparisons, counts of terms or sampled configurations. Further
 * tests drive the operations to their limits and look at the status, the traced error lines and
 * whether the held form is unchanged. The fixtures draw from generators with fixed seeds, so the
 * order of the draws is part of what a test covers.
 */
#include "core/FilterConfig.h"
#include "harness/SmallStack.h"
#include "harness/TraceCapture.h"
#include "platform/CoreFixture.h"

#include <cmath>
#include <functional>
#include <random>
#include <unordered_map>

namespace core_test {
namespace {

using Comparison = ZAVCfgExpressionComparisonServices;
using platform::Criterion;
using platform::Formula;
using Op = Formula::Op;
using Path = std::vector<std::int64_t>;
using Table = std::vector<bool>;

/// Whether the way from one tree index leads to the other: the second lies on the first's branch, from it on, or on a
/// branch that leaves from there.
bool LeadsTo(const Path& from, const Path& to)
{
    // The levels before the last one of `from` must agree, and at that last level `to` may stand
    // at the same number or a later one. So 1 leads to 2.1.1 (no levels before it, 1 <= 2) and 2.1
    // leads to 2.2, but 2.1 does not lead to 3, which has fewer levels. `from` must not be empty,
    // since the code steps back from its end and reads its last element.
    return from.size() <= to.size() && std::equal(from.begin(), from.end() - 1, to.begin()) &&
           from.back() <= to[from.size() - 1];
}

/// Whether the range holds the value: it lies on the way from the range's start to its end.
bool IsOnTheWay(const Criterion& range, const Path& value)
{
    // An empty index is an open end and asks nothing; testing it first also keeps LeadsTo from
    // getting an empty path. For the range from 1 to 2.1, the value 2 is held, because 1 leads to
    // 2 and 2 leads to 2.1, while 3 is not, since 3 <= 2 fails at the first level. With paths of
    // one level this is the plain test from <= value <= to.
    return (range.from.index.IsEmpty() || LeadsTo(range.from.index.Levels(), value)) &&
           (range.to.index.IsEmpty() || LeadsTo(value, range.to.index.Levels()));
}

/// The value of the node where each leaf has the value that the function gives it.
template <class LeafHolds>
bool Evaluate(const Formula& formula, Formula::Id node, const LeafHolds& leafHolds)
{
    // Walks down from the node with no memory of what it has worked out, so a node that is reached
    // along several ways is evaluated once for each way. That is fine for the small forms of the
    // truth tables; the long shared chains further down use ValueOf instead.
    const Op op = formula.OpOf(node);
    if (op == Op::Leaf) {
        return leafHolds(formula.CriterionOf(node));
    }
    for (const Formula::Id operand : formula.OperandsOf(node)) {
        // One test serves And, Or and Not. An And stops at its first false operand and gives
        // false, an Or stops at its first true one and gives true, and a Not whose operand is true
        // stops here too and gives false.
        if (Evaluate(formula, operand, leafHolds) != (op == Op::And)) {
            return op == Op::Or;
        }
    }
    // Reached when no operand decided the matter. An And without a false operand, a Not of
    // something false and the constant True give true; an Or without a true operand and the
    // constant False give false. An And without operands would therefore be true and an Or without
    // operands false.
    return op != Op::Or && op != Op::False;
}

/// The terms of a normal form.
std::vector<Formula::Id> TermsOf(const Formula& formula)
{
    const Op op = formula.OpOf(formula.Root());
    // A false form has no terms at all, which lets the tests expect a count of 0 for it. The
    // constant True takes the next way out and counts as one term, just as a single And, Not or
    // leaf does.
    if (op == Op::False) {
        return {};
    }
    if (op != Op::Or) {
        return {formula.Root()};
    }
    const Formula::Ids terms = formula.OperandsOf(formula.Root());
    // The ids are copied out of the view that OperandsOf returns, so the result does not depend on
    // that view afterwards.
    return {terms.begin(), terms.end()};
}

/// Each comparison of each form with each agrees with their truth tables.
void ExpectComparisonsAgree(const ZAVListValZAVBinary& forms, const std::vector<Table>& tables)
{
    // The lists of the services count from 1 and the tables from 0, hence the `- 1` wherever a
    // table is looked up. Table number i must belong to form number i + 1, so callers append to
    // both together. Each form also meets itself, which covers the equal case even if no two
    // generated forms happen to mean the same.
    for (int reference = 1; reference <= forms.Size(); ++reference) {
        ZAVListValZAVBoolean equal, intersect, including;
        // A failing ASSERT leaves only this helper, not the test that called it; the failure is
        // still recorded. The call is therefore best kept as the last step of a test, as it is in
        // the tests here.
        ASSERT_EQ(Comparison::IsEqual(forms[reference], forms, View::Current, View::Current, equal), S_OK);
        ASSERT_EQ(Comparison::IsIntersect(forms[reference], forms, View::Current, View::Current, intersect), S_OK);
        ASSERT_EQ(Comparison::IsIncluding(forms[reference], forms, View::Current, View::Current, including), S_OK);
        for (int other = 1; other <= forms.Size(); ++other) {
            Table both = tables[other - 1];
            // `both` becomes the configurations where the two forms hold together, and the three
            // expectations follow from it. With a reference of 1100 and another form of 0100,
            // `both` is 0100: not equal, intersecting since a flag is set, and including since
            // `both` is the other form again. The other way round, `both` is still 0100 but
            // differs from 1100, so 0100 does not include 1100.
            std::transform(both.begin(), both.end(), tables[reference - 1].begin(), both.begin(), std::logical_and());
            ASSERT_EQ(equal[other], tables[reference - 1] == tables[other - 1]) << reference << ' ' << other;
            ASSERT_EQ(intersect[other], both != Table(both.size())) << reference << ' ' << other;
            ASSERT_EQ(including[other], both == tables[other - 1]) << reference << ' ' << other;
        }
    }
}

/// Generated expressions, and their truth in every configuration that they can tell apart.
class TruthTable : public Core {
protected:
    // One point at which a formula is evaluated. `colour` is the key of the one colour chosen, or
    // that of an empty id where neither red nor blue is; `extras` holds a bit for the bell (1) and
    // a bit for the other option (2); `unit` and `plan` are the values that ranges are tested
    // against.
    struct Configuration {
        PLMCfgInGuid colour;
        int extras;
        std::int64_t unit;
        Path plan;
    };

    TruthTable()
    {
        // The product of 3 colours, 20 rows and 10 places gives 600 configurations. The third
        // colour stands for neither red nor blue, without which `Red || Blue` would look like a
        // tautology. The places include some off the trunk, such as 2.0.1 and 2.1.1, and 4, which
        // lies past the last trunk value that a generated range may name.
        const std::vector<Path> places = {{1}, {1, 1}, {2}, {2, 0, 1}, {2, 1}, {2, 1, 1}, {2, 2}, {2, 3}, {3}, {4}};
        for (const ZAVPLMID& chosen : {red, blue, ZAVPLMID()}) {
            for (int row = 0; row < 4 * 5; ++row) {
                for (const Path& place : places) {
                    // The row number carries two values: row % 4 is the pair of bits for the
                    // extras, and row / 4 is the unit, from 0 to 4. Row 14, for example, has bit 2
                    // set and unit 3. As Generate takes the ends of unit ranges from 1 to 3, units
                    // 0 and 4 lie outside on either side.
                    configurations.push_back({KeyOf(chosen), row % 4, row / 4, place});
                }
            }
        }
    }

    // Gives 0 to count - 1. `count` must be above zero, because it is a divisor; Generate keeps to
    // that by calling Pick(depth) only where the depth is at least 1.
    int Pick(int count) { return static_cast<int>(random() % count); }

    /// An Or of as many new options of a multiple-selection feature.
    Expression SumOf(int count) const
    {
        // Starts from False, which adds nothing to an Or, so that the loop needs no special first
        // step and a count of 0 would give False. Each option gets a new id, so no addend repeats
        // or implies another, and a product of two such sums has exactly one term for each pair.
        Expression sum = False();
        for (int addend = 0; addend < count; ++addend) {
            sum = std::move(sum) || MultipleOption(extras, NewId());
        }
        return sum;
    }

    // At depth 0 it gives a leaf or, one time in nine, a constant. Above that, one draw in five
    // makes a Not, two an And and two an Or. One operand goes down by exactly one level and the
    // other has a depth drawn from 0 to depth - 1, so the trees are lopsided and the recursion is
    // sure to end.
    Expression Generate(int depth)
    {
        // One end in four is left open. The two ends are drawn separately, so a range may start
        // after it ends, say from 3 to 1, and such a range holds no unit in the table.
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
            // Entry 0 of `plans` is empty and makes an open end. The 6 is the size of that list:
            // an entry added there is not drawn until the number here is raised too.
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
        // With X and Y for the two other generated parts, the form is (part || X) && (!part || Y)
        // && part. Where `part` is false the whole is false, and where it is true the first clause
        // holds and Y decides, so it means the same as part && Y. This gives simplify something to
        // remove, and the table shows whether it removed the right thing.
        const Formula::Id part = formula.Import(Generate(3).formula);
        const std::array left = {part, formula.Import(Generate(2).formula)};
        const std::array right = {formula.AddNot(part), formula.Import(Generate(2).formula)};
        const std::array both = {formula.Add(Op::Or, left), formula.Add(Op::Or, right), part};
        // No SetRoot follows, so the form counts on this And, the node added last, being the root.
        // Adding a node after it would change what the form means.
        formula.Add(Op::And, both);
        return formula;
    }

    /// A criterion of any kind that the table tells apart, or of the options given, or its negation.
    Expression Literal(const std::vector<Expression>& options)
    {
        // With options given, about half the literals come from them and the rest from Generate,
        // so that criteria of other kinds are mixed in.
        Expression leaf = options.empty() || Pick(2) == 0
                              ? Generate(0)
                              : options[static_cast<std::size_t>(Pick(static_cast<int>(options.size())))];
        // Generate(0) may return a constant, which has no place as a literal of a normal form;
        // such a draw is repeated until the root is a leaf. Only then is the sign chosen, with one
        // literal in three negated.
        while (leaf.formula.OpOf(leaf.formula.Root()) != Op::Leaf) {
            leaf = Generate(0);
        }
        return Pick(3) == 0 ? !std::move(leaf) : leaf;
    }

    /// An Or of terms, or an And of clauses, of one to four literals each.
    Expression NormalForm(bool isConjunctive, int junctions, const std::vector<Expression>& options = {})
    {
        // Joins one literal and up to three more, either all by And or all by Or. The operator
        // inside a junction is the opposite of the one between junctions: clauses are Ors within
        // an And, terms are Ands within an Or.
        const auto junction = [&](bool isAnd) {
            Expression joined = Literal(options);
            for (int more = Pick(4); more > 0; --more) {
                joined = isAnd ? std::move(joined) && Literal(options) : std::move(joined) || Literal(options);
            }
            return joined;
        };
        // The first junction is built before the loop, so the form has at least one, even if
        // `junctions` were 0.
        Expression form = junction(!isConjunctive);
        for (int more = 1; more < junctions; ++more) {
            form = isConjunctive ? std::move(form) && junction(false) : std::move(form) || junction(true);
        }
        return form;
    }

    // Gives the truth of one criterion in one configuration. For ranges it looks at neither the
    // subject nor the kind of series beyond tree or no tree, so it fits formulas whose ranges of
    // units all belong to one subject, as those from Generate do, which use the bike alone.
    bool Holds(const Criterion& leaf, const Configuration& configuration) const
    {
        if (leaf.IsOption()) {
            // A colour is chosen by its key, so at most one holds at a time. Options of any other
            // feature are read from the bits: the bell from the first and whatever is not the bell
            // from the second. New options that a test makes under `extras` thus all share the
            // lamp's bit; their table is still a fair check of a result, but it cannot tell them
            // apart.
            return leaf.group.key == KeyOf(colour)
                       ? leaf.subject.key == configuration.colour
                       : (configuration.extras & (leaf.subject.key == KeyOf(bell) ? 1 : 2)) != 0;
        }
        // A unit becomes a path of one level, for which IsOnTheWay comes down to comparing
        // numbers. Unit 3 lies within 1 to 4, since 1 <= 3 and 3 <= 4.
        return IsOnTheWay(leaf, leaf.isTree ? configuration.plan : Path{configuration.unit});
    }

    // The rows follow the order of `configurations`, which does not change after construction, so
    // tables of different formulas can be compared with == and combined row by row.
    Table TableOf(const Formula& formula) const
    {
        Table table;
        for (const Configuration& configuration : configurations) {
            table.push_back(
                Evaluate(formula, formula.Root(), [&](const Criterion& leaf) { return Holds(leaf, configuration); }));
        }
        return table;
    }

    // GoogleTest makes a new fixture for each test, so every test starts from the same seed and
    // sees the same draws, whichever others have run. Adding a draw at the beginning of a test
    // changes all the forms that it generates after it.
    std::mt19937 random{2024};
    std::vector<Configuration> configurations;
    const ZAVPLMID lamp = NewId();
    // The ends of generated ranges: an open one first, then values on the trunk and on branches.
    // `plan` comes from the base fixture, which is complete before these members are set up.
    const std::vector<SeriesValue> plans = {{}, {NewId(), "1"}, {NewId(), "2"}, plan, {NewId(), "2.2"}, {NewId(), "3"}};
};

// The check rests on the order of Formula::Op, with Not before And before Or and the constants
// before Not. An operand that is no leaf must come strictly before its parent in that order, so an
// Or may hold Ands and Nots, an And may hold Nots, and a Not may hold only leaves. Constants are
// refused as operands but pass as the root, which is nobody's operand. Nodes are taken by id, not
// by walking from the root.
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

// Compares tables before and after on 150 generated forms. The result of simplify alone need not
// be normal, so only its meaning is checked, while what develop gives must be normal as well.
TEST_F(TruthTable, DevelopAndSimplifyKeepTheMeaning)
{
    for (int round = 0; round < 150; ++round) {
        // Every third form reuses a part in both signs; the others are trees up to four levels
        // deep, where the same criteria may still turn up several times.
        const Formula source = round % 3 == 0 ? GenerateShared() : Generate(4).formula;
        const Table table = TableOf(source);
        PLMCfgEeEffectivityExpression simplified(source);
        ASSERT_EQ(simplified.simplify(), S_OK);
        ASSERT_EQ(TableOf(simplified.getGlobalCriteria()), table) << round;

        PLMCfgEeEffectivityExpression developed(source);
        // Both operations run on the same object, one after the other, so that simplify starts
        // from a developed form. It must then keep not only the meaning but the normal shape too.
        for (const auto operation : {&PLMCfgEeExpression::develop, &PLMCfgEeExpression::simplify}) {
            ASSERT_EQ((developed.*operation)(), S_OK);
            ASSERT_EQ(TableOf(developed.getGlobalCriteria()), table) << round;
            ASSERT_TRUE(IsNormal(developed.getGlobalCriteria())) << round;
        }
    }
}

/// The terms of a normal form, each a formula of its own.
std::vector<Formula> TermFormulasOf(const Formula& sum)
{
    // Takes a form whose literals are leaves or negated leaves. A false form gives an empty list,
    // because TermsOf finds no terms in it.
    std::vector<Formula> terms;
    for (const Formula::Id term : TermsOf(sum)) {
        Formula copy;
        std::vector<Formula::Id> factors;
        // A term with a single literal has no And above it. A view of one element on `term` itself
        // lets the same loop serve both shapes; the view is used only while this `term` is in
        // scope.
        for (const Formula::Id factor : sum.OpOf(term) == Op::And ? sum.OperandsOf(term) : Formula::Ids(&term, 1)) {
            const bool isNegated = sum.OpOf(factor) == Op::Not;
            // The criterion is copied into the new formula, as ids mean nothing outside the
            // formula that they come from. The Not, if there is one, is built again above the
            // copied leaf.
            const Formula::Id leaf = copy.AddLeaf(sum.CriterionOf(isNegated ? sum.OperandsOf(factor).front() : factor));
            factors.push_back(isNegated ? copy.AddNot(leaf) : leaf);
        }
        copy.SetRoot(copy.Add(Op::And, factors));
        terms.push_back(std::move(copy));
    }
    return terms;
}

// Builds sums in which many terms are superfluous and asks two things of simplify: the result must
// equal the sum, and no term that it keeps may be covered by the others together. The comparisons
// serve as the judge, as the truth table cannot tell these new options apart.
TEST_F(TruthTable, SimplifyKeepsOnlyTermsThatHoldAloneSomewhere)
{
    // Long terms over many options, which the samples seldom meet. Some are absorbed by one other, some only by several
    // together: through one option or two that they lack, through the options of one feature, which exclude each other,
    // or through ranges of units.
    std::vector<Expression> options;
    // Fourteen options leave room for the patterns. A term takes 9 to 11 of them from the front,
    // at indexes 0 to 10 at most, so the last two are free to serve as `other` and `second`, which
    // the common part then lacks.
    for (int option = 0; option < 14; ++option) {
        options.push_back(MultipleOption(extras, NewId()));
    }
    for (int round = 0; round < 12; ++round) {
        std::vector<Expression> terms;
        for (int base = 0; base < 10; ++base) {
            // Each base shuffles the options anew, which moves what `other` and `second` refer to.
            // This does no harm, because the terms of a base hold copies and are finished before
            // the next shuffle.
            std::shuffle(options.begin(), options.end(), random);
            const Expression& other = options.back();
            const Expression& second = options[options.size() - 2];
            // Each term starts with its own criteria, so that no two share a node and each merges into one And.
            const auto term = [&](std::vector<Expression> factors) {
                // The common part of a base is the same each time the lambda is called: 9, 10 or
                // 11 options with those at 1, 4, 7 and 10 negated. The terms of one base therefore
                // differ only in the factors handed in.
                for (std::size_t factor = 0; factor < 9 + static_cast<std::size_t>(base % 3); ++factor) {
                    factors.push_back(factor % 3 == 1 ? !options[factor] : options[factor]);
                }
                Expression product = factors.front();
                for (std::size_t factor = 1; factor < factors.size(); ++factor) {
                    product = std::move(product) && factors[factor];
                }
                return product;
            };
            // Writing T for the common part: in the first two rows the terms besides T split it by
            // one option or by two. The third relies on red and blue excluding each other, so that
            // !Red and !Blue together cover T. In the fourth, units 1 to 2, from 3 on and up to 3
            // also cover T between them. The last row is a term with nothing to absorb.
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
        // Sets the root to itself, as `merged` does in a later test, so that the nested Ors of the
        // loop become one flat sum before simplify sees them.
        sum.formula.SetRoot(sum.formula.Root());
        PLMCfgEeEffectivityExpression simplified(sum.formula);
        ASSERT_EQ(simplified.simplify(), S_OK);
        const Formula& result = simplified.getGlobalCriteria();
        ASSERT_TRUE(IsNormal(result)) << round;
        ZAVListValZAVBoolean equal;
        // The reference is the sum as built and the other form is the result. Links are left out
        // of the second, which needs only the criteria here.
        ASSERT_EQ(Comparison::IsEqual(CompileEffectivity(sum), {CompileEffectivity({result})}, View::Source,
                                      View::Source, equal),
                  S_OK);
        EXPECT_THAT(equal, testing::ElementsAre(1)) << round;
        // An Or at the root means at least two terms, so that in the loop below `others` is never
        // the bare False that it starts from.
        ASSERT_EQ(result.OpOf(result.Root()), Op::Or) << round;
        const std::vector<Formula> kept = TermFormulasOf(result);
        for (std::size_t term = 0; term < kept.size(); ++term) {
            Expression others = False();
            for (std::size_t other = 0; other < kept.size(); ++other) {
                // Collects every kept term except the one in question. The move in the first
                // branch only hands `others` back to itself through a temporary.
                others = other == term ? std::move(others) : std::move(others) || Expression{kept[other]};
            }
            ZAVListValZAVBoolean including;
            // Asks whether the other terms together hold wherever this one does. A 1 would mean
            // that the term could go without changing the sum, so the expected answer is 0 for
            // each.
            ASSERT_EQ(Comparison::IsIncluding(CompileEffectivity(others), {CompileEffectivity({kept[term]})},
                                              View::Source, View::Source, including),
                      S_OK);
            EXPECT_THAT(including, testing::ElementsAre(0)) << round << " " << term;
        }
    }
}

/// The same nodes, in the same order.
bool IsSame(const Formula& left, const Formula& right)
{
    // Comparing the sizes first keeps the ids of `left` valid in `right`. The function is stricter
    // than equality of meaning: the same operands in another order or under other ids make it
    // false. That is what the tests need to show that a refused operation left a form alone, or
    // that a second develop changed nothing.
    if (left.Size() != right.Size()) {
        return false;
    }
    for (Formula::Id node = 0; node < left.Size(); ++node) {
        const Formula::Ids a = left.OperandsOf(node);
        const Formula::Ids b = right.OperandsOf(node);
        // The operands are compared as ids, which is enough, since the nodes with those ids are
        // themselves compared in this loop. Criteria are read from leaves alone.
        if (left.OpOf(node) != right.OpOf(node) || !std::equal(a.begin(), a.end(), b.begin(), b.end()) ||
            (left.OpOf(node) == Op::Leaf && !(left.CriterionOf(node) == right.CriterionOf(node)))) {
            return false;
        }
    }
    return true;
}

// Each case would run into tens of thousands of combinations if its clauses were multiplied out
// blindly, yet has at most one term. The cases vary where the deciding part stands and how the
// form is nested.
TEST_F(TruthTable, DevelopFindsASmallNormalFormHoweverItIsNested)
{
    // The clauses (a_i or b_i) alone have 2^n terms, each a choice of one criterion in each clause.
    const auto unit = [&](int value) { return Units(bike, value, value); };
    // Clause i asks for unit i or unit 100 + i. Fifteen clauses have 2^15 = 32,768 choices, well
    // past the 10,000 terms that develop allows, so success shows that they were not all listed.
    // `neither` denies both units of clause 0, and that alone makes the product false.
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
    // Each clause of options is held by the denial of one of them.
    Expression denied = True();
    // A clause (a || s) && !s leaves a && !s. Fifteen of them make one term of 30 literals,
    // although the Ors alone have 32,768 choices.
    for (int clause = 0; clause < 15; ++clause) {
        const Expression second = MultipleOption(extras, NewId());
        denied = std::move(denied) && (MultipleOption(extras, NewId()) || second) && !second;
    }
    // The number is the count of terms expected, 0 standing for a false form. In the last case the
    // negation gives !unit(0), Bell and !unit(100), which rule out clause 0, so of `clauses(15) ||
    // Blue` only Blue is left and one term remains.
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

// Each branch joins X with the denial of a sum that is itself a factor of X, so both are false and
// so is their Or. The answer has to come without working through the terms of X.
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
        // A copy goes into the product, because the sum itself is moved into `sums` just after and
        // is needed again to be denied.
        product = std::move(product) && Expression(options);
        sums.push_back(std::move(options));
    }
    Formula formula;
    // X is imported once and its id used in both branches, so that they share the node instead of
    // each having a copy of it.
    const Formula::Id shared = formula.Import(product.formula);
    const Formula::Id branches[] = {formula.Add(Op::And, std::vector{shared, formula.Import((!sums[0]).formula)}),
                                    formula.Add(Op::And, std::vector{shared, formula.Import((!sums[1]).formula)})};
    formula.SetRoot(formula.Add(Op::Or, branches));

    PLMCfgEeEffectivityExpression developed(formula);
    ASSERT_EQ(developed.develop(), S_OK);
    EXPECT_EQ(TermsOf(developed.getGlobalCriteria()).size(), 0U);
}

// Covers results that are constants and a flat form at the limit of terms. The constants must come
// out as the single node True or False, not as a form that merely means the same.
TEST_F(TruthTable, DevelopGivesWhatTheSolverFindsConstantAndKeepsANormalForm)
{
    const Expression first = SumOf(100);
    const Expression second = SumOf(101);
    // The search would hold more than 10,000 terms of the first operand before it met the empty one.
    const Expression tautology = (first && second) || !first || !second;
    // In none of the three terms does a criterion meet its own negation. They are false only
    // because of what the criteria mean: units 1 to 4 and 5 to 9 have none in common, a colour
    // excludes another, and a way that starts at one plan does not end before it.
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
        // The options alternate between a multiple-selection feature and the colour, of which only
        // one value can hold at a time. With 10,000 terms the form lies exactly at the limit and
        // must still be accepted.
        options = std::move(options) || (option % 2 == 0 ? MultipleOption(extras, NewId()) : Option(colour, NewId()));
    }
    PLMCfgEeEffectivityExpression developed(options.formula);
    ASSERT_EQ(developed.develop(), S_OK);
    EXPECT_EQ(TermsOf(developed.getGlobalCriteria()).size(), 10'000U);
    // A copy, not a reference, because the next develop works on the same object and the two
    // states are compared.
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
        // As for the terms just above, a single literal is treated as a list of one, so that a
        // form of one term or a term of one factor needs no code of its own.
        const Formula::Ids factors = formula.OpOf(term) == Op::And ? formula.OperandsOf(term) : Formula::Ids(&term, 1);
        auto& literals = result.emplace_back();
        for (const Formula::Id factor : factors) {
            literals.push_back(literalOf(factor));
        }
        // The order matters to the caller: std::includes works only on sorted ranges.
        std::sort(literals.begin(), literals.end());
    }
    return result;
}

// Looks at the terms as sets of signed criteria. One that contains another is superfluous, since
// wherever it holds the smaller one does too.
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
        // The offset runs from 1 to 26, so the second option differs from the first. For example,
        // first = 26 with a draw of 0 gives 27 % 27 = 0.
        const int second = (first + 1 + Pick(26)) % 27;
        const auto withSign = [&](int option) { return Pick(3) == 0 ? !options[option] : options[option]; };
        source = std::move(source) && (withSign(first) || withSign(second));
    }
    // Step s asks that the bike or the trike be at unit s or later. Together the forty steps ask
    // it for 39, the last one, so the whole ladder comes down to two terms: the bike from 39 on or
    // the trike from 39 on. Multiplied out as written, it would have 2^40 combinations.
    for (int step = 0; step < 40; ++step) {
        source = std::move(source) && (Units(bike, step, {}) || Units(trike, step, {}));
    }

    PLMCfgEeEffectivityExpression developed(source.formula);
    ASSERT_EQ(developed.develop(), S_OK);
    const Formula once = developed.getGlobalCriteria();
    ASSERT_TRUE(IsNormal(once));
    const auto terms = CriteriaOfTerms(once);
    // With fewer than two terms the loops below would compare nothing and the test would pass
    // without having shown anything.
    ASSERT_GT(terms.size(), 1U);
    for (std::size_t term = 0; term < terms.size(); ++term) {
        for (std::size_t other = 0; other < terms.size(); ++other) {
            // True if the criteria of `other` all occur in `term` with the same signs. Two
            // identical terms would be caught as well, since each contains the other.
            ASSERT_FALSE(other != term && std::includes(terms[term].begin(), terms[term].end(), terms[other].begin(),
                                                        terms[other].end()))
                << term << " holds all the criteria of " << other;
        }
    }
    // The table has no values for the trike or for the separate options, so the meaning is checked
    // by a comparison. The result takes over the links of the source for this.
    EXPECT_TRUE(Equal(Expression{once, source.links}, source));
    ASSERT_EQ(developed.develop(), S_OK);
    EXPECT_TRUE(IsSame(developed.getGlobalCriteria(), once));
}

// Stands on both sides of the limit: 100 * 100 = 10,000 terms are given in full, and 101 * 100 =
// 10,100 are refused with the formula left node for node as it was.
TEST_F(TruthTable, DevelopRefusesANormalFormPastItsLimitAndChangesNothing)
{
    // A product of two sums has a term for each pair, and no term lies within another.
    const Formula atLimit = (SumOf(100) && SumOf(100)).formula;
    PLMCfgEeEffectivityExpression largest(atLimit);
    ASSERT_EQ(largest.develop(), S_OK);
    EXPECT_EQ(TermsOf(largest.getGlobalCriteria()).size(), 10'000U);
    EXPECT_TRUE(IsNormal(largest.getGlobalCriteria()));

    const Formula pastLimit = (SumOf(101) && SumOf(100)).formula;
    PLMCfgEeEffectivityExpression refused(pastLimit);
    EXPECT_EQ(refused.develop(), E_FAIL);
    EXPECT_TRUE(IsSame(refused.getGlobalCriteria(), pastLimit));
}

// Sends the same selection through four entrances, as a formula and as XML, and expects each to
// refuse it in its own words while whatever it held before stays.
TEST_F(TruthTable, EachRefusalOfDevelopNamesItsLimitAndChangesNothing)
{
    // A product of sums, given as groups of new options: a term for each choice of one option in each group. Two groups
    // of 101 and 100 give 10,100 terms; with 99 groups of one more, 10,000 terms hold 1,010,000 criteria.
    const auto product = [&](const std::vector<int>& groups) {
        std::string xml = "<Filter><Selection><And>";
        Expression expression = True();
        for (const int size : groups) {
            Expression sum = False();
            xml += "<Or>";
            for (int option = 0; option < size; ++option) {
                // The same id goes into the formula and into the XML, so both describe the same
                // options and must meet the same limit.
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
    // The list grows from two groups to 101 by adding 99 groups of a single option. These do not
    // raise the number of terms but lengthen each to 2 + 99 = 101 criteria, which puts the form
    // past the limit on criteria while it stays within the one on terms.
    longTerms.resize(101, 1);
    struct Case {
        std::pair<Formula, std::string> form;
        // The order is that of the calls in the loop below, because the trace is compared line by
        // line. A call that is moved there has to be moved here too.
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
    // Gives the handler something to keep. Both cases use this handler, and after each refusal its
    // binary must still be this one.
    ASSERT_EQ(handler.SetExpression(CompileEffectivity(Bell)), S_OK);
    const ZAVBinary held = handler.getInternal()->GetDNFBinary();
    for (const auto& [form, errors] : cases) {
        const auto& [formula, xml] = form;
        // Made anew for each case, so that it sees the lines of this case's four calls and none
        // from the case before.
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
        const Expression first = MultipleOption(extras, NewId());
        clauses = std::move(clauses) && (first || MultipleOption(extras, NewId()));
        joining = std::move(joining) || first;
    }
    // Choices that take at least one first option satisfy the joining clause by themselves. The
    // one choice of all the second options needs the joining clause's own option besides. That
    // makes 32,767 + 1 = 32,768 terms, none within another, so no absorption can bring the form
    // under 10,000.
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
        // Odd levels add an And and even ones an Or. With five options this gives ((((a && b) ||
        // c) && d) || e. Started from False instead of the first option, the chain loses just the
        // term that reaches down to that option.
        for (std::size_t level = 1; level < options.size(); ++level) {
            chain = level % 2 != 0 ? std::move(chain) && options[level] : std::move(chain) || options[level];
        }
        return chain;
    };
    const Expression whole = chainOf(true);
    ASSERT_EQ(whole.formula.DepthOf(whole.formula.Root()), Formula::kMaxDepth);
    // Compiled ahead of the call, so that the function on the small stack deals with the
    // operations under test and compiles only what develop returns.
    const ZAVListValZAVBinary forms = {CompileEffectivity(whole), CompileEffectivity(chainOf(false))};

    RunOnSmallStack([&] {
        PLMCfgEeEffectivityExpression developed(whole.formula);
        ASSERT_EQ(developed.develop(), S_OK);
        // An And keeps the number of terms and an Or adds one. The chain of five options above
        // becomes a && b && d, c && d, and e: three terms, which is 1 + 5 / 2.
        EXPECT_EQ(TermsOf(developed.getGlobalCriteria()).size(), 1 + options.size() / 2);
        PLMCfgEeEffectivityExpression simplified(whole.formula);
        ASSERT_EQ(simplified.simplify(), S_OK);
        // Each option occurs once, so nothing in the chain is superfluous and simplify must leave
        // its full depth.
        EXPECT_EQ(simplified.getGlobalCriteria().DepthOf(simplified.getGlobalCriteria().Root()), Formula::kMaxDepth);

        ZAVListValZAVBoolean equal, including;
        // The developed form equals the whole chain, while the chain without its deepest option
        // differs by the one term that it lacks.
        ASSERT_EQ(Comparison::IsEqual(forms[1], {CompileEffectivity({developed.getGlobalCriteria()}), forms[2]},
                                      View::Source, View::Source, equal),
                  S_OK);
        EXPECT_THAT(equal, testing::ElementsAre(1, 0));
        // The shorter chain does not cover the whole, whose deepest term holds where it does not,
        // but it covers itself: hence 0 and 1.
        ASSERT_EQ(Comparison::IsIncluding(forms[2], forms, View::Source, View::Source, including), S_OK);
        EXPECT_THAT(including, testing::ElementsAre(0, 1));
    });
}

// Fifty forms of depth 0 to 3 are compared in every ordered pair, with the table as judge.
// Constants and contradictions may turn up among them, and they count like any other form.
TEST_F(TruthTable, ComparisonsAgreeWithIt)
{
    ZAVListValZAVBinary forms;
    std::vector<Table> tables;
    for (int count = 0; count < 50; ++count) {
        const Expression expression = Generate(Pick(4));
        forms.Append(CompileEffectivity(expression));
        tables.push_back(TableOf(expression.formula));
    }
    ExpectComparisonsAgree(forms, tables);
}

// Eight rounds, two kinds and three variants give 48 forms. The negation of a disjunctive form is
// a conjunctive one and the other way round, so normal forms of both kinds meet on either side of
// a comparison.
TEST_F(TruthTable, ComparisonsOfNormalFormsAgreeWithIt)
{
    // Forms of both kinds, their negations and what develop makes of them.
    ZAVListValZAVBinary forms;
    std::vector<Table> tables;
    const auto add = [&](const Formula& formula) {
        forms.Append(CompileEffectivity({formula}));
        tables.push_back(TableOf(formula));
    };
    for (int count = 0; count < 8; ++count) {
        for (const bool isConjunctive : {false, true}) {
            const Expression form = NormalForm(isConjunctive, 1 + Pick(6));
            add(form.formula);
            add((!form).formula);
            PLMCfgEeEffectivityExpression developed(form.formula);
            ASSERT_EQ(developed.develop(), S_OK);
            add(developed.getGlobalCriteria());
        }
    }
    ExpectComparisonsAgree(forms, tables);
}

// Uses one way of comparing to check another. The two lists are filled in step, so a difference at
// any place means that the two ways disagree about the same pair of forms.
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
    const auto add = [&](const Expression& form) {
        forms.Append(CompileEffectivity(form));
        // The And with true changes nothing in the meaning, only the shape, so the expected
        // answers stay the same.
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
    // The three services have the same signature, which lets one loop run them through a pointer
    // to the function.
    for (const Service compare : {&Comparison::IsEqual, &Comparison::IsIntersect, &Comparison::IsIncluding}) {
        for (int reference = 1; reference <= forms.Size(); ++reference) {
            ZAVListValZAVBoolean asTheyAre, withinAnother;
            ASSERT_EQ(compare(forms[reference], forms, View::Source, View::Source, asTheyAre), S_OK);
            ASSERT_EQ(compare(wrapped[reference], wrapped, View::Source, View::Source, withinAnother), S_OK);
            ASSERT_EQ(asTheyAre, withinAnother) << reference;
        }
    }
}

/// Ranges of a tree: a trunk 1, 2, 3, two branches from 2 and a branch of the first. The truth tables run over every
/// value of up to four levels below 4, which holds a value of each kind that the ends of the ranges tell apart: past an
/// end, on a third branch, on a branch of a later value.
class TreeRanges : public Core {
protected:
    TreeRanges()
    {
        // Reads `count` as digits to the base 4, the first level being the lowest digit; 4^length
        // is written as a shift by 2 * length. For a length of 2, count 6 gives 6 % 4 = 2 and then
        // 1, the value 2.1; for a length of 3, count 18 gives 2.0.1.
        for (std::size_t length = 1; length <= 4; ++length) {
            for (std::size_t count = 0; count < std::size_t{1} << (2 * length); ++count) {
                Path value;
                for (std::size_t rest = count; value.size() < length; rest /= 4) {
                    value.push_back(static_cast<std::int64_t>(rest % 4));
                }
                // Values that begin or end with 0 are left out, while a 0 in between is kept, as
                // 2.0.1 needs it. This leaves 3 + 9 + 36 + 144 = 192 values.
                if (value.front() != 0 && value.back() != 0) {
                    values.push_back(std::move(value));
                }
            }
        }
    }

    /// Where a range lies.
    enum class On { Track, States, Plans };

    // Builds the same way on one of three kinds of tree series, so that a test can demand the same
    // behaviour of each.
    Expression Way(On on, const SeriesValue& from, const SeriesValue& to) const
    {
        switch (on) {
        case On::Track:
            return Milestones(bike, track, from, to);
        case On::States:
            return Range(bike, Series::TreeProductState, from, to);
        default:
            return Range(bike, Series::TreeManufacturingPlan, from, to);
        }
    }

    // Evaluates any node, not just the root, so that a single term can be asked whether it holds
    // for some value. The one value is put to every leaf whatever its series, so a formula given
    // here must keep to one kind of tree.
    Table TableOf(const Formula& formula, Formula::Id node) const
    {
        Table table;
        for (const Path& value : values) {
            table.push_back(Evaluate(formula, node, [&](const Criterion& leaf) { return IsOnTheWay(leaf, value); }));
        }
        return table;
    }

    Table TableOf(const Formula& formula) const { return TableOf(formula, formula.Root()); }

    // Works as the generator above does, but its leaves are all ranges on the track, because the
    // table has one value to offer and not one for each series. Starts and ends are drawn
    // separately, so a range may run backwards or lead to another branch and hold nothing.
    Expression Generate(int depth)
    {
        switch (depth == 0 ? 0 : random() % 4) {
        case 0:
            return Way(On::Track, ends[random() % ends.size()], ends[random() % ends.size()]);
        case 1:
            return !Generate(depth - 1);
        case 2:
            return Generate(depth - 1) && Generate(static_cast<int>(random() % depth));
        default:
            return Generate(depth - 1) || Generate(static_cast<int>(random() % depth));
        }
    }

    std::vector<Path> values;
    std::mt19937 random{19};
    // These values come before `ends` because members are initialised in the order of their
    // declaration and the list copies them.
    const SeriesValue one{NewId(), "1"}, two{NewId(), "2"}, three{NewId(), "3"};
    const SeriesValue twoOne{NewId(), "2.1"}, twoTwo{NewId(), "2.2"}, secondBranch{NewId(), "2.0.1"};
    const SeriesValue branchOfBranch{NewId(), "2.1.1"};
    /// Indexes that name no value may still end a range.
    const SeriesValue beforeBranches{NewId(), "2.0"}, beforeTrunk{NewId(), "0"};
    const std::vector<SeriesValue> ends = {
        {}, one, two, three, twoOne, twoTwo, secondBranch, branchOfBranch, beforeBranches, beforeTrunk};
};

TEST_F(TreeRanges, HoldExactlyTheValuesOnTheirWay)
{
    for (const On on : {On::Track, On::States, On::Plans}) {
        const auto way = [&](const SeriesValue& from, const SeriesValue& to) { return Way(on, from, to); };
        // The way from 1 to 2.1 leaves the trunk at 2, so it holds 1, 2 and 2.1, but not 3. The
        // way to 2.1.1 holds 1, 2, 2.1 and 2.1.1; taking away the trunk from 1 to 3 and the branch
        // from 2.1 to 2.1.1 leaves nothing, which the last row demands.
        const std::vector<std::tuple<const char*, Expression, Expression>> equal = {
            {"to a branch", way(one, twoOne), way(one, two) || way(twoOne, twoOne)},
            {"to a branch of a branch", way(one, branchOfBranch), way(one, two) || way(twoOne, branchOfBranch)},
            {"up to a value and on from it", way({}, one) || way(one, {}), True()},
            {"what neither part holds", way(one, branchOfBranch) && !way(one, three) && !way(twoOne, branchOfBranch),
             False()},
        };
        for (const auto& [name, left, right] : equal) {
            EXPECT_TRUE(Equal(left, right)) << name << ' ' << static_cast<int>(on);
        }

        PLMCfgEeEffectivityExpression developed((!(way(one, three) || way(twoOne, branchOfBranch))).formula);
        ASSERT_EQ(developed.develop(), S_OK);
        const Formula& terms = developed.getGlobalCriteria();
        for (const Formula::Id term : TermsOf(terms)) {
            // A table without a single true flag would mean a term that holds nowhere. Such a term
            // does not change the form's meaning, so comparing the whole form would miss it.
            EXPECT_NE(TableOf(terms, term), Table(values.size())) << static_cast<int>(on);
        }
    }
}

// The same checks as for flat criteria, now for ranges whose relations depend on the tree. In
// addition each term that develop keeps must hold for some value; a false form has no terms, so
// the loop then asks nothing.
TEST_F(TreeRanges, ComparisonsDevelopAndSimplifyAgreeWithTheTruthTable)
{
    ZAVListValZAVBinary forms;
    std::vector<Table> tables;
    for (int count = 0; count < 60; ++count) {
        const Expression expression = Generate(static_cast<int>(random() % 4));
        forms.Append(CompileEffectivity(expression));
        tables.push_back(TableOf(expression.formula));

        PLMCfgEeEffectivityExpression simplified(expression.formula);
        ASSERT_EQ(simplified.simplify(), S_OK);
        ASSERT_EQ(TableOf(simplified.getGlobalCriteria()), tables.back()) << count;
        PLMCfgEeEffectivityExpression developed(expression.formula);
        ASSERT_EQ(developed.develop(), S_OK);
        const Formula& terms = developed.getGlobalCriteria();
        ASSERT_EQ(TableOf(terms), tables.back()) << count;
        for (const Formula::Id term : TermsOf(terms)) {
            ASSERT_NE(TableOf(terms, term), Table(values.size())) << count;
        }
    }
    ExpectComparisonsAgree(forms, tables);
}

using Comparisons = Core;

// Each pair is equal, or not, for a reason that lies in the criteria: units 4 and 5 are
// neighbours, a denied start at -5 is an end at -6, and the ways to 2.1 and to 3 have only the
// part up to 2 in common. Red or blue is not everything, because another colour or none may be
// chosen.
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
    // An empty binary stands for true, so it equals `Bell || !Bell`. Later tests use it in the
    // same way.
    EXPECT_EQ(Comparison::IsEqual({}, {CompileEffectivity(Bell || !Bell)}, View::Source, View::Source, results), S_OK);
    EXPECT_THAT(results, testing::ElementsAre(1));
}

// The officialized change holds a bell or a further, unpublished change to red. In the current
// view only the bell counts, in the projected view red does as well, and in the source view the
// change is not the same as its content.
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
    // With one side taken as current and the other as projected, red is denied on one side only
    // and the forms differ. Once both are projected, each denies the bell, red and blue, and they
    // are equal.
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

// Compares a product with its own normal form, with that form short of one term and with its
// negation, in both directions and on all three services.
TEST_F(Comparisons, ADevelopedAndMeansTheAndAsWritten)
{
    // Nine clauses of two criteria each, one of them of a single-selection feature and one of units: the normal form
    // has a term for each of the 512 ways of taking one criterion of each clause.
    Expression clauses = Red || Units(bike, 1, 4);
    for (int clause = 1; clause < 9; ++clause) {
        clauses = std::move(clauses) && (MultipleOption(extras, NewId()) || MultipleOption(extras, NewId()));
    }
    PLMCfgEeEffectivityExpression developed(clauses.formula);
    ASSERT_EQ(developed.develop(), S_OK);
    const std::vector<Formula> terms = TermFormulasOf(developed.getGlobalCriteria());
    ASSERT_EQ(terms.size(), 512U);
    // The same less one term, which no other holds all of.
    Formula lacking;
    std::vector<Formula::Id> kept;
    // Starts at 1 and so leaves out the first term, which makes 511. The configuration that takes
    // just the criteria of that term satisfies the written form and none of the terms that are
    // kept.
    for (std::size_t term = 1; term < terms.size(); ++term) {
        kept.push_back(lacking.Import(terms[term]));
    }
    lacking.SetRoot(lacking.Add(Op::Or, kept));

    const ZAVBinary written = CompileEffectivity(clauses);
    const ZAVBinary whole = CompileEffectivity({developed.getGlobalCriteria()});
    const ZAVBinary less = CompileEffectivity({lacking});
    const ZAVBinary outside = CompileEffectivity(!clauses);
    // Each row gives the reference, the others and an answer for each of them in the same order.
    // IsIncluding shows the direction: the whole includes the shorter form, but the shorter one
    // includes neither the whole nor the product as written.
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
        ASSERT_EQ(compare(reference, others, View::Source, View::Source, results), S_OK) << row;
        EXPECT_EQ(results, expected) << row;
    }
}

TEST_F(Comparisons, WhatTheCoversOfNormalFormsLeaveTheSolverAnswersOrRefuses)
{
    // One pigeon more than holes, each pigeon in a hole and no two in one: a conjunctive form that holds nowhere, which
    // neither its cover nor the solver within its limit shows. What it is compared with decides what is asked.
    constexpr int kHoles = 8;
    std::vector<Expression> in;
    // Nine pigeons and eight holes need 72 options. `at` lays them out pigeon by pigeon, so pigeon
    // 1 in hole 0 is option 8.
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
        // The first pigeon's clause starts the And, and the others are joined to it. With 9 of
        // these clauses and 36 pairs of pigeons for each of 8 holes, the form has 297 clauses.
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
    // Asking whether the form meets true is asking whether it holds anywhere, which is the hard
    // question and is refused. The other rows need less: a configuration with a homeless pigeon
    // shows that the form is not true, a form with one clause more lies within it by its clauses,
    // and no form meets its own negation.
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
         {"ERROR: IsIntersect is left undecided: the solver met its limit."}},
        {"equals true, which holds where it does not", &Comparison::IsEqual, {{}}, S_OK, {0}, {}},
        {"holds where a clause more does", &Comparison::IsIncluding, {narrower, form}, S_OK, {1, 1}, {}},
        {"meets its negation", &Comparison::IsIntersect, {CompileEffectivity(!pigeons)}, S_OK, {0}, {}},
    };
    for (const auto& [name, compare, others, status, answers, errors] : cases) {
        const TraceCapture trace;
        // Filled beforehand, so that the empty list expected after a refusal shows that the
        // service cleared it.
        ZAVListValZAVBoolean results = {0};
        EXPECT_EQ(compare(form, others, View::Source, View::Source, results), status) << name;
        EXPECT_EQ(results, answers) << name;
        EXPECT_EQ(trace.Errors(), errors) << name;
    }
}

// Forty pairs of options give forms that are simple to reason about but costly for some methods.
// The test demands a definite answer for each, not a refusal.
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
    // The first options do not cover true, but they cover the pairs, since each pair contains its
    // first option. They do not cover the clauses, which also hold where no option is chosen at
    // all.
    ASSERT_EQ(Comparison::IsIncluding(CompileEffectivity(firsts), {{}, pairsForm, clausesForm}, View::Source,
                                      View::Source, results),
              S_OK);
    EXPECT_THAT(results, testing::ElementsAre(0, 1, 0));
    // The clauses and the pairs both hold where all options are chosen, so they intersect; the
    // clauses and their own negation do not.
    ASSERT_EQ(Comparison::IsIntersect(clausesForm, {pairsForm, CompileEffectivity(!clauses)}, View::Source,
                                      View::Source, results),
              S_OK);
    EXPECT_THAT(results, testing::ElementsAre(1, 0));
}

/// Exclusive or of new options, as a chain of And, Or and Not whose nodes are shared; and the same options in another
/// order. Proving the two equal takes a solver work that grows as 2^n.
class ParityChains : public Core {
protected:
    // Sixty options is the size that the solver cannot settle within its limit. A test that wants
    // another size calls Take again.
    ParityChains() { Take(60); }

    /// New options, in their order.
    void Take(std::size_t count)
    {
        // Clearing both lists first keeps `order` a plain count from 0 that fits the new options,
        // so an earlier Reorder leaves no trace. Chain reads the first entry, so `count` must be
        // at least 1.
        options.clear();
        order.clear();
        for (std::size_t option = 0; option < count; ++option) {
            options.push_back(MultipleOption(extras, NewId()));
            order.push_back(option);
        }
    }

    // Adds the options one by one: the new parity is (parity && !option) || (!parity && option).
    // With three options all chosen it goes 1, 0, 1, so it is true for an odd number. Each step
    // uses the old parity twice; as a shared node it costs a few nodes a step, whereas written out
    // as a tree the form would double each time. It returns the id and leaves the root to the
    // caller.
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

    // Starts from an empty formula in place of whatever a new Expression holds, so that the
    // chain's nodes are the only ones in it.
    Expression Chain() const
    {
        Expression chain;
        chain.formula = Formula();
        chain.formula.SetRoot(Chain(chain.formula));
        return chain;
    }

    // The generator is made anew with the same seed, so each call applies the same permutation to
    // the order as it stands. Repeated calls therefore go on to further orders instead of
    // repeating the first.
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
        // Rounds to the nearest whole number: 150 options give 639 clauses, and 12 options give
        // 51.
        const auto size = static_cast<std::size_t>(std::lround(4.26 * static_cast<double>(count)));
        for (std::size_t clause = 0; clause < size; ++clause) {
            std::vector<std::size_t> picked;
            // Draws until there are three different options, so `count` must be at least 3, or the
            // loop would not end.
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
        // Maps each criterion to its place in `of`, which is also the place of its flag in a
        // configuration. `of` has to contain every criterion of the formula: `at` throws for one
        // that is missing.
        std::unordered_map<Criterion, std::size_t> placeOf;
        for (std::size_t place = 0; place < of.size(); ++place) {
            placeOf.emplace(of[place].formula.CriterionOf(of[place].formula.Root()), place);
        }
        std::vector<std::size_t> leafOf(formula.Size());
        for (Formula::Id node = 0; node < formula.Size(); ++node) {
            leafOf[node] = formula.OpOf(node) == Op::Leaf ? placeOf.at(formula.CriterionOf(node)) : 0;
        }
        // The function keeps a reference to the formula but its own copy of the places. The
        // formula must therefore outlive the function and stay unchanged while it is used, as it
        // does in the tests, which hold both in the same scope.
        return [&formula, leafOf](const std::vector<bool>& chosen) {
            std::vector<char> values(formula.Size());
            // Works upwards by id, relying on operands having lower ids than the nodes that use
            // them and on the root being the last node. Each node costs one step however many
            // others refer to it, which is what makes the long parity chains affordable.
            for (Formula::Id node = 0; node < formula.Size(); ++node) {
                const Formula::Ids operands = formula.OperandsOf(node);
                // Counts the operands that have the given value: an And holds if none is false, an
                // Or if at least one is true.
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
    // Take makes new options for each size and restores the plain order. The small chain shows
    // that the answer is right when it is reached; the long one shows that the service admits that
    // it has none and does not guess.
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
            EXPECT_THAT(trace.Errors(),
                        testing::ElementsAre("ERROR: IsEqual is left undecided: the solver met its limit."));
        }
    }
}

TEST_F(ParityChains, WhatTheSolversLimitRefusesIsLeftAsItWas)
{
    // The difference holds nowhere, but showing that amounts to proving the two chains equal,
    // which goes past the limit. Each entrance below has to refuse it and keep what it had.
    const Formula difference = Difference();
    {
        PLMCfgEeEffectivityExpression expression(difference);
        const TraceCapture trace;
        EXPECT_EQ(expression.develop(), E_FAIL);
        EXPECT_TRUE(IsSame(expression.getGlobalCriteria(), difference));
        EXPECT_THAT(trace.Errors(),
                    testing::ElementsAre("ERROR: develop is left undecided: the solver met its limit."));
    }

    const ZAVBinary form = CompileEffectivity({difference});
    ZAVCfgEffectivityExpressionHandler handler;
    ASSERT_EQ(handler.SetExpression(CompileEffectivity(Bell)), S_OK);
    const ZAVBinary held = handler.getInternal()->GetDNFBinary();
    const TraceCapture trace;
    EXPECT_EQ(handler.SetExpression(form), E_FAIL);
    EXPECT_EQ(handler.getInternal()->GetDNFBinary(), held);

    ZAVListValZAVBoolean results = {0};
    // The reference is true, so this asks whether the difference holds anywhere at all.
    EXPECT_EQ(Comparison::IsIntersect({}, {form}, View::Source, View::Source, results), E_FAIL);
    EXPECT_THAT(results, testing::IsEmpty());
    EXPECT_EQ(PLMCfgEeDnfConvertor::NodeRef2Dnf(difference), nullptr);
    EXPECT_THAT(trace.Errors(),
                testing::ElementsAre("ERROR: SetExpression is left undecided: the solver met its limit.",
                                     "ERROR: IsIntersect is left undecided: the solver met its limit.",
                                     "ERROR: NodeRef2Dnf is left undecided: the solver met its limit."));
}

// Unlike develop, simplify is expected to succeed here without an error line, even when the solver
// leaves questions open; what it could not settle may stay in the form.
TEST_F(ParityChains, SimplifyAnswersWithinItsBoundWhateverTheShape)
{
    // Random configurations of every option: where the form given holds, so must the result, and only there.
    const auto expectSameMeaning = [](const Formula& given, const Formula& result, const std::vector<Expression>& all,
                                      const char* shape) {
        const auto before = ValueOf(given, all);
        const auto after = ValueOf(result, all);
        std::mt19937 random(11);
        // With 60 options or more a full table is out of reach, so 256 drawn configurations stand
        // in for it. Both functions get the same one each time.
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
    // ThreeCnf appends its 150 options to the 60 of the parity chains, so `options` covers the
    // criteria of both shapes and can be passed to either check. The difference is built before
    // this and keeps to the first 60.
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
        // The order is changed after each chain, so the three mean the same but are built
        // differently and share no more than their leaves.
        for (int chain = 0; withChains && chain < 3; ++chain) {
            chains.push_back(Chain(formula));
            Reorder();
        }
        // The lambda runs once without and once with the chains. The options are replaced and the
        // generator starts from the same seed, so both forms have clauses of the same pattern over
        // different options.
        dozen.clear();
        std::mt19937 random(3);
        const Formula::Id cnf = ThreeCnf(formula, dozen, 12, random, true);
        // The ids are copied into a vector before the formula grows, because clauses are added to
        // the list and further nodes to the formula.
        std::vector<Formula::Id> clauses(formula.OperandsOf(cnf).begin(), formula.OperandsOf(cnf).end());
        const Formula::Ids first = formula.OperandsOf(clauses.front());
        std::vector<Formula::Id> wider(first.begin(), first.end());
        // Finds the first option that the first clause does not mention in either sign. With
        // twelve options and three in the clause there is one, so the iterator can be used without
        // a check.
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
    // The drawn clauses have three literals and the Ors of the chains two, so an Or of four can
    // only be the added clause. Counting these tells whether simplify got as far as removing it.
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
                // The 4,096 rows run through the dozen completely, while the chains' options are
                // drawn anew for each row.
                chosen[option] = option < dozen.size() ? ((row >> option) & 1U) != 0 : (random() & 1U) != 0;
            }
            // Guards against an empty success: two forms that are false in every row would agree
            // without showing anything.
            holdsSomewhere = holdsSomewhere || before(chosen);
            ASSERT_EQ(after(chosen), before(chosen)) << withChains << ' ' << row;
        }
        EXPECT_TRUE(holdsSomewhere);
    }
}

/// Small forms that are hard to develop, each built of new options.
class HardForms : public Core {
protected:
    // Gives the ids of new leaves in the given formula. They are valid in that formula only, so it
    // must be the one that the clauses are then added to.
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
        // Multiplies before it divides, since 426 / 100 on its own would be 4. Sixty options give
        // 25,560 / 100 = 255 clauses and 300 give 1,278.
        for (std::size_t clause = 0; clause < options * 426 / 100; ++clause) {
            std::array<Formula::Id, 3> literals{};
            for (Formula::Id& literal : literals) {
                // The three options are drawn separately, so a clause may name one twice or even
                // hold an option and its negation.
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
            // Clause i takes the leaves 2i and 2i + 1, so no option occurs in two clauses. Nothing
            // can be absorbed, and n clauses have exactly 2^n terms: 8,192 for 13, just under the
            // limit.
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
        // The clause of the first two options is there already and is narrower, so this wider one
        // adds no term. It only makes the form larger by the number of `others`, which is how the
        // same 8,192 terms, 2^12 times the ladder's two, can be had at small and at large size.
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
        // The option of a pigeon and a hole stands at pigeon * holes + hole. Nine holes give 90
        // options, 10 clauses that place a pigeon and 9 * 45 = 405 that keep two apart.
        Formula formula;
        const std::vector<Formula::Id> in = Leaves(formula, (holes + 1) * holes);
        std::vector<Formula::Id> clauses;
        for (std::size_t pigeon = 0; pigeon <= holes; ++pigeon) {
            const auto first = in.begin() + static_cast<std::ptrdiff_t>(pigeon * holes);
            // The pigeon's options lie side by side, so its clause is a slice of the list. The
            // parentheses make the vector from the two iterators; braces would make a vector of
            // iterators.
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

    // Only RandomClauses draws from this generator, so its forms depend on how many such calls
    // came before.
    std::mt19937 random{4026};
};

// Tells the two kinds of refusal apart: a form known to have too many terms, and one where the
// work ran out before an answer was found. Either way the expression must be the same as before.
TEST_F(HardForms, DevelopAnswersOrRefusesEachWithTheLineOfItsLimit)
{
    constexpr const char* kTerms = "ERROR: develop is refused: its normal form would have more than 10,000 terms.";
    constexpr const char* kWork = "ERROR: develop is left undecided: the solver met its limit.";
    // A null error means that develop must succeed. The entries of a braced list are evaluated
    // from left to right, so the 60 options are drawn before the 300; swapping these rows would
    // produce other random clauses.
    const std::vector<std::tuple<const char*, Formula, const char*>> cases = {
        {"13 clauses of two options, 8,192 terms", PairedClauses(13), nullptr},
        {"12 clauses of two options and a ladder, 8,192 terms", LadderedClauses(12, 100), nullptr},
        {"the same beside 4,000 options", LadderedClauses(12, 4000), kWork},
        {"random clauses of 60 options", RandomClauses(60), nullptr},
        {"random clauses of 300 options", RandomClauses(300), kWork},
        {"the parity of 40 options", Parity(40), kTerms},
        {"10 pigeons in 9 holes", Pigeons(9), kWork},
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
