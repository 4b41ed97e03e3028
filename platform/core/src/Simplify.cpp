#include "core/src/Meanings.h"
#include "core/src/Transformations.h"

#include <algorithm>

namespace platform {
namespace {

using Id = Formula::Id;
using Op = Formula::Op;

/// One pass from the leaves up. It adds the simpler nodes to the formula, and makes the last of them the root.
class Simplifier {
public:
    Simplifier(Formula& formula, Meanings& meanings)
        : m_formula(formula), m_meanings(meanings), m_meaningOf(meanings.OfEachNode(formula))
    {}

    void Run()
    {
        for (Id node = 0; node < m_meaningOf.size(); ++node) {
            m_simpler.push_back(Simpler(node));
        }
        m_formula.SetRoot(m_simpler.back());
    }

private:
    Id Simpler(Id node)
    {
        if (m_meaningOf[node] == Meanings::kTrue || m_meaningOf[node] == Meanings::kFalse) {
            return m_formula.AddConstant(m_meaningOf[node] == Meanings::kTrue);
        }
        const Op op = m_formula.OpOf(node);
        if (op == Op::Leaf) {
            return node;
        }
        if (op == Op::Not) {
            const Id operand = m_simpler[m_formula.OperandsOf(node).front()];
            return m_formula.OpOf(operand) == Op::Not ? m_formula.OperandsOf(operand).front()
                                                      : m_formula.AddNot(operand);
        }
        std::vector<Id> operands = WithoutAbsorbed(node, DistinctOperands(node));
        for (Id& operand : operands) {
            operand = m_simpler[operand];
        }
        return m_formula.Add(op, operands);
    }

    Meanings::Id NeutralOf(Id node) const
    {
        return m_formula.OpOf(node) == Op::And ? Meanings::kTrue : Meanings::kFalse;
    }

    std::vector<Id> DistinctOperands(Id node) const
    {
        HashSet<Meanings::Id> seen;
        seen.Insert(NeutralOf(node));
        std::vector<Id> distinct;
        for (const Id operand : m_formula.OperandsOf(node)) {
            if (m_meaningOf[operand] == Meanings::kUnknown || seen.Insert(m_meaningOf[operand])) {
                distinct.push_back(operand);
            }
        }
        return distinct;
    }

    /// Whether the operands are criteria, negated or not, that share no variable except as options of one feature
    /// with one sign. Among distinct operands like these none absorbs another.
    bool IsPlainList(Formula::Ids operands) const
    {
        HashMap<Variable, bool, Variable::Hash> signs;
        return std::all_of(operands.begin(), operands.end(), [&](Id operand) {
            const bool isNegated = m_formula.OpOf(operand) == Op::Not;
            const Id leaf = isNegated ? m_formula.OperandsOf(operand).front() : operand;
            if (m_formula.OpOf(leaf) != Op::Leaf) {
                return false;
            }
            const Criterion& criterion = m_formula.CriterionOf(leaf);
            const Variable variable(criterion);
            return signs.Insert(variable, isNegated) || (criterion.IsOption() && signs[variable] == isNegated);
        });
    }

    /// Drops, from the last to the first, each operand without which the node means the same. The search can be
    /// quadratic in the number of operands.
    std::vector<Id> WithoutAbsorbed(Id node, std::vector<Id> operands)
    {
        if (m_meaningOf[node] == Meanings::kUnknown || IsPlainList(operands)) {
            return operands;
        }
        const Op op = m_formula.OpOf(node);
        std::vector<Meanings::Id> before = {NeutralOf(node)};
        for (const Id operand : operands) {
            before.push_back(m_meanings.Join(op, before.back(), m_meaningOf[operand]));
        }
        Meanings::Id after = NeutralOf(node);
        for (std::size_t position = operands.size(); position-- > 0;) {
            if (m_meanings.Join(op, before[position], after) == m_meaningOf[node]) {
                operands[position] = Formula::kNone;
            } else {
                after = m_meanings.Join(op, m_meaningOf[operands[position]], after);
            }
        }
        std::erase(operands, Formula::kNone);
        return operands;
    }

    Formula& m_formula;
    Meanings& m_meanings;
    std::vector<Meanings::Id> m_meaningOf;
    std::vector<Id> m_simpler;
};

} // namespace

void Simplify(Formula& formula)
{
    // What a pass drops can merge two nodes, whose operands the next pass sees side by side.
    Meanings meanings;
    for (std::size_t weight = SIZE_MAX; formula.Weight() < weight;) {
        weight = formula.Weight();
        Simplifier(formula, meanings).Run();
    }
}

} // namespace platform
