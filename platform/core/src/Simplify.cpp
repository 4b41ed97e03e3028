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
        return m_added[at] +
               std::min(Fewest(2 * at, low, middle, first, end), Fewest(2 * at + 1, middle, high, first, end));
    }

    std::size_t m_size;
    std::vector<int> m_fewest;
    std::vector<int> m_added;
};

/// Looks, without the solver, for a configuration in which one term of an Or of terms holds and no other that is still
/// there does. The term's criteria hold, and every other line is at its start or past its end; then, a few times over,
/// a criterion of another term that holds is made false on a line that the term leaves free.
class Witnesses {
public:
    using Criteria = std::vector<std::pair<const Criterion*, bool>>;

    Witnesses(Circuit& circuit, const std::vector<Criteria>& terms) : m_circuit(circuit), m_isThere(terms.size(), true)
    {
        for (std::uint32_t term = 0; term < terms.size(); ++term) {
            m_terms.push_back({terms[term], {}});
            for (const auto& [criterion, isNegated] : terms[term]) {
                const std::uint32_t line = circuit.LineOf(*criterion);
                m_terms.back().literals.push_back({line, Circuit::BordersOf(*criterion), isNegated});
                m_termsOn[line].push_back(term);
            }
            for (const bool isPastAll : {false, true}) {
                if (Holds(term, {.values = {}, .isPastAll = isPastAll})) {
                    m_holdingAtEnds[isPastAll ? 1 : 0].push_back(term);
                }
            }
        }
    }

    void Drop(std::size_t term) { m_isThere[term] = false; }

    bool IsAloneSomewhere(std::size_t term)
    {
        constexpr int kMoves = 64;
        const Criteria& criteria = m_terms[term].criteria;
        HashSet<std::uint32_t> fixed;
        for (const Literal& literal : m_terms[term].literals) {
            fixed.Insert(literal.line);
        }
        for (const bool isPastAll : {false, true}) {
            std::optional<Circuit::Configuration> where = m_circuit.Where(criteria, isPastAll);
            std::vector<std::uint32_t> changed;
            for (const auto& entry : fixed) {
                changed.push_back(entry.key);
            }
            for (int move = 0; where && move <= kMoves; ++move) {
                const std::optional<std::uint32_t> holding = HoldingOther(term, *where, changed);
                if (!holding) {
                    return true;
                }
                const Literal* free = nullptr;
                for (const Literal& literal : m_terms[*holding].literals) {
                    if (!fixed.Contains(literal.line)) {
                        free = &literal;
                        break;
                    }
                }
                if (free == nullptr) {
                    break;
                }
                const std::size_t at = static_cast<std::size_t>(free - m_terms[*holding].literals.data());
                const std::pair denied = {m_terms[*holding].criteria[at].first, !free->isNegated};
                std::optional<Circuit::Place> value = Circuit::FirstValue({&denied, 1});
                if (!value) {
                    break;
                }
                where->values[free->line] = std::move(*value);
                changed.push_back(free->line);
            }
        }
        return false;
    }

private:
    struct Literal {
        std::uint32_t line;
        std::vector<Circuit::Place> borders;
        bool isNegated;
    };

    struct Term {
        Criteria criteria;
        std::vector<Literal> literals;
    };

    /// Another term that is there and holds. Only those that hold at the ends of the lines, or have a criterion on a
    /// line that is not there, can.
    std::optional<std::uint32_t> HoldingOther(std::size_t term, const Circuit::Configuration& where,
                                              const std::vector<std::uint32_t>& changed) const
    {
        const auto holds = [&](std::uint32_t other) {
            return other != term && m_isThere[other] && Holds(other, where);
        };
        for (const std::uint32_t other : m_holdingAtEnds[where.isPastAll ? 1 : 0]) {
            if (holds(other)) {
                return other;
            }
        }
        for (const std::uint32_t line : changed) {
            if (const std::vector<std::uint32_t>* on = m_termsOn.Find(line)) {
                for (const std::uint32_t other : *on) {
                    if (holds(other)) {
                        return other;
                    }
                }
            }
        }
        return std::nullopt;
    }

    bool Holds(std::uint32_t term, const Circuit::Configuration& where) const
    {
        return std::all_of(m_terms[term].literals.begin(), m_terms[term].literals.end(), [&](const Literal& literal) {
            const Circuit::Place* value = where.values.Find(literal.line);
            const auto& borders = literal.borders;
            const std::size_t passed =
                value != nullptr  ? static_cast<std::size_t>(std::upper_bound(borders.begin(), borders.end(), *value) -
                                                            borders.begin())
                : where.isPastAll ? borders.size()
                                  : static_cast<std::size_t>(!borders.empty() && borders.front().empty());
            return (passed % 2 != 0) != literal.isNegated;
        });
    }

    Circuit& m_circuit;
    std::vector<Term> m_terms;
    std::vector<bool> m_isThere;
    HashMap<std::uint32_t, std::vector<std::uint32_t>> m_termsOn;
    std::array<std::vector<std::uint32_t>, 2> m_holdingAtEnds;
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
        } else if ((op == Op::And || op == Op::Or) && AreCriteria(m_formula.OperandsOf(node))) {
            // A term or a clause is constant only where its criteria cannot all hold, or all fail, on some line.
            const bool isAnd = op == Op::And;
            if (!Circuit::CanAllHold(CriteriaOf(node, !isAnd))) {
                literal = isAnd ? Circuit::kFalse : Circuit::kTrue;
            }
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

    Literal NeutralOf(Id node) const { return m_formula.OpOf(node) == Op::And ? Circuit::kTrue : Circuit::kFalse; }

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

    /// The criteria of a term or clause, each true or negated, or negated once more.
    std::vector<std::pair<const Criterion*, bool>> CriteriaOf(Id node, bool isNegated) const
    {
        std::vector<std::pair<const Criterion*, bool>> criteria;
        const auto add = [&](Id operand) {
            criteria.emplace_back(&CriterionUnder(operand), (m_formula.OpOf(operand) == Op::Not) != isNegated);
        };
        if (m_formula.OpOf(node) == Op::And || m_formula.OpOf(node) == Op::Or) {
            std::for_each(m_formula.OperandsOf(node).begin(), m_formula.OperandsOf(node).end(), add);
        } else {
            add(node);
        }
        return criteria;
    }

    /// Whether the node is a criterion, its negation, or an And of those.
    bool IsTerm(Id node) const
    {
        return AreCriteria(Formula::Ids(&node, 1)) ||
               (m_formula.OpOf(node) == Op::And && AreCriteria(m_formula.OperandsOf(node)));
    }

    /// Whether each operand is a criterion or the negation of one.
    bool AreCriteria(Formula::Ids operands) const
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
                const bool isCovered = std::all_of(decides[member].begin(), decides[member].end(),
                                                   [&](auto run) { return cover.Fewest(run.first, run.second) >= 2; });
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
        decisive.reserve(operands.size());
        for (const Id operand : operands) {
            decisive.push_back(isAnd ? Circuit::Not(m_literalOf[operand]) : m_literalOf[operand]);
        }
        // Where some operand before the position decides, in each sample.
        std::vector<Circuit::Samples> before(operands.size() + 1);
        for (std::size_t position = 0; position < operands.size(); ++position) {
            before[position + 1] = Either(before[position], m_circuit.SamplesOf(decisive[position]));
        }
        std::optional<Witnesses> witnesses = isAnd ? std::nullopt : WitnessesOf(operands);
        Circuit::Samples after{};
        std::vector<Literal> keptAfter;
        std::vector<Literal> alone;
        for (std::size_t position = operands.size(); position-- > 0;) {
            const Circuit::Samples samples = m_circuit.SamplesOf(decisive[position]);
            bool isNeeded = false;
            for (std::size_t word = 0; word < Circuit::kWords && !isNeeded; ++word) {
                isNeeded = (samples[word] & ~before[position][word] & ~after[word]) != 0;
            }
            if (!isNeeded && witnesses) {
                isNeeded = witnesses->IsAloneSomewhere(position);
            }
            if (!isNeeded) {
                alone.assign(decisive.begin(), decisive.begin() + static_cast<std::ptrdiff_t>(position));
                alone.insert(alone.end(), keptAfter.begin(), keptAfter.end());
                for (Literal& other : alone) {
                    other = Circuit::Not(other);
                }
                alone.push_back(decisive[position]);
                isNeeded = m_circuit.CanHold(alone);
            }
            if (isNeeded) {
                keptAfter.push_back(decisive[position]);
                after = Either(after, samples);
            } else {
                operands[position] = Formula::kNone;
                if (witnesses) {
                    witnesses->Drop(position);
                }
            }
        }
        std::erase(operands, Formula::kNone);
        return operands;
    }

    /// For an Or of terms.
    std::optional<Witnesses> WitnessesOf(const std::vector<Id>& operands)
    {
        if (!std::all_of(operands.begin(), operands.end(), [&](Id operand) { return IsTerm(operand); })) {
            return std::nullopt;
        }
        std::vector<Witnesses::Criteria> terms;
        terms.reserve(operands.size());
        for (const Id operand : operands) {
            terms.push_back(CriteriaOf(operand, false));
        }
        return std::optional<Witnesses>(std::in_place, m_circuit, terms);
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
