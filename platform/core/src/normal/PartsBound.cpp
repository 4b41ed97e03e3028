// The bound by parts that share no line: where, on the way to each part, the other operands hold or fail whatever the
// parts' lines take, the formula means the And of the parts, and the least terms of each multiply.
#include "core/src/normal/PartsBound.h"

#include <algorithm>

namespace platform::develop {
namespace {

/// Of each node, the lines below it in ascending order; none for a node with more than that many.
std::vector<std::vector<std::uint32_t>> LinesBelow(const Merged& merged, std::size_t most)
{
    const Formula& formula = merged.formula;
    std::vector<std::vector<std::uint32_t>> linesBelow(formula.Size());
    std::vector<bool> isWide(formula.Size());
    for (Id node = 0; node < formula.Size(); ++node) {
        if (formula.OpOf(node) == Op::Leaf) {
            linesBelow[node] = {merged.lineOf[node]};
        } else {
            isWide[node] = UniteLines(formula.OperandsOf(node), linesBelow, isWide, most, linesBelow[node]);
        }
    }
    return linesBelow;
}

/// Of each node in each sign, its literal in the circuit with its leaves on the lines whose literals in `isChosen` hold
/// taken as false, or as true: the node then holds, or fails, whatever values those lines take.
std::vector<Circuit::Literal> Bounded(const Merged& merged, Circuit& circuit,
                                      const std::vector<Circuit::Literal>& isChosen, bool asTrue)
{
    const Formula& formula = merged.formula;
    const std::vector<Circuit::Literal> literals = circuit.OfEachNode(formula);
    std::vector<Circuit::Literal> bounded(2 * std::size_t{formula.Size()});
    std::vector<Circuit::Literal> parts;
    for (Id node = 0; node < formula.Size(); ++node) {
        const Op op = formula.OpOf(node);
        for (const bool isNegated : {false, true}) {
            const Literal literal = Signed(node, isNegated);
            if (op == Op::Leaf) {
                const Circuit::Literal leaf = isNegated ? Circuit::Not(literals[node]) : literals[node];
                const Circuit::Literal chosen = isChosen[merged.lineOf[node]];
                bounded[literal] = asTrue ? circuit.Or(leaf, chosen) : circuit.And(leaf, Circuit::Not(chosen));
            } else if (op == Op::Not) {
                bounded[literal] = bounded[Signed(formula.OperandsOf(node).front(), !isNegated)];
            } else if (op == Op::True || op == Op::False) {
                bounded[literal] = (op == Op::True) != isNegated ? Circuit::kTrue : Circuit::kFalse;
            } else {
                parts.clear();
                for (const Id operand : formula.OperandsOf(node)) {
                    parts.push_back(bounded[Signed(operand, isNegated)]);
                }
                bounded[literal] = merged.IsConjunction(literal) ? circuit.And(parts) : circuit.Or(parts);
            }
        }
    }
    return bounded;
}

/// A bound on the terms of every normal form, from parts of the formula that share no line. Where, on the way to each
/// part from the root, every other operand of an And holds and every other operand of an Or fails whatever values the
/// lines of the parts take, the formula means the And of the parts alone, and their bounds multiply. The solver tells
/// whether all that can be, as each part is added: of an And, its operands that it can; of an Or, the one that can
/// have the most terms.
class PartsBound {
public:
    PartsBound(const Merged& merged, LeastTerms& least)
        : m_merged(merged), m_least(least), m_linesBelow(LinesBelow(merged, kMostLinesOfAPart)),
          m_most(MostTerms(merged)), m_isChosen(merged.lineCount), m_isTaken(merged.lineCount)
    {
        m_circuit.LimitWork(kMostConflicts);
        for (Circuit::Literal& line : m_isChosen) {
            line = m_circuit.Free();
        }
        m_holds = Bounded(merged, m_circuit, m_isChosen, false);
        m_fails = Bounded(merged, m_circuit, m_isChosen, true);
    }

    /// Whether the bound passes the size of a normal form.
    bool IsTooLarge()
    {
        const Literal root = m_merged.Effective(Signed(m_merged.formula.Root(), false));
        if (IsJunction(root)) {
            Expand(root, kDeepest);
        }
        return m_bound > static_cast<double>(kMaxTerms);
    }

private:
    static constexpr std::size_t kMostLinesOfAPart = 64;
    static constexpr int kMostTries = 256;
    static constexpr int kDeepest = 8;
    /// The conflicts that all the questions of the bound may meet together.
    static constexpr std::int64_t kMostConflicts = Circuit::kMostConflicts;

    /// Of each node in each sign, the most terms that its normal form can have, by those of its operands.
    static std::vector<double> MostTerms(const Merged& merged)
    {
        const Formula& formula = merged.formula;
        std::vector<double> most(2 * std::size_t{formula.Size()});
        for (Id node = 0; node < formula.Size(); ++node) {
            for (const bool isNegated : {false, true}) {
                const Op op = formula.OpOf(node);
                const Literal literal = Signed(node, isNegated);
                if (op == Op::Leaf || op == Op::True || op == Op::False) {
                    most[literal] = 1;
                } else if (op == Op::Not) {
                    most[literal] = most[Signed(formula.OperandsOf(node).front(), !isNegated)];
                } else {
                    const bool isAll = merged.IsConjunction(literal);
                    double terms = isAll ? 1 : 0;
                    for (const Id operand : formula.OperandsOf(node)) {
                        const double ofOperand = most[Signed(operand, isNegated)];
                        terms = std::min(1e30, isAll ? terms * ofOperand : terms + ofOperand);
                    }
                    most[literal] = terms;
                }
            }
        }
        return most;
    }

    bool IsJunction(Literal literal) const { return develop::IsJunction(m_merged.formula, literal); }

    std::vector<Literal> OperandsOf(Literal node) const
    {
        std::vector<Literal> operands;
        for (const Id operand : m_merged.formula.OperandsOf(NodeOf(node))) {
            operands.push_back(m_merged.Effective(Signed(operand, IsNegated(node))));
        }
        // Those that can have the most terms first.
        std::stable_sort(operands.begin(), operands.end(), [&](Literal a, Literal b) { return m_most[a] > m_most[b]; });
        return operands;
    }

    /// Whether what is assumed can hold, with the chosen lines taking any values. False also where the solver leaves
    /// the question undecided, or where the questions are spent: the bound is then only lower.
    bool CanHold()
    {
        if (m_tries-- <= 0) {
            return false;
        }
        std::vector<Circuit::Literal> assumed = m_assumed;
        for (std::uint32_t line = 0; line < m_merged.lineCount; ++line) {
            if (m_isTaken[line]) {
                assumed.push_back(m_isChosen[line]);
            }
        }
        try {
            return m_circuit.CanHold(assumed);
        } catch (const Circuit::Undecided&) {
            return false;
        }
    }

    /// Adds parts below the junction, which what is assumed already leads to; false where it adds none, and then
    /// leaves what is assumed as it was.
    bool Expand(Literal node, int depth)
    {
        const std::vector<Literal> operands = OperandsOf(node);
        const std::size_t before = m_assumed.size();
        if (!m_merged.IsConjunction(node)) {
            for (std::size_t operand = 1; operand < operands.size(); ++operand) {
                m_assumed.push_back(Circuit::Not(m_fails[operands[operand]]));
            }
            if (Add(operands.front(), depth)) {
                return true;
            }
            m_assumed.resize(before);
            return false;
        }
        // Each operand holds, unless it is exempt: those that lead to parts are.
        std::vector<Circuit::Literal> isExempt(operands.size());
        std::vector<Circuit::Literal> parts;
        for (std::size_t operand = 0; operand < operands.size(); ++operand) {
            isExempt[operand] = m_circuit.Free();
            parts.push_back(m_circuit.Or(m_holds[operands[operand]], isExempt[operand]));
        }
        m_assumed.push_back(m_circuit.And(parts));
        const std::size_t exemptions = m_assumed.size();
        for (const Circuit::Literal exempt : isExempt) {
            m_assumed.push_back(Circuit::Not(exempt));
        }
        bool isAdded = false;
        for (std::size_t operand = 0; operand < operands.size() && m_bound <= static_cast<double>(kMaxTerms);
             ++operand) {
            m_assumed[exemptions + operand] = isExempt[operand];
            const bool isPart = Add(operands[operand], depth);
            isAdded = isAdded || isPart;
            if (!isPart) {
                m_assumed[exemptions + operand] = Circuit::Not(isExempt[operand]);
            }
        }
        if (!isAdded) {
            m_assumed.resize(before);
        }
        return isAdded;
    }

    /// Adds the operand as a part where its lines are few and free and it can have two terms or more, or else parts
    /// below it. False where it adds none, and then leaves what is assumed as it was.
    bool Add(Literal operand, int depth)
    {
        const std::vector<std::uint32_t>& lines = m_linesBelow[NodeOf(operand)];
        const bool isFree =
            !lines.empty() && std::none_of(lines.begin(), lines.end(), [&](auto line) { return m_isTaken[line]; });
        if (isFree && m_least.Of(operand) >= 2) {
            for (const std::uint32_t line : lines) {
                m_isTaken[line] = true;
            }
            if (CanHold()) {
                m_bound *= m_least.Of(operand);
                return true;
            }
            for (const std::uint32_t line : lines) {
                m_isTaken[line] = false;
            }
        }
        return depth > 0 && IsJunction(operand) && m_most[operand] >= 2 && Expand(operand, depth - 1);
    }

    const Merged& m_merged;
    LeastTerms& m_least;
    const std::vector<std::vector<std::uint32_t>> m_linesBelow;
    const std::vector<double> m_most;
    /// A circuit of its own, so that these questions leave the solver that finds the terms as it was.
    Circuit m_circuit;
    /// Of each line, whether it is chosen, and whether it is.
    std::vector<Circuit::Literal> m_isChosen;
    std::vector<bool> m_isTaken;
    /// Of each node in each sign, whether it holds, or fails, whatever values the chosen lines take.
    std::vector<Circuit::Literal> m_holds;
    std::vector<Circuit::Literal> m_fails;
    /// What leads to the parts, and what the other operands of the Ands on the way do.
    std::vector<Circuit::Literal> m_assumed;
    double m_bound = 1;
    int m_tries = kMostTries;
};

} // namespace

bool IsTooLargeByParts(const Merged& merged, LeastTerms& least)
{
    return PartsBound(merged, least).IsTooLarge();
}

} // namespace platform::develop
