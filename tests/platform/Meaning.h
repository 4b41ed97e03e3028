// What the tests of the core's meaning share: evaluating a formula where each leaf has a given value, the terms of a
// normal form, and the check of every comparison against truth tables.
#pragma once

#include "platform/CoreFixture.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace core_test {

using Comparison = ZAVCfgExpressionComparisonServices;
using platform::Criterion;
using platform::Formula;
using Op = Formula::Op;
using Path = std::vector<std::int64_t>;
using Table = std::vector<bool>;

/// Whether the way from one tree index leads to the other: the second lies on the first's branch, from it on, or on a
/// branch that leaves from there.
inline bool LeadsTo(const Path& from, const Path& to)
{
    return from.size() <= to.size() && std::equal(from.begin(), from.end() - 1, to.begin()) &&
           from.back() <= to[from.size() - 1];
}

/// Whether the range holds the value: it lies on the way from the range's start to its end.
inline bool IsOnTheWay(const Criterion& range, const Path& value)
{
    return (range.from.index.IsEmpty() || LeadsTo(range.from.index.Levels(), value)) &&
           (range.to.index.IsEmpty() || LeadsTo(value, range.to.index.Levels()));
}

/// The value of the node where each leaf has the value that the function gives it.
template <class LeafHolds>
bool Evaluate(const Formula& formula, Formula::Id node, const LeafHolds& leafHolds)
{
    const Op op = formula.OpOf(node);
    if (op == Op::Leaf) {
        return leafHolds(formula.CriterionOf(node));
    }
    for (const Formula::Id operand : formula.OperandsOf(node)) {
        if (Evaluate(formula, operand, leafHolds) != (op == Op::And)) {
            return op == Op::Or;
        }
    }
    return op != Op::Or && op != Op::False;
}

/// The terms of a normal form.
inline std::vector<Formula::Id> TermsOf(const Formula& formula)
{
    const Op op = formula.OpOf(formula.Root());
    if (op == Op::False) {
        return {};
    }
    if (op != Op::Or) {
        return {formula.Root()};
    }
    const Formula::Ids terms = formula.OperandsOf(formula.Root());
    return {terms.begin(), terms.end()};
}

/// Each comparison of each form with each agrees with their truth tables.
inline void ExpectComparisonsAgree(const ZAVListValZAVBinary& forms, const std::vector<Table>& tables)
{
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

/// Whether the formula is a normal form: each operand below an And is a leaf or its negation, and below an Or an And of
/// such.
inline bool IsNormal(const Formula& formula)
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

/// The terms of a normal form, each a formula of its own.
inline std::vector<Formula> TermFormulasOf(const Formula& sum)
{
    std::vector<Formula> terms;
    for (const Formula::Id term : TermsOf(sum)) {
        Formula copy;
        std::vector<Formula::Id> factors;
        for (const Formula::Id factor : sum.OpOf(term) == Op::And ? sum.OperandsOf(term) : Formula::Ids(&term, 1)) {
            const bool isNegated = sum.OpOf(factor) == Op::Not;
            const Formula::Id leaf = copy.AddLeaf(sum.CriterionOf(isNegated ? sum.OperandsOf(factor).front() : factor));
            factors.push_back(isNegated ? copy.AddNot(leaf) : leaf);
        }
        copy.SetRoot(copy.Add(Op::And, factors));
        terms.push_back(std::move(copy));
    }
    return terms;
}

/// The same nodes, in the same order.
inline bool IsSame(const Formula& left, const Formula& right)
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

} // namespace core_test
