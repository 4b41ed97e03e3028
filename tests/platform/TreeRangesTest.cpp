/*
 * Checks expressions over ranges of a tree against truth tables. The fixture lists the values of
 * the tree once, and TableOf evaluates a formula at each of them, so that two formulas can be
 * compared entry by entry. One test states equalities that must hold for each of the three kinds
 * of range. The other generates random expressions, lets simplify and develop rewrite them, and
 * hands the compiled forms with their tables to the common check of the comparisons.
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

/// Ranges of a tree: a trunk 1, 2, 3, two branches from 2 and a branch of the first. The truth tables run over every
/// value of up to four levels below 4, which holds a value of each kind that the ends of the ranges tell apart: past an
/// end, on a third branch, on a branch of a later value.
class TreeRanges : public Core {
protected:
    TreeRanges()
    {
        for (std::size_t length = 1; length <= 4; ++length) {
            // There are 4^length numbers to run through, and the base-4 digits of each, lowest
            // first, are the steps of one value: with length 2, 6 gives 2 and then 1, so the value
            // 2.1. A first or last step of 0 names no value and is left out, so 2.0.1 stays and
            // 2.0 does not. That leaves 3 + 9 + 36 + 144 = 192 values.
            for (std::size_t count = 0; count < std::size_t{1} << (2 * length); ++count) {
                Path value;
                for (std::size_t rest = count; value.size() < length; rest /= 4) {
                    value.push_back(static_cast<std::int64_t>(rest % 4));
                }
                if (value.front() != 0 && value.back() != 0) {
                    values.push_back(std::move(value));
                }
            }
        }
    }

    /// Where a range lies.
    enum class On { Track, States, Plans };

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

    Table TableOf(const Formula& formula, Formula::Id node) const
    {
        Table table;
        for (const Path& value : values) {
            table.push_back(Evaluate(formula, node, [&](const Criterion& leaf) { return IsOnTheWay(leaf, value); }));
        }
        return table;
    }

    Table TableOf(const Formula& formula) const { return TableOf(formula, formula.Root()); }

    Expression Generate(int depth)
    {
        // Depth 0 gives a range; above it one draw in four does too. The second operand of And and
        // Or gets a random smaller depth, so the trees are lopsided and the recursion ends.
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
    // The seed is fixed, so a failing count can be run again.
    std::mt19937 random{19};
    const SeriesValue one{NewId(), "1"}, two{NewId(), "2"}, three{NewId(), "3"};
    const SeriesValue twoOne{NewId(), "2.1"}, twoTwo{NewId(), "2.2"}, secondBranch{NewId(), "2.0.1"};
    const SeriesValue branchOfBranch{NewId(), "2.1.1"};
    /// Indexes that name no value may still end a range.
    const SeriesValue beforeBranches{NewId(), "2.0"}, beforeTrunk{NewId(), "0"};
    // Copies the values above it, so it must stay declared after them. The empty first entry is an
    // open end.
    const std::vector<SeriesValue> ends = {
        {}, one, two, three, twoOne, twoTwo, secondBranch, branchOfBranch, beforeBranches, beforeTrunk};
};

TEST_F(TreeRanges, HoldExactlyTheValuesOnTheirWay)
{
    for (const On on : {On::Track, On::States, On::Plans}) {
        const auto way = [&](const SeriesValue& from, const SeriesValue& to) { return Way(on, from, to); };
        // A way from 1 to 2.1 leaves the trunk at 2, so it is the way from 1 to 2 together with
        // 2.1 alone. Value 3 and branch 2.2 are not on it.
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
            // A table filled with default entries is that of a formula that holds nowhere. No term
            // that develop leaves may have it, since such a term adds nothing to the Or.
            EXPECT_NE(TableOf(terms, term), Table(values.size())) << static_cast<int>(on);
        }
    }
}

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

} // namespace
} // namespace core_test
