// The simplifier: passes from the leaves up, until one makes the formula no lighter, that fold what the solver finds
// constant, drop an operand written twice and one that the others absorb, and so keep the meaning. The witness index
// and the samples answer most of its questions before the solver is asked.
#include "core/src/deciding/Circuit.h"
#include "core/src/expressions/Transformations.h"
#include "core/src/simplify/Witnesses.h"

#include <algorithm>

namespace platform {
namespace {

using Id = Formula::Id;
using Op = Formula::Op;
using Literal = Circuit::Literal;

/// How many of some sets of stretches of a line hold on each stretch, and the fewest on a run of them.
class StretchCounts {
public:
    explicit StretchCounts(std::size_t size) : m_size(size), m_fewest(4 * size), m_added(4 * size) {}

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

/// What simplify may spend on one form, so that it ends on any: the solver's work, which the circuit counts, each
/// question at least as much as one conflict, since simplify asks many that each may propagate through the whole
/// formula; and steps, which count the nodes and operands that it examines, the words of sets that the witness index
/// reads, and for each question to the solver the gates that it may pass through. Neither is time, so the answer does
/// not depend on the machine. The figures leave room twice over for the forms of a feature model of a car's size. Where
/// the budget is spent, or the solver leaves one question undecided, what is not yet examined is kept as it stands:
/// that is always sound, since a form that keeps an operand or a node still means the same.
class Budget {
public:
    static constexpr std::int64_t kMostWork = 20'000;
    static constexpr std::int64_t kMostSteps = 2'000'000'000;

    explicit Budget(Circuit& circuit) : m_circuit(circuit) { circuit.LimitWork(kMostWork, true); }

    bool IsSpent() const { return m_stepsLeft <= 0 || m_circuit.IsWorkSpent(); }
    void Spend(std::size_t steps) { m_stepsLeft -= static_cast<std::int64_t>(steps); }

    /// Whether some literals can all hold; true where the budget is spent or the solver cannot tell. A question costs
    /// steps by the gates that its answer may pass through, since the solver may propagate through each of them
    /// without a conflict, about as long as the index takes to read so many words of sets.
    template <class Ask>
    bool MayHold(Ask ask, std::size_t gates)
    {
        constexpr std::size_t kStepsPerGate = 64;
        if (IsSpent()) {
            return true;
        }
        Spend(1 + kStepsPerGate * gates);
        try {
            return ask();
        } catch (const Circuit::Undecided&) {
            return true;
        }
    }

private:
    Circuit& m_circuit;
    std::int64_t m_stepsLeft = kMostSteps;
};

/// Asks the solver, of operands taken from the last to the first, whether one decides where none of those before it
/// and none of those kept after it does. Each question has three assumptions: free variables stand for "none of the
/// first k decides", one for each k, and for "none of those kept decides", so that the solver is told each operand
/// once and keeps what it learns from one question to the next.
class AloneQuestions {
public:
    AloneQuestions(Circuit& circuit, const std::vector<Literal>& decisive) : m_circuit(circuit), m_decisive(decisive) {}

    bool CanDecideAlone(std::size_t position, const std::vector<Literal>& kept)
    {
        if (m_noneBefore.empty()) {
            m_noneBefore.push_back(Circuit::kTrue);
            for (std::size_t count = 1; count <= position; ++count) {
                m_noneBefore.push_back(m_circuit.Free());
                const std::array implied = {Circuit::Not(m_decisive[count - 1]), m_noneBefore[count - 1]};
                m_circuit.Require(m_noneBefore[count], {&implied[0], 1});
                m_circuit.Require(m_noneBefore[count], {&implied[1], 1});
            }
            m_noneKept = m_circuit.Free();
            for (const Literal literal : kept) {
                Keep(literal);
            }
        }
        return m_circuit.CanHold(std::array{m_noneBefore[position], m_noneKept, m_decisive[position]});
    }

    void Keep(Literal decisive)
    {
        if (m_noneKept != Circuit::kTrue) {
            const Literal excluded = Circuit::Not(decisive);
            m_circuit.Require(m_noneKept, {&excluded, 1});
        }
    }

private:
    Circuit& m_circuit;
    const std::vector<Literal>& m_decisive;
    std::vector<Literal> m_noneBefore;
    Literal m_noneKept = Circuit::kTrue;
};

/// One pass from the leaves up. It adds the simpler nodes to the formula, and makes the last of them the root.
class Simplifier {
public:
    /// `settled` holds, by their literals, the Ands and Ors that are not constant and need each of their operands; the
    /// pass adds those that it makes.
    Simplifier(Formula& formula, Circuit& circuit, HashSet<Literal>& settled, Budget& budget)
        : m_formula(formula), m_circuit(circuit), m_settled(settled), m_budget(budget),
          m_literalOf(circuit.OfEachNode(formula))
    {}

    void Run()
    {
        for (Id node = 0; node < m_literalOf.size(); ++node) {
            m_isSettling = false;
            m_simpler.push_back(Simpler(node));
            // The next pass sees the nodes that this one adds, with these literals.
            for (auto added = static_cast<Id>(m_literalOf.size() + m_literalOfAdded.size()); added < m_formula.Size();
                 ++added) {
                m_literalOfAdded.push_back(LiteralOfAdded(added));
            }
            if (m_isSettling) {
                m_settled.Insert(LiteralOf(m_simpler.back()));
            }
        }
        m_formula.SetRoot(m_simpler.back());
    }

private:
    /// Of a node that the pass left, which is a leaf, or of one that it added.
    Literal LiteralOf(Id node) const
    {
        return node < m_literalOf.size() ? m_literalOf[node] : m_literalOfAdded[node - m_literalOf.size()];
    }

    Literal LiteralOfAdded(Id node)
    {
        std::vector<Literal> operands;
        for (const Id operand : m_formula.OperandsOf(node)) {
            operands.push_back(LiteralOf(operand));
        }
        switch (m_formula.OpOf(node)) {
        case Op::Not:
            return Circuit::Not(operands.front());
        case Op::And:
            return m_circuit.And(operands);
        case Op::Or:
            return m_circuit.Or(operands);
        default:
            return m_formula.OpOf(node) == Op::True ? Circuit::kTrue : Circuit::kFalse;
        }
    }

    Id Simpler(Id node)
    {
        // A criterion's literal is constant exactly when the criterion is, and the nodes above see a constant.
        const Op op = m_formula.OpOf(node);
        m_budget.Spend(1 + m_formula.OperandsOf(node).size());
        Literal& literal = m_literalOf[node];
        std::vector<Id> distinct;
        std::optional<Witnesses> witnesses;
        if (op == Op::Not) {
            literal = Circuit::Not(m_literalOf[m_formula.OperandsOf(node).front()]);
        } else if ((op == Op::And || op == Op::Or) && AreCriteria(m_formula.OperandsOf(node))) {
            // A term or a clause is constant only where its criteria cannot all hold, or all fail, on some line; a
            // sample in which they do shows that they can.
            const bool isAnd = op == Op::And;
            if (!IsAny(m_circuit.SamplesOf(isAnd ? literal : Circuit::Not(literal))) && !CanAllHold(node, !isAnd)) {
                literal = isAnd ? Circuit::kFalse : Circuit::kTrue;
            }
        } else if ((op == Op::And || op == Op::Or) && !m_settled.Contains(literal) && !m_budget.IsSpent()) {
            if (!IsAny(m_circuit.SamplesOf(literal)) &&
                !m_budget.MayHold([&] { return m_circuit.CanHold(literal); }, m_literalOf.size())) {
                literal = Circuit::kFalse;
            } else if (!IsAny(m_circuit.SamplesOf(Circuit::Not(literal)))) {
                // An Or of terms that fails where its index finds no term holding is no tautology.
                if (op == Op::Or) {
                    distinct = DistinctOperands(node);
                    witnesses = WitnessesOf(distinct);
                }
                const bool fails = witnesses && witnesses->FailsSomewhere();
                if (witnesses) {
                    m_budget.Spend(static_cast<std::size_t>(witnesses->TakeWork()));
                }
                if (!fails &&
                    !m_budget.MayHold([&] { return m_circuit.CanHold(Circuit::Not(literal)); }, m_literalOf.size())) {
                    literal = Circuit::kTrue;
                }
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
        if (!witnesses) {
            distinct = DistinctOperands(node);
        }
        std::vector<Id> operands =
            m_settled.Contains(literal) ? std::move(distinct) : WithoutAbsorbed(node, std::move(distinct), witnesses);
        for (Id& operand : operands) {
            operand = m_simpler[operand];
        }
        // A node that the budget left partly examined may still hold operands that add nothing.
        m_isSettling = operands.size() > 1 && !m_budget.IsSpent();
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

    /// Whether the criteria of a term or clause, each true or negated, or negated once more, can all hold. Criteria of
    /// different lines are independent: those alone on their line are asked alone, once each.
    bool CanAllHold(Id node, bool isNegated)
    {
        const Formula::Ids operands = m_formula.OperandsOf(node);
        m_linesMet.clear();
        for (const Id operand : operands) {
            m_linesMet.emplace_back(m_circuit.LineOf(CriterionUnder(operand)), operand);
        }
        std::sort(m_linesMet.begin(), m_linesMet.end());
        std::vector<std::pair<const Criterion*, bool>> criteria;
        for (auto first = m_linesMet.begin(); first != m_linesMet.end();) {
            const auto end = std::find_if(first, m_linesMet.end(), [&](auto met) { return met.first != first->first; });
            if (end - first == 1) {
                const Literal literal =
                    isNegated ? Circuit::Not(m_literalOf[first->second]) : m_literalOf[first->second];
                const bool* known = m_canHoldAlone.Find(literal);
                const bool canHold =
                    known != nullptr ? *known : Circuit::CanAllHold(CriteriaOf(first->second, isNegated));
                m_canHoldAlone.Insert(literal, canHold);
                if (!canHold) {
                    return false;
                }
            } else {
                criteria.clear();
                for (auto member = first; member != end; ++member) {
                    const std::vector<std::pair<const Criterion*, bool>> of = CriteriaOf(member->second, isNegated);
                    criteria.insert(criteria.end(), of.begin(), of.end());
                }
                if (!Circuit::FirstValue(criteria)) {
                    return false;
                }
            }
            first = end;
        }
        return true;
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
            StretchCounts counts(places.size() + 1);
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
                        counts.Add(starts[run], starts[run + 1], 1);
                    }
                }
            }
            for (std::size_t member = positions.size(); member-- > 0;) {
                const bool isCovered = std::all_of(decides[member].begin(), decides[member].end(),
                                                   [&](auto run) { return counts.Fewest(run.first, run.second) >= 2; });
                if (isCovered) {
                    for (const auto& [first, end] : decides[member]) {
                        counts.Add(first, end, -1);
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
    std::vector<Id> WithoutAbsorbed(Id node, std::vector<Id> operands, std::optional<Witnesses>& witnesses)
    {
        if (IsPlainList(operands) || m_budget.IsSpent()) {
            return operands;
        }
        m_budget.Spend(operands.size());
        if (AreCriteria(operands)) {
            return WithoutAbsorbedCriteria(node, std::move(operands));
        }
        const bool isAnd = m_formula.OpOf(node) == Op::And;
        std::vector<Literal> decisive;
        decisive.reserve(operands.size());
        for (const Id operand : operands) {
            decisive.push_back(isAnd ? Circuit::Not(m_literalOf[operand]) : m_literalOf[operand]);
        }
        const std::vector<Circuit::Samples> before = SamplesBefore(decisive);
        // Made, unless it was, when the samples first leave an operand undecided.
        bool mayWitness = !isAnd && !witnesses;
        const std::vector<Id> all = mayWitness ? operands : std::vector<Id>();
        Circuit::Samples after{};
        std::vector<Literal> keptAfter;
        AloneQuestions questions(m_circuit, decisive);
        for (std::size_t position = operands.size(); position-- > 0;) {
            const Circuit::Samples samples = m_circuit.SamplesOf(decisive[position]);
            bool isNeeded = false;
            for (std::size_t word = 0; word < Circuit::kWords && !isNeeded; ++word) {
                isNeeded = (samples[word] & ~before[position][word] & ~after[word]) != 0;
            }
            // Past the budget, the operands that are left stay as they stand.
            m_budget.Spend(1);
            isNeeded = isNeeded || m_budget.IsSpent();
            bool isAbsorbed = false;
            if (!isNeeded && mayWitness) {
                witnesses = WitnessesOf(all, operands);
                mayWitness = false;
            }
            if (!isNeeded && witnesses) {
                // The first configurations are cheap, and show most terms that are needed.
                isNeeded = witnesses->IsAloneSomewhere(position, 0);
                isAbsorbed = !isNeeded && witnesses->IsAbsorbed(position);
                isNeeded = isNeeded || (!isAbsorbed && witnesses->IsAloneSomewhere(position));
                m_budget.Spend(static_cast<std::size_t>(witnesses->TakeWork()));
            }
            if (!isNeeded && !isAbsorbed) {
                isNeeded =
                    m_budget.MayHold([&] { return questions.CanDecideAlone(position, keptAfter); }, operands.size());
            }
            if (isNeeded) {
                keptAfter.push_back(decisive[position]);
                questions.Keep(decisive[position]);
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

    /// Of each position, where some of the literals before it holds, in each sample.
    std::vector<Circuit::Samples> SamplesBefore(const std::vector<Literal>& literals) const
    {
        std::vector<Circuit::Samples> before(literals.size() + 1);
        for (std::size_t position = 0; position < literals.size(); ++position) {
            before[position + 1] = Either(before[position], m_circuit.SamplesOf(literals[position]));
        }
        return before;
    }

    /// For an Or of terms, of which those now none are dropped.
    std::optional<Witnesses> WitnessesOf(const std::vector<Id>& operands, const std::vector<Id>& now)
    {
        std::optional<Witnesses> witnesses = WitnessesOf(operands);
        for (std::size_t dropped = 0; witnesses && dropped < now.size(); ++dropped) {
            if (now[dropped] == Formula::kNone) {
                witnesses->Drop(dropped);
            }
        }
        return witnesses;
    }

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
        return Witnesses::Of(m_circuit, terms);
    }

    static bool IsAny(const Circuit::Samples& samples)
    {
        return std::any_of(samples.begin(), samples.end(), [](std::uint64_t word) { return word != 0; });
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
    HashSet<Literal>& m_settled;
    Budget& m_budget;
    /// Whether the node that is under way is settled.
    bool m_isSettling = false;
    std::vector<Literal> m_literalOf;
    std::vector<Literal> m_literalOfAdded;
    std::vector<Id> m_simpler;
    /// Of CanAllHold.
    std::vector<std::pair<std::uint32_t, Id>> m_linesMet;
    HashMap<Literal, bool> m_canHoldAlone;
};

} // namespace

void Simplify(Formula& formula)
{
    // A form heavier than a call may build is kept as it stands, as what the budget leaves unexamined is.
    if (formula.Weight() > Circuit::kMostWeight) {
        return;
    }
    // What a pass drops can merge two nodes, whose operands the next pass sees side by side.
    Circuit circuit;
    Budget budget(circuit);
    HashSet<Circuit::Literal> settled;
    for (std::size_t weight = SIZE_MAX; formula.Weight() < weight && !budget.IsSpent();) {
        weight = formula.Weight();
        Simplifier(formula, circuit, settled, budget).Run();
    }
}

} // namespace platform
