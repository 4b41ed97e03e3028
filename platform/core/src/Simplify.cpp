#include "core/src/Circuit.h"
#include "core/src/Transformations.h"

#include <algorithm>

namespace platform {
namespace {

using Id = Formula::Id;
using Op = Formula::Op;
using Literal = Circuit::Literal;

/// How many of some sets of stretches of a line hold on each stretch, and the fewest on a run of them.
class Cover {
public:
    explicit Cover(std::size_t size) : m_size(size), m_fewest(4 * size), m_added(4 * size) {}

    void Add(std::size_t first, std::size_t end, int count) { Add(1, 0, m_size, first, end, count); }
    int Fewest(std::size_t first, std::size_t end) const { return Fewest(1, 0, m_size, first, end); }

private:
    void Add(std::size_t at, std::size_t low, std::size_t high, std::size_t first, std::size_t end, int count)
    {
        if (end <= low || high <= first) {
            return;
        }
        if (first <= low && high <= end) {
            m_fewest[at] += count;
            m_added[at] += count;
            return;
        }
        const std::size_t middle = (low + high) / 2;
        Add(2 * at, low, middle, first, end, count);
        Add(2 * at + 1, middle, high, first, end, count);
        m_fewest[at] = m_added[at] + std::min(m_fewest[2 * at], m_fewest[2 * at + 1]);
    }

    int Fewest(std::size_t at, std::size_t low, std::size_t high, std::size_t first, std::size_t end) const
    {
        if (end <= low || high <= first) {
            return INT32_MAX;
        }
        if (first <= low && high <= end) {
            return m_fewest[at];
        }
        const std::size_t middle = (low + high) / 2;
        return m_added[at] + std::min(Fewest(2 * at, low, middle, first, end), Fewest(2 * at + 1, middle, high, first, end));
    }

    std::size_t m_size;
    std::vector<int> m_fewest;
    std::vector<int> m_added;
};

/// One pass from the leaves up. It adds the simpler nodes to the formula, and makes the last of them the root.
class Simplifier {
public:
    Simplifier(Formula& formula, Circuit& circuit)
        : m_formula(formula), m_circuit(circuit), m_literalOf(circuit.OfEachNode(formula))
    {}

    void Run()
    {
        for (Id node = 0; node < m_literalOf.size(); ++node) {
            m_simpler.push_back(Simpler(node));
        }
        m_formula.SetRoot(m_simpler.back());
    }

private:
    Id Simpler(Id node)
    {
        // A criterion's literal is constant exactly when the criterion is, and the nodes above see a constant.
        const Op op = m_formula.OpOf(node);
        Literal& literal = m_literalOf[node];
        if (op == Op::Not) {
            literal = Circuit::Not(m_literalOf[m_formula.OperandsOf(node).front()]);
        } else if (op == Op::And || op == Op::Or) {
            if (!m_circuit.CanHold(literal)) {
                literal = Circuit::kFalse;
            } else if (!m_circuit.CanHold(Circuit::Not(literal))) {
                literal = Circuit::kTrue;
            }
        }
        if (literal == Circuit::kTrue || literal == Circuit::kFalse) {
            return m_formula.AddConstant(literal == Circuit::kTrue);
        }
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

    Literal NeutralOf(Id node) const
    {
        return m_formula.OpOf(node) == Op::And ? Circuit::kTrue : Circuit::kFalse;
    }

    /// Without the operands that are neutral or written again; those that mean the same in other words are absorbed.
    std::vector<Id> DistinctOperands(Id node) const
    {
        HashSet<Literal> seen;
        seen.Insert(NeutralOf(node));
        std::vector<Id> distinct;
        for (const Id operand : m_formula.OperandsOf(node)) {
            if (seen.Insert(m_literalOf[operand])) {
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

    /// Whether each operand is a criterion or the negation of one.
    bool AreCriteria(const std::vector<Id>& operands) const
    {
        return std::all_of(operands.begin(), operands.end(), [&](Id operand) {
            return m_formula.OpOf(operand) == Op::Leaf ||
                   (m_formula.OpOf(operand) == Op::Not &&
                    m_formula.OpOf(m_formula.OperandsOf(operand).front()) == Op::Leaf);
        });
    }

    /// WithoutAbsorbed for criteria, of a node that is not constant. Criteria of different variables are independent,
    /// so an operand adds nothing exactly when the others of its variable decide wherever it does; that is counted on
    /// the variable's line, stretch by stretch.
    std::vector<Id> WithoutAbsorbedCriteria(Id node, std::vector<Id> operands) const
    {
        const bool isAnd = m_formula.OpOf(node) == Op::And;
        HashMap<Variable, std::vector<std::size_t>, Variable::Hash> positionsOf;
        for (std::size_t position = 0; position < operands.size(); ++position) {
            positionsOf[Variable(CriterionUnder(operands[position]))].push_back(position);
        }
        for (const auto& [variable, positions] : positionsOf) {
            if (positions.size() < 2) {
                continue;
            }
            std::vector<std::vector<Circuit::Place>> borders;
            std::vector<Circuit::Place> places;
            for (const std::size_t position : positions) {
                borders.push_back(Circuit::BordersOf(CriterionUnder(operands[position])));
                places.insert(places.end(), borders.back().begin(), borders.back().end());
            }
            std::sort(places.begin(), places.end());
            places.erase(std::unique(places.begin(), places.end()), places.end());
            // Stretch 0 starts the line, and stretch k + 1 starts at the k-th place.
            const auto stretchAt = [&](const Circuit::Place& place) {
                return place.empty() ? 0 : std::lower_bound(places.begin(), places.end(), place) - places.begin() + 1;
            };
            std::vector<std::vector<std::pair<std::size_t, std::size_t>>> decides(positions.size());
            Cover cover(places.size() + 1);
            for (std::size_t member = 0; member < positions.size(); ++member) {
                // The operand decides where its criterion holds, or where it does not when the two signs differ.
                const bool decidesWhereFalse = (m_formula.OpOf(operands[positions[member]]) == Op::Not) != isAnd;
                std::vector<std::size_t> starts = {0};
                for (const Circuit::Place& border : borders[member]) {
                    starts.push_back(static_cast<std::size_t>(stretchAt(border)));
                }
                starts.push_back(places.size() + 1);
                for (std::size_t run = decidesWhereFalse ? 0 : 1; run + 1 < starts.size(); run += 2) {
                    if (starts[run] < starts[run + 1]) {
                        decides[member].emplace_back(starts[run], starts[run + 1]);
                        cover.Add(starts[run], starts[run + 1], 1);
                    }
                }
            }
            for (std::size_t member = positions.size(); member-- > 0;) {
                const bool isCovered = std::all_of(decides[member].begin(), decides[member].end(), [&](auto run) {
                    return cover.Fewest(run.first, run.second) >= 2;
                });
                if (isCovered) {
                    for (const auto& [first, end] : decides[member]) {
                        cover.Add(first, end, -1);
                    }
                    operands[positions[member]] = Formula::kNone;
                }
            }
        }
        std::erase(operands, Formula::kNone);
        return operands;
    }

    const Criterion& CriterionUnder(Id operand) const
    {
        return m_formula.CriterionOf(m_formula.OpOf(operand) == Op::Not ? m_formula.OperandsOf(operand).front()
                                                                        : operand);
    }

    /// Drops, from the last to the first, each operand without which the node means the same. In an Or, that is an
    /// operand that holds only where another does; in an And, dually. Where a sample shows the operand alone deciding,
    /// the solver is not asked.
    std::vector<Id> WithoutAbsorbed(Id node, std::vector<Id> operands)
    {
        if (IsPlainList(operands)) {
            return operands;
        }
        if (AreCriteria(operands)) {
            return WithoutAbsorbedCriteria(node, std::move(operands));
        }
        const bool isAnd = m_formula.OpOf(node) == Op::And;
        std::vector<Literal> decisive;
        for (const Id operand : operands) {
            decisive.push_back(isAnd ? Circuit::Not(m_literalOf[operand]) : m_literalOf[operand]);
        }
        // Where some operand before the position decides, in each sample.
        std::vector<Circuit::Samples> before(operands.size() + 1);
        for (std::size_t position = 0; position < operands.size(); ++position) {
            before[position + 1] = Either(before[position], m_circuit.SamplesOf(decisive[position]));
        }
        Circuit::Samples after{};
        std::vector<Literal> keptAfter;
        std::vector<Literal> alone;
        for (std::size_t position = operands.size(); position-- > 0;) {
            const Circuit::Samples samples = m_circuit.SamplesOf(decisive[position]);
            bool isNeeded = false;
            for (std::size_t word = 0; word < Circuit::kWords && !isNeeded; ++word) {
                isNeeded = (samples[word] & ~before[position][word] & ~after[word]) != 0;
            }
            if (!isNeeded) {
                alone = {decisive[position]};
                for (std::size_t other = 0; other < position; ++other) {
                    alone.push_back(Circuit::Not(decisive[other]));
                }
                for (const Literal kept : keptAfter) {
                    alone.push_back(Circuit::Not(kept));
                }
                isNeeded = m_circuit.CanHold(alone);
            }
            if (isNeeded) {
                keptAfter.push_back(decisive[position]);
                after = Either(after, samples);
            } else {
                operands[position] = Formula::kNone;
            }
        }
        std::erase(operands, Formula::kNone);
        return operands;
    }

    static Circuit::Samples Either(const Circuit::Samples& left, const Circuit::Samples& right)
    {
        Circuit::Samples either;
        for (std::size_t word = 0; word < Circuit::kWords; ++word) {
            either[word] = left[word] | right[word];
        }
        return either;
    }

    Formula& m_formula;
    Circuit& m_circuit;
    std::vector<Literal> m_literalOf;
    std::vector<Id> m_simpler;
};

} // namespace

void Simplify(Formula& formula)
{
    // What a pass drops can merge two nodes, whose operands the next pass sees side by side.
    Circuit circuit;
    for (std::size_t weight = SIZE_MAX; formula.Weight() < weight;) {
        weight = formula.Weight();
        Simplifier(formula, circuit).Run();
    }
}

} // namespace platform
