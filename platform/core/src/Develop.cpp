#include "core/src/Circuit.h"
#include "core/src/Hashing.h"
#include "core/src/Transformations.h"

#include <algorithm>

// What the solver finds constant develops to that constant. A formula written as a normal form keeps its terms. Any
// other normal form is searched for from the root down, as a tree of choices: the operands of an And must all hold, one
// of those of an Or must. A branch ends where what it holds means false, or already contains a term that was found, and
// the terms found keep none that contains another, nor a criterion that others of its line imply. So the work follows
// the terms that the result may keep, and a node reached along several ways is worked out once, by a search of its own.
// Where the search would pass its bound or its size, the solver finds the terms one by one instead. Develop refuses
// only where the terms that the solver finds pass the size, or where a bound shows that every normal form would.

namespace platform {
namespace {

using Id = Formula::Id;
using Op = Formula::Op;

/// A node with a sign: twice its number, and one more when it is negated. In a term, the node is the first leaf with
/// its criterion.
using Literal = std::uint32_t;
/// Literals in ascending order, that all hold.
using Term = std::vector<Literal>;
using Terms = std::vector<Term>;

constexpr Literal Signed(Id node, bool isNegated)
{
    return 2 * node + (isNegated ? 1 : 0);
}

constexpr Id NodeOf(Literal literal)
{
    return literal / 2;
}

constexpr bool IsNegated(Literal literal)
{
    return literal % 2 != 0;
}

constexpr Literal Opposite(Literal literal)
{
    return literal ^ 1U;
}

/// The largest normal form that is given, in terms and in literals all told. The README names them.
constexpr std::size_t kMaxTerms = 10'000;
constexpr std::size_t kMaxLiterals = 1'000'000;
/// The work that the search may spend, in steps of a few instructions; each term that it finds gives it more. A normal
/// form can be small and still take the search time exponential in the formula to find; past this bound, the solver
/// takes over.
constexpr std::int64_t kBaseSteps = std::int64_t{1} << 19;
constexpr std::int64_t kStepsPerWeight = 64;
constexpr std::int64_t kStepsPerTerm = std::int64_t{1} << 7;
constexpr std::int64_t kStepsPerCriterionOnLine = 64;
constexpr std::size_t kMostReducedOnALine = 64;

/// Once the solver has found this many terms, a bound on the size of every normal form may refuse before it finds the
/// rest.
constexpr std::size_t kTermsBeforeBound = 2048;

constexpr std::uint32_t kNoTerm = UINT32_MAX;

/// What a search knows of a literal.
enum class Mark : std::uint8_t { Free, Holds, Barred };

/// Terms of ascending numbers, none of which lies within another that came before it. A term is stored as a path in
/// a tree whose edges are numbers, ascending from the root, so that a search for a term within another follows only
/// the paths that can match.
class Antichain {
public:
    explicit Antichain(std::int64_t& steps) : m_steps(steps), m_nodes(1) {}

    /// Whether a term that is held lies within the given one.
    bool HasWithin(const Term& term) const
    {
        std::vector<std::pair<std::uint32_t, std::size_t>> pending = {{0, 0}};
        while (!pending.empty()) {
            const auto [node, position] = pending.back();
            pending.pop_back();
            const Node& at = m_nodes[node];
            if (at.term != kNoTerm) {
                return true;
            }
            const std::size_t left = term.size() - position;
            m_steps -= static_cast<std::int64_t>(std::min(at.children.size(), left)) + 1;
            if (at.children.size() <= left) {
                for (const auto& [literal, child] : at.children) {
                    const auto found =
                        std::lower_bound(term.begin() + static_cast<std::ptrdiff_t>(position), term.end(), literal);
                    if (found != term.end() && *found == literal) {
                        pending.emplace_back(child, found - term.begin() + 1);
                    }
                }
            } else {
                for (std::size_t next = position; next < term.size(); ++next) {
                    const auto& children = at.children;
                    const auto place = std::lower_bound(children.begin(), children.end(), std::pair(term[next], 0U));
                    if (place != children.end() && place->first == term[next]) {
                        pending.emplace_back(place->second, next + 1);
                    }
                }
            }
        }
        return false;
    }

    /// Adds the term unless one within it is held.
    void Add(Term term)
    {
        if (!HasWithin(term)) {
            AddNew(std::move(term));
        }
    }

    /// Adds a term that is known to hold none of those held.
    void AddNew(Term term)
    {
        m_terms.push_back(std::move(term));
        m_isKept.push_back(true);
        Insert(static_cast<std::uint32_t>(m_terms.size() - 1));
    }

    std::size_t Size() const { return m_size; }
    std::size_t LiteralCount() const { return m_literals; }

    /// Drops the terms that contain another; those that are left keep their order.
    void Compact()
    {
        std::vector<std::uint32_t> bySize;
        for (std::uint32_t term = 0; term < m_terms.size(); ++term) {
            if (m_isKept[term]) {
                bySize.push_back(term);
            }
        }
        std::stable_sort(bySize.begin(), bySize.end(),
                         [&](auto a, auto b) { return m_terms[a].size() < m_terms[b].size(); });
        m_nodes.assign(1, Node());
        m_size = 0;
        m_literals = 0;
        for (const std::uint32_t term : bySize) {
            m_isKept[term] = !HasWithin(m_terms[term]);
            if (m_isKept[term]) {
                Insert(term);
            }
        }
    }

    /// The terms that are kept, in the order in which they came.
    Terms Take()
    {
        Terms kept;
        for (std::size_t term = 0; term < m_terms.size(); ++term) {
            if (m_isKept[term]) {
                kept.push_back(std::move(m_terms[term]));
            }
        }
        return kept;
    }

private:
    struct Node {
        std::vector<std::pair<Literal, std::uint32_t>> children; ///< ascending
        std::uint32_t term = kNoTerm;                            ///< the term that ends here
    };

    void Insert(std::uint32_t term)
    {
        std::uint32_t node = 0;
        const Term& literals = m_terms[term];
        for (const Literal literal : literals) {
            auto& children = m_nodes[node].children;
            const auto place = std::lower_bound(children.begin(), children.end(), std::pair(literal, 0U));
            if (place != children.end() && place->first == literal) {
                node = place->second;
            } else {
                const auto fresh = static_cast<std::uint32_t>(m_nodes.size());
                children.insert(place, {literal, fresh});
                m_nodes.emplace_back();
                node = fresh;
            }
        }
        m_steps -= static_cast<std::int64_t>(literals.size()) + 1;
        m_nodes[node].term = term;
        m_literals += literals.size();
        ++m_size;
    }

    std::int64_t& m_steps;
    std::vector<Node> m_nodes;
    Terms m_terms;
    std::vector<bool> m_isKept;
    std::size_t m_size = 0;
    std::size_t m_literals = 0;
};

/// A number of terms that every normal form of a formula has at least, so that develop can refuse early.
///
/// Where the operands of an And fall into parts that have no line in common, the configurations for which each part
/// needs terms of its own combine, and the bounds of the parts multiply; those of an Or add up, so long as no part
/// always holds. A part of several operands that share lines can hold, and has a term, where it holds in a
/// configuration that is known. Fixing the lines that are not free to their values in such a configuration leaves a
/// formula that needs no more terms than the whole, and whose parts are more often apart.
class LeastTerms {
public:
    /// The most lines that are kept below a node.
    static constexpr std::size_t kMostLines = 512;

    /// Of each leaf, its line and whether its criterion is constant.
    LeastTerms(const Formula& formula, const std::vector<std::uint32_t>& lineOf,
               const std::vector<std::optional<bool>>& constantOf)
        : m_formula(formula), m_lineOf(lineOf), m_constantOf(constantOf), m_least(2 * std::size_t{formula.Size()}),
          m_constant(formula.Size()), m_lines(formula.Size()), m_isWide(formula.Size()), m_users(formula.Size()),
          m_isPending(formula.Size())
    {
        for (Id node = 0; node < formula.Size(); ++node) {
            if (formula.OpOf(node) == Op::Leaf) {
                m_claims.resize(std::max<std::size_t>(m_claims.size(), lineOf[node] + 1), kNoTerm);
                m_leavesOn.resize(m_claims.size());
                m_leavesOn[lineOf[node]].push_back(node);
            }
            for (const Id operand : formula.OperandsOf(node)) {
                m_users[operand].push_back(node);
            }
        }
    }

    std::size_t LineCount() const { return m_claims.size(); }

    /// With every line free; or, given the value of each node in a configuration, with only the lines that are free.
    double Of(const std::vector<bool>* holds = nullptr, const std::vector<bool>* isFree = nullptr)
    {
        for (Id node = 0; node < m_formula.Size(); ++node) {
            Evaluate(node, holds, isFree);
        }
        return m_least[Signed(m_formula.Root(), false)];
    }

    /// The same, after the lines changed whether they are free: only what lies above their leaves is worked out again.
    double Update(std::span<const std::uint32_t> lines, const std::vector<bool>& holds, const std::vector<bool>& isFree)
    {
        std::vector<Id> pending;
        for (const std::uint32_t line : lines) {
            for (const Id leaf : m_leavesOn[line]) {
                Mark(leaf, pending);
            }
        }
        for (std::size_t next = 0; next < pending.size(); ++next) {
            for (const Id user : m_users[pending[next]]) {
                Mark(user, pending);
            }
        }
        std::sort(pending.begin(), pending.end());
        for (const Id node : pending) {
            m_isPending[node] = false;
            Evaluate(node, &holds, &isFree);
        }
        return m_least[Signed(m_formula.Root(), false)];
    }

private:
    void Mark(Id node, std::vector<Id>& pending)
    {
        if (!m_isPending[node]) {
            m_isPending[node] = true;
            pending.push_back(node);
        }
    }

    void SetConstant(Id node, bool value)
    {
        m_constant[node] = value;
        m_lines[node].clear();
        m_isWide[node] = false;
        m_least[Signed(node, false)] = value ? 1 : 0;
        m_least[Signed(node, true)] = value ? 0 : 1;
    }

    void Evaluate(Id node, const std::vector<bool>* holds, const std::vector<bool>* isFree)
    {
        const Op op = m_formula.OpOf(node);
        const Formula::Ids operands = m_formula.OperandsOf(node);
        m_constant[node] = std::nullopt;
        if (op == Op::True || op == Op::False) {
            SetConstant(node, op == Op::True);
        } else if (op == Op::Leaf) {
            if (m_constantOf[node]) {
                SetConstant(node, *m_constantOf[node]);
            } else if (isFree != nullptr && !(*isFree)[m_lineOf[node]]) {
                SetConstant(node, (*holds)[node]);
            } else {
                m_lines[node] = {m_lineOf[node]};
                m_isWide[node] = false;
                m_least[Signed(node, false)] = m_least[Signed(node, true)] = 1;
            }
        } else if (op == Op::Not) {
            const Id operand = operands.front();
            if (m_constant[operand]) {
                SetConstant(node, !*m_constant[operand]);
            } else {
                m_lines[node] = m_lines[operand];
                m_isWide[node] = m_isWide[operand];
                m_least[Signed(node, false)] = m_least[Signed(operand, true)];
                m_least[Signed(node, true)] = m_least[Signed(operand, false)];
            }
        } else {
            EvaluateJunction(node, op == Op::And, holds);
        }
    }

    void EvaluateJunction(Id node, bool isAnd, const std::vector<bool>* holds)
    {
        // A constant operand that does not decide the node adds nothing to it.
        std::vector<Id> open;
        for (const Id operand : m_formula.OperandsOf(node)) {
            if (!m_constant[operand]) {
                open.push_back(operand);
            } else if (*m_constant[operand] != isAnd) {
                SetConstant(node, !isAnd);
                return;
            }
        }
        if (open.empty()) {
            SetConstant(node, isAnd);
            return;
        }
        const std::vector<std::vector<Id>> parts = PartsOf(open);
        std::vector<std::uint32_t>& lines = m_lines[node];
        lines.clear();
        m_isWide[node] = false;
        for (const Id operand : m_users[node].empty() ? std::vector<Id>() : open) {
            m_isWide[node] = m_isWide[node] || m_isWide[operand];
            lines.insert(lines.end(), m_lines[operand].begin(), m_lines[operand].end());
        }
        std::sort(lines.begin(), lines.end());
        lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
        if (m_isWide[node] || lines.size() > kMostLines) {
            m_isWide[node] = true;
            lines.clear();
        }
        for (const bool isNegated : {false, true}) {
            m_least[Signed(node, isNegated)] =
                isAnd != isNegated ? AllOf(node, parts, isNegated, holds) : AnyOf(node, parts, isNegated, holds);
        }
    }

    /// Whether the node holds, in the sign, in the configuration that is known.
    static bool HoldsIn(const std::vector<bool>* holds, Id node, bool isNegated)
    {
        return holds != nullptr && (*holds)[node] != isNegated;
    }

    /// The bound of a node whose parts must all hold, in the sign.
    double AllOf(Id node, const std::vector<std::vector<Id>>& parts, bool isNegated, const std::vector<bool>* holds)
    {
        double bound = 1;
        for (const std::vector<Id>& part : parts) {
            bound *=
                part.size() == 1 ? m_least[Signed(part.front(), isNegated)] : (HoldsIn(holds, node, isNegated) ? 1 : 0);
        }
        return bound;
    }

    /// The bound of a node one of whose parts must hold, in the sign: they add up where none of them always holds.
    double AnyOf(Id node, const std::vector<std::vector<Id>>& parts, bool isNegated, const std::vector<bool>* holds)
    {
        double bound = 0;
        bool isNeverAll = true;
        bool canHold = HoldsIn(holds, node, isNegated);
        for (const std::vector<Id>& part : parts) {
            double least = 0;
            bool isNever = holds != nullptr;
            for (const Id operand : part) {
                least = m_least[Signed(operand, isNegated)] >= 1 || HoldsIn(holds, operand, isNegated) ? 1 : least;
                isNever = isNever && !HoldsIn(holds, operand, isNegated);
            }
            if (part.size() == 1) {
                least = m_least[Signed(part.front(), isNegated)];
                isNever = isNever || m_least[Signed(part.front(), !isNegated)] >= 1;
            }
            bound += least;
            canHold = canHold || least >= 1;
            isNeverAll = isNeverAll && isNever;
        }
        return isNeverAll ? bound : (canHold ? 1 : 0);
    }

    /// The operands grouped where their lines meet.
    std::vector<std::vector<Id>> PartsOf(const std::vector<Id>& operands)
    {
        if (std::any_of(operands.begin(), operands.end(), [&](Id operand) { return m_isWide[operand]; })) {
            return {operands};
        }
        std::vector<std::uint32_t> parent(operands.size());
        for (std::uint32_t index = 0; index < parent.size(); ++index) {
            parent[index] = index;
        }
        const auto rootOf = [&](std::uint32_t index) {
            while (parent[index] != index) {
                index = parent[index] = parent[parent[index]];
            }
            return index;
        };
        for (std::uint32_t index = 0; index < operands.size(); ++index) {
            for (const std::uint32_t line : m_lines[operands[index]]) {
                if (m_claims[line] == kNoTerm) {
                    m_claims[line] = index;
                } else {
                    parent[rootOf(index)] = rootOf(m_claims[line]);
                }
            }
        }
        for (const Id operand : operands) {
            for (const std::uint32_t line : m_lines[operand]) {
                m_claims[line] = kNoTerm;
            }
        }
        std::vector<std::vector<Id>> parts;
        std::vector<std::uint32_t> partOf(operands.size(), kNoTerm);
        for (std::uint32_t index = 0; index < operands.size(); ++index) {
            std::uint32_t& part = partOf[rootOf(index)];
            if (part == kNoTerm) {
                part = static_cast<std::uint32_t>(parts.size());
                parts.emplace_back();
            }
            parts[part].push_back(operands[index]);
        }
        return parts;
    }

    const Formula& m_formula;
    const std::vector<std::uint32_t>& m_lineOf;
    const std::vector<std::optional<bool>>& m_constantOf;
    /// Of each node in each sign.
    std::vector<double> m_least;
    std::vector<std::optional<bool>> m_constant;
    /// Of each node that is not constant, the free lines below it, in ascending order, unless they are too many to
    /// keep: such a node counts as sharing a line with every other.
    std::vector<std::vector<std::uint32_t>> m_lines;
    std::vector<bool> m_isWide;
    /// Of each line, the operand that first met it, while the parts of a node are found.
    std::vector<std::uint32_t> m_claims;
    std::vector<std::vector<Id>> m_leavesOn;
    std::vector<std::vector<Id>> m_users;
    std::vector<bool> m_isPending;
};

/// What every search of one formula shares: the signs of the nodes that are needed, and the normal forms of those
/// that are reached along several ways.
class Developer {
public:
    Developer(const Formula& formula, Circuit& circuit)
        : m_formula(formula), m_circuit(circuit),
          m_steps(kBaseSteps + kStepsPerWeight * static_cast<std::int64_t>(formula.Weight())), m_leafOf(formula.Size()),
          m_effective(2 * std::size_t{formula.Size()}), m_marks(m_effective.size()), m_rank(formula.Size(), kNoTerm),
          m_lineOf(formula.Size()), m_constantOf(formula.Size())
    {
        HashMap<Criterion, Id> firstLeaves;
        Numbering<Variable, Variable::Hash> lines;
        for (Id node = 0; node < formula.Size(); ++node) {
            if (formula.OpOf(node) == Op::Leaf) {
                firstLeaves.Insert(formula.CriterionOf(node), node);
                m_leafOf[node] = firstLeaves[formula.CriterionOf(node)];
                m_lineOf[node] = lines.NumberOf(Variable(formula.CriterionOf(node)));
                const Circuit::Literal literal = circuit.Of(formula.CriterionOf(node));
                if (literal == Circuit::kTrue || literal == Circuit::kFalse) {
                    m_constantOf[node] = literal == Circuit::kTrue;
                }
            }
            for (const bool isNegated : {false, true}) {
                const Literal literal = Signed(node, isNegated);
                m_effective[literal] = formula.OpOf(node) == Op::Not
                                           ? m_effective[Signed(formula.OperandsOf(node).front(), !isNegated)]
                                           : literal;
            }
        }
    }

    /// Nothing when the normal form would be too large.
    std::optional<Terms> Run();

    const Formula& formula() const { return m_formula; }
    std::int64_t& steps() { return m_steps; }
    /// Of each literal, for the search under way; a search leaves them all free.
    std::vector<Mark>& marks() { return m_marks; }

    /// A number for the literal of a leaf that holds. The leaves are numbered as the searches first meet them, so that
    /// the terms found share their first numbers and the tree of an antichain stays narrow, however the formula is
    /// laid out.
    Literal Rank(Literal literal)
    {
        std::uint32_t& rank = m_rank[NodeOf(literal)];
        if (rank == kNoTerm) {
            rank = static_cast<std::uint32_t>(m_leafOfRank.size());
            m_leafOfRank.push_back(NodeOf(literal));
        }
        return Signed(rank, IsNegated(literal));
    }
    Literal Unrank(Literal ranked) const { return Signed(m_leafOfRank[NodeOf(ranked)], IsNegated(ranked)); }
    /// The terms by their leaves, each in ascending order.
    Terms Unranked(Terms terms) const
    {
        for (Term& term : terms) {
            for (Literal& literal : term) {
                literal = Unrank(literal);
            }
            std::sort(term.begin(), term.end());
        }
        return terms;
    }

    /// The node that stands for the literal, through its Nots, with its sign.
    Literal Effective(Literal literal) const { return m_effective[literal]; }
    Literal LeafLiteral(Literal leaf) const { return Signed(m_leafOf[NodeOf(leaf)], IsNegated(leaf)); }
    /// The normal form of a node that is reached along several ways, if it is one.
    const Terms* FormOf(Literal literal) const
    {
        const std::uint32_t* index = m_formOf.Find(literal);
        return index == nullptr ? nullptr : &m_forms[*index];
    }

    bool IsJunction(Literal literal) const
    {
        const Op op = m_formula.OpOf(NodeOf(literal));
        return op == Op::And || op == Op::Or;
    }
    /// Whether all operands of the node, in its sign, must hold.
    bool IsConjunction(Literal literal) const
    {
        return m_formula.OpOf(NodeOf(literal)) == (IsNegated(literal) ? Op::Or : Op::And);
    }

    /// Whether the leaves of the literals, each in its sign, can all hold. Only those of a line hold each other back.
    bool CanAllHold(std::span<const Literal> literals)
    {
        std::vector<Literal>& byLine = m_byLine;
        byLine.assign(literals.begin(), literals.end());
        SortByLine(byLine);
        for (std::size_t first = 0, end = 0; first < byLine.size(); first = end) {
            end = EndOfLine(byLine, first);
            if (!CanAllHoldOnLine(std::span(byLine).subspan(first, end - first))) {
                return false;
            }
        }
        return true;
    }

    /// Drops from the literals each that others of its line imply, so that they mean the same with fewer. A line with
    /// more literals than a term usually holds keeps them all: each would take a question on all the others.
    void DropImplied(std::vector<Literal>& literals)
    {
        SortByLine(literals);
        std::vector<Literal> line;
        for (std::size_t first = 0, end = 0; first < literals.size(); first = end) {
            end = EndOfLine(literals, first);
            const std::size_t count = end - first;
            if (count < 2 || count > kMostReducedOnALine) {
                continue;
            }
            m_steps -= static_cast<std::int64_t>(count * count);
            for (std::size_t position = first; position < end; ++position) {
                line.clear();
                for (std::size_t other = first; other < end; ++other) {
                    line.push_back(other == position ? Opposite(literals[other]) : literals[other]);
                }
                std::erase(line, kNoTerm);
                std::sort(line.begin(), line.end());
                if (!CanAllHoldOnLine(line)) {
                    literals[position] = kNoTerm;
                }
            }
        }
        std::erase(literals, kNoTerm);
    }

private:
    /// By line, and in ascending order within a line.
    void SortByLine(std::vector<Literal>& literals) const
    {
        std::sort(literals.begin(), literals.end(), [&](Literal a, Literal b) {
            return std::pair(m_lineOf[NodeOf(a)], a) < std::pair(m_lineOf[NodeOf(b)], b);
        });
    }

    std::size_t EndOfLine(const std::vector<Literal>& byLine, std::size_t first) const
    {
        std::size_t end = first + 1;
        while (end < byLine.size() && m_lineOf[NodeOf(byLine[end])] == m_lineOf[NodeOf(byLine[first])]) {
            ++end;
        }
        return end;
    }

    /// For literals of one line in ascending order. The searches ask the same few questions of a line again and
    /// again, so the answers are kept.
    bool CanAllHoldOnLine(std::span<const Literal> line)
    {
        // A criterion alone on its line is constant only where its literal in the circuit is.
        if (line.size() == 1 && !m_constantOf[NodeOf(line.front())]) {
            return true;
        }
        m_key.assign(line.begin(), line.end());
        if (const bool* known = m_canHoldOnLine.Find(m_key)) {
            return *known;
        }
        std::vector<std::pair<const Criterion*, bool>> criteria;
        for (const Literal literal : line) {
            criteria.emplace_back(&m_formula.CriterionOf(NodeOf(literal)), IsNegated(literal));
        }
        // Deciding takes the borders of each criterion, and sorts them.
        m_steps -= kStepsPerCriterionOnLine * static_cast<std::int64_t>(line.size());
        const bool canHold = Circuit::CanAllHold(criteria);
        m_canHoldOnLine.Insert(m_key, canHold);
        return canHold;
    }

    std::optional<Terms> AsWritten();
    std::optional<Terms> Enumerate();
    bool IsSurelyTooLarge(const std::vector<Circuit::Literal>& literals, const Circuit::Witness& witness);
    Term Shrunk(Term term, const std::vector<Circuit::Literal>& literals);
    Term Justify(const std::vector<Circuit::Literal>& literals, const Circuit::Witness& witness);

    const Formula& m_formula;
    Circuit& m_circuit;
    std::int64_t m_steps;
    std::vector<Id> m_leafOf;
    std::vector<Literal> m_effective;
    std::vector<Terms> m_forms;
    HashMap<Literal, std::uint32_t> m_formOf;
    std::vector<Mark> m_marks;
    std::vector<std::uint32_t> m_rank;
    std::vector<Id> m_leafOfRank;
    /// Of each leaf, the number of its criterion's variable.
    std::vector<std::uint32_t> m_lineOf;
    /// Of each leaf whose criterion the circuit finds constant, its value.
    std::vector<std::optional<bool>> m_constantOf;
    HashMap<std::vector<Literal>, bool, SequenceHash> m_canHoldOnLine;
    std::vector<Literal> m_byLine;
    std::vector<Literal> m_key;
};

/// The search for the normal form of one node in one sign.
class Search {
public:
    Search(Developer& developer, Literal goal, std::size_t maxTerms)
        : m_developer(developer), m_formula(developer.formula()), m_steps(developer.steps()), m_goal(goal),
          m_maxTerms(maxTerms), m_marks(developer.marks()), m_found(m_steps)
    {}

    std::optional<Terms> Run()
    {
        m_goals.push_back(m_goal);
        for (bool isOpen = true;;) {
            if (isOpen) {
                isOpen = Propagate() && Decide();
            }
            const bool isDone = !isOpen && !Backtrack();
            if (isDone || m_found.Size() > m_compactAt.first || m_found.LiteralCount() > m_compactAt.second) {
                m_found.Compact();
                m_compactAt = {std::max(m_maxTerms, 2 * m_found.Size()),
                               std::max(kMaxLiterals, 2 * m_found.LiteralCount())};
                m_isTooLarge = m_found.Size() > m_maxTerms || m_found.LiteralCount() > kMaxLiterals;
            }
            if (m_isTooLarge || m_steps < 0) {
                UndoTo(0);
                return std::nullopt;
            }
            if (isDone) {
                UndoTo(0);
                return m_developer.Unranked(m_found.Take());
            }
            isOpen = true;
        }
    }

private:
    enum class Status : std::uint8_t { Holds, Open, Impossible };

    /// An Or in its sign, or a normal form of several terms: one of its operands must hold.
    struct Choice {
        Literal node;
        std::uint32_t count; ///< of operands that are open
    };

    /// A place where the search took one operand of a choice and may come back for the next.
    struct Branch {
        Literal node;
        std::size_t trailBefore; ///< the marks before the branch
        std::size_t trailNow;    ///< with the operands that were taken barred
        std::vector<Choice> rest;
        std::uint32_t taken;
    };

    std::uint32_t OperandCount(Literal node) const
    {
        const Terms* form = m_developer.FormOf(node);
        return static_cast<std::uint32_t>(form != nullptr ? form->size() : m_formula.OperandsOf(NodeOf(node)).size());
    }

    Status StatusOf(Literal leaf) const
    {
        const Literal literal = m_developer.LeafLiteral(leaf);
        if (m_marks[literal] == Mark::Holds) {
            return Status::Holds;
        }
        return m_marks[Opposite(literal)] == Mark::Holds || m_marks[literal] == Mark::Barred ? Status::Impossible
                                                                                             : Status::Open;
    }

    /// Tells what is known of an operand without going into it; a single leaf, if it is one, is given.
    Status StatusOf(Literal node, std::uint32_t operand, std::optional<Literal>& leaf) const
    {
        --m_steps;
        if (const Terms* form = m_developer.FormOf(node)) {
            const Term& term = (*form)[operand];
            Status status = Status::Holds;
            for (const Literal literal : term) {
                m_steps -= 1;
                status = std::max(status, StatusOf(literal));
            }
            if (term.size() == 1) {
                leaf = term.front();
            }
            return status;
        }
        const Literal target =
            m_developer.Effective(Signed(m_formula.OperandsOf(NodeOf(node))[operand], IsNegated(node)));
        const Op op = m_formula.OpOf(NodeOf(target));
        if (op == Op::True || op == Op::False) {
            return (op == Op::True) != IsNegated(target) ? Status::Holds : Status::Impossible;
        }
        if (op == Op::Leaf) {
            leaf = target;
            return StatusOf(target);
        }
        const Terms* form = m_developer.FormOf(target);
        if (form != nullptr && (form->empty() || (form->size() == 1 && form->front().empty()))) {
            return form->empty() ? Status::Impossible : Status::Holds;
        }
        return Status::Open;
    }

    void Take(Literal node, std::uint32_t operand)
    {
        if (const Terms* form = m_developer.FormOf(node)) {
            m_goals.insert(m_goals.end(), (*form)[operand].begin(), (*form)[operand].end());
        } else {
            m_goals.push_back(Signed(m_formula.OperandsOf(NodeOf(node))[operand], IsNegated(node)));
        }
    }

    void SetMark(Literal literal, Mark mark)
    {
        m_marks[literal] = mark;
        if (mark == Mark::Holds) {
            m_held.push_back(literal);
        }
        m_trail.push_back(literal);
    }

    void UndoTo(std::size_t size)
    {
        for (; m_trail.size() > size; m_trail.pop_back()) {
            --m_steps;
            if (m_marks[m_trail.back()] == Mark::Holds) {
                m_held.pop_back();
            }
            m_marks[m_trail.back()] = Mark::Free;
        }
    }

    /// Works off the goals that need no choice. False where they contradict.
    bool Propagate()
    {
        while (!m_goals.empty() && --m_steps >= 0) {
            const Literal goal = m_developer.Effective(m_goals.back());
            m_goals.pop_back();
            const Op op = m_formula.OpOf(NodeOf(goal));
            if (op == Op::True || op == Op::False) {
                if ((op == Op::True) == IsNegated(goal)) {
                    return false;
                }
            } else if (op == Op::Leaf) {
                const Status status = StatusOf(goal);
                if (status == Status::Impossible) {
                    return false;
                }
                if (status == Status::Open) {
                    SetMark(m_developer.LeafLiteral(goal), Mark::Holds);
                }
            } else if (const Terms* form = m_developer.FormOf(goal)) {
                if (form->empty()) {
                    return false;
                }
                if (form->size() == 1) {
                    m_goals.insert(m_goals.end(), form->front().begin(), form->front().end());
                } else {
                    m_choices.push_back({goal, 0});
                }
            } else if (m_developer.IsConjunction(goal)) {
                const Formula::Ids operands = m_formula.OperandsOf(NodeOf(goal));
                m_steps -= static_cast<std::int64_t>(operands.size());
                for (std::size_t operand = operands.size(); operand-- > 0;) {
                    m_goals.push_back(Signed(operands[operand], IsNegated(goal)));
                }
            } else {
                m_choices.push_back({goal, 0});
            }
        }
        return true;
    }

    /// The literals by their ranks.
    Term Ranked(std::span<const Literal> literals) const
    {
        m_steps -= static_cast<std::int64_t>(literals.size());
        Term term;
        for (const Literal literal : literals) {
            term.push_back(m_developer.Rank(literal));
        }
        std::sort(term.begin(), term.end());
        return term;
    }

    /// With no goals left: drops the choices that hold, keeps the term if none is left, or else takes the choice with
    /// the fewest open operands. False where the branch ends.
    bool Decide()
    {
        while (m_steps >= 0) {
            std::vector<Choice> open;
            for (const Choice& choice : m_choices) {
                Choice counted{choice.node, 0};
                bool holds = false;
                for (std::uint32_t operand = 0; operand < OperandCount(choice.node) && !holds; ++operand) {
                    std::optional<Literal> leaf;
                    const Status status = StatusOf(choice.node, operand, leaf);
                    holds = status == Status::Holds;
                    counted.count += status == Status::Open ? 1 : 0;
                }
                if (!holds && counted.count == 0) {
                    return false;
                }
                if (!holds) {
                    open.push_back(counted);
                }
            }
            if (!m_developer.CanAllHold(m_held)) {
                return false;
            }
            if (m_found.HasWithin(Ranked(m_held))) {
                return false;
            }
            if (open.empty()) {
                std::vector<Literal> kept = m_held;
                m_developer.DropImplied(kept);
                const std::size_t before = m_found.Size();
                m_found.Add(Ranked(kept));
                m_steps += m_found.Size() > before ? kStepsPerTerm : 0;
                return false;
            }
            const auto fewest = std::min_element(open.begin(), open.end(),
                                                 [](const Choice& a, const Choice& b) { return a.count < b.count; });
            const Literal node = fewest->node;
            const bool isForced = fewest->count == 1;
            open.erase(fewest);
            m_choices = std::move(open);
            if (!isForced) {
                m_branches.push_back({node, m_trail.size(), m_trail.size(), m_choices, UINT32_MAX});
                return TakeNext(m_branches.back());
            }
            for (std::uint32_t operand = 0;; ++operand) {
                std::optional<Literal> leaf;
                if (StatusOf(node, operand, leaf) == Status::Open) {
                    Take(node, operand);
                    break;
                }
            }
            if (!Propagate()) {
                return false;
            }
        }
        return false;
    }

    /// Takes the next open operand of the branch, with the one taken before barred: any term that holds the leaf
    /// that it is contains one that was found under it.
    bool TakeNext(Branch& branch)
    {
        UndoTo(branch.trailNow);
        std::optional<Literal> leaf;
        if (branch.taken != UINT32_MAX) {
            StatusOf(branch.node, branch.taken, leaf);
            if (leaf) {
                SetMark(m_developer.LeafLiteral(*leaf), Mark::Barred);
            }
            branch.trailNow = m_trail.size();
        }
        for (std::uint32_t operand = branch.taken + 1; operand < OperandCount(branch.node); ++operand) {
            if (StatusOf(branch.node, operand, leaf) == Status::Open) {
                branch.taken = operand;
                m_steps -= static_cast<std::int64_t>(branch.rest.size());
                m_choices = branch.rest;
                m_goals.clear();
                Take(branch.node, operand);
                return true;
            }
        }
        return false;
    }

    /// Goes back to the latest branch with an operand left. False when there is none.
    bool Backtrack()
    {
        while (!m_branches.empty()) {
            if (TakeNext(m_branches.back())) {
                return true;
            }
            UndoTo(m_branches.back().trailBefore);
            m_branches.pop_back();
        }
        return false;
    }

    Developer& m_developer;
    const Formula& m_formula;
    std::int64_t& m_steps;
    const Literal m_goal;
    const std::size_t m_maxTerms;
    /// Terms that contain others that came after them are dropped only when the terms or their literals pass these.
    std::pair<std::size_t, std::size_t> m_compactAt{m_maxTerms, kMaxLiterals};
    bool m_isTooLarge = false;

    std::vector<Mark>& m_marks;
    std::vector<Literal> m_trail;
    /// The literals of the trail that hold, in its order.
    std::vector<Literal> m_held;
    std::vector<Literal> m_goals;
    std::vector<Choice> m_choices;
    std::vector<Branch> m_branches;
    Antichain m_found;
};

std::optional<Terms> Developer::Run()
{
    if (std::optional<Terms> written = AsWritten()) {
        return written;
    }
    if (LeastTerms(m_formula, m_lineOf, m_constantOf).Of() > static_cast<double>(kMaxTerms)) {
        return std::nullopt;
    }
    const Literal root = Effective(Signed(m_formula.Root(), false));
    std::vector<std::uint32_t> uses(m_effective.size());
    uses[root] = 1;
    for (auto literal = static_cast<Literal>(uses.size()); literal-- > 0;) {
        if (uses[literal] != 0 && IsJunction(literal)) {
            for (const Id operand : m_formula.OperandsOf(NodeOf(literal))) {
                ++uses[Effective(Signed(operand, IsNegated(literal)))];
            }
        }
    }
    for (Literal literal = 0; literal < uses.size() && m_steps >= 0; ++literal) {
        if (uses[literal] > 1 && IsJunction(literal) && literal != root) {
            // A node whose own form is large may still be small where it is used: the search from the root then
            // takes it in at each use, under what that use already holds.
            std::optional<Terms> form = Search(*this, literal, kMaxTerms).Run();
            if (!form) {
                continue;
            }
            m_formOf.Insert(literal, static_cast<std::uint32_t>(m_forms.size()));
            m_forms.push_back(std::move(*form));
        }
    }
    if (std::optional<Terms> terms = m_steps >= 0 ? Search(*this, root, kMaxTerms).Run() : std::nullopt) {
        return terms;
    }
    // What the search found when it stopped is no bound on the size of the normal form: its terms need not be the
    // fewest, and those that it would find next may hold fewer criteria than those it keeps.
    return Enumerate();
}

/// The terms of a formula that is written as a normal form, without those that mean false or contain another; nothing
/// for any other formula.
std::optional<Terms> Developer::AsWritten()
{
    const Id root = m_formula.Root();
    const auto partsOf = [&](const Id& node, Op op) {
        return m_formula.OpOf(node) == op ? m_formula.OperandsOf(node) : Formula::Ids(&node, 1);
    };
    Antichain found(m_steps);
    Term term;
    for (const Id conjunction : partsOf(root, Op::Or)) {
        term.clear();
        bool isFalse = false;
        for (const Id factor : partsOf(conjunction, Op::And)) {
            const bool isNegated = m_formula.OpOf(factor) == Op::Not;
            const Id leaf = isNegated ? m_formula.OperandsOf(factor).front() : factor;
            if (m_formula.OpOf(leaf) != Op::Leaf) {
                return std::nullopt;
            }
            term.push_back(LeafLiteral(Signed(leaf, isNegated)));
        }
        std::sort(term.begin(), term.end());
        term.erase(std::unique(term.begin(), term.end()), term.end());
        for (std::size_t next = 1; next < term.size() && !isFalse; ++next) {
            isFalse = term[next] == Opposite(term[next - 1]);
        }
        if (isFalse || !CanAllHold(term)) {
            continue;
        }
        for (Literal& literal : term) {
            literal = Rank(literal);
        }
        std::sort(term.begin(), term.end());
        found.Add(term);
        if (found.Size() > kMaxTerms || found.LiteralCount() > kMaxLiterals) {
            found.Compact();
        }
    }
    found.Compact();
    if (found.Size() > kMaxTerms || found.LiteralCount() > kMaxLiterals) {
        return std::nullopt;
    }
    return Unranked(found.Take());
}

/// Finds the terms one at a time: each is a configuration in which the formula holds and no term found does, shrunk to
/// the criteria that it needs. The work follows the size of the result. A term found later may hold fewer criteria
/// than one found before it, never more, so those that contain another are dropped at the end, and before a refusal.
std::optional<Terms> Developer::Enumerate()
{
    const std::vector<Circuit::Literal> literals = m_circuit.OfEachNode(m_formula);
    for (const Circuit::Literal literal : literals) {
        m_circuit.Prepare(literal);
    }
    const Circuit::Literal root = literals.back();
    const auto literalOf = [&](Literal leaf) {
        return IsNegated(leaf) ? Circuit::Not(literals[NodeOf(leaf)]) : literals[NodeOf(leaf)];
    };
    Antichain found(m_steps);
    const auto isTooLarge = [&] { return found.Size() > kMaxTerms || found.LiteralCount() > kMaxLiterals; };
    // Past the size of a normal form, the terms are compacted again only after a few more, which spares the work
    // where each compaction drops only some.
    std::pair<std::size_t, std::size_t> compactAt = {kMaxTerms, kMaxLiterals};
    // Where it holds, no term found holds.
    const std::array uncovered = {root, m_circuit.Free()};
    Circuit::Witness witness;
    std::vector<Circuit::Literal> assumed;
    while (m_circuit.CanHold(uncovered, &witness)) {
        if (found.Size() == kTermsBeforeBound && IsSurelyTooLarge(literals, witness)) {
            return std::nullopt;
        }
        Term term = Shrunk(Justify(literals, witness), literals);
        assumed.clear();
        for (const Literal literal : term) {
            assumed.push_back(Circuit::Not(literalOf(literal)));
        }
        m_circuit.Require(uncovered[1], assumed);
        for (Literal& literal : term) {
            literal = Rank(literal);
        }
        std::sort(term.begin(), term.end());
        // The configuration lies outside every term found, and the term holds only what holds there.
        found.AddNew(std::move(term));
        if (found.Size() > compactAt.first || found.LiteralCount() > compactAt.second) {
            found.Compact();
            if (isTooLarge()) {
                return std::nullopt;
            }
            compactAt = {std::max(kMaxTerms, found.Size() + kMaxTerms / 16),
                         std::max(kMaxLiterals, found.LiteralCount() + kMaxLiterals / 16)};
        }
    }
    found.Compact();
    return Unranked(found.Take());
}

/// The criteria of the term that the solver's proof that it implies the formula needs, less those that others of their
/// line imply.
Term Developer::Shrunk(Term term, const std::vector<Circuit::Literal>& literals)
{
    std::vector<Circuit::Literal> assumed = {Circuit::Not(literals.back())};
    for (const Literal leaf : term) {
        assumed.push_back(IsNegated(leaf) ? Circuit::Not(literals[NodeOf(leaf)]) : literals[NodeOf(leaf)]);
    }
    const std::vector<bool> isUsed = m_circuit.Needed(assumed);
    for (std::size_t position = term.size(); position-- > 0;) {
        if (!isUsed[position + 1]) {
            term.erase(term.begin() + static_cast<std::ptrdiff_t>(position));
        }
    }
    DropImplied(term);
    return term;
}

/// Whether every normal form has more terms than a normal form may: by the bound of the formula with the lines fixed to
/// their values in the configuration, save those that are freed, the lines below one small And or Or at a time, where
/// that raises the bound.
bool Developer::IsSurelyTooLarge(const std::vector<Circuit::Literal>& literals, const Circuit::Witness& witness)
{
    constexpr std::size_t kMostFreed = 12;
    std::vector<bool> holds(m_formula.Size());
    for (Id node = 0; node < m_formula.Size(); ++node) {
        holds[node] = m_circuit.HoldsIn(witness, literals[node]);
    }
    LeastTerms least(m_formula, m_lineOf, m_constantOf);
    std::vector<bool> isFree(least.LineCount());
    double bound = least.Of(&holds, &isFree);
    // Of each node, the lines below it, unless they are too many.
    std::vector<std::vector<std::uint32_t>> linesBelow(m_formula.Size());
    std::vector<std::uint32_t> freed;
    for (Id node = 0; node < m_formula.Size() && bound <= static_cast<double>(kMaxTerms); ++node) {
        std::vector<std::uint32_t>& below = linesBelow[node];
        bool isMany = false;
        if (m_formula.OpOf(node) == Op::Leaf) {
            below = {m_lineOf[node]};
        }
        for (const Id operand : m_formula.OperandsOf(node)) {
            isMany = isMany || (linesBelow[operand].empty() && m_formula.OpOf(operand) != Op::Leaf &&
                                !m_formula.OperandsOf(operand).empty());
            below.insert(below.end(), linesBelow[operand].begin(), linesBelow[operand].end());
        }
        std::sort(below.begin(), below.end());
        below.erase(std::unique(below.begin(), below.end()), below.end());
        if (isMany || below.size() > kMostFreed) {
            below.clear();
            continue;
        }
        if (m_formula.OpOf(node) != Op::And && m_formula.OpOf(node) != Op::Or) {
            continue;
        }
        freed.clear();
        for (const std::uint32_t line : below) {
            if (!isFree[line]) {
                freed.push_back(line);
                isFree[line] = true;
            }
        }
        const double raised = least.Update(freed, holds, isFree);
        if (raised > bound) {
            bound = raised;
        } else {
            for (const std::uint32_t line : freed) {
                isFree[line] = false;
            }
            least.Update(freed, holds, isFree);
        }
    }
    return bound > static_cast<double>(kMaxTerms);
}

/// The leaves that make the formula hold in the configuration: all operands of a node that needs them all, and the
/// first that decides of any other.
Term Developer::Justify(const std::vector<Circuit::Literal>& literals, const Circuit::Witness& witness)
{
    Term term;
    std::vector<bool> isSeen(2 * std::size_t{m_formula.Size()});
    std::vector<Literal> pending = {Signed(m_formula.Root(), false)};
    while (!pending.empty()) {
        const Literal goal = pending.back();
        pending.pop_back();
        if (isSeen[goal]) {
            continue;
        }
        isSeen[goal] = true;
        const Id node = NodeOf(goal);
        const Op op = m_formula.OpOf(node);
        if (op == Op::Leaf) {
            term.push_back(LeafLiteral(goal));
        } else if (op == Op::Not) {
            pending.push_back(Signed(m_formula.OperandsOf(node).front(), !IsNegated(goal)));
        } else if (IsConjunction(goal)) {
            for (const Id operand : m_formula.OperandsOf(node)) {
                pending.push_back(Signed(operand, IsNegated(goal)));
            }
        } else if (IsJunction(goal)) {
            for (const Id operand : m_formula.OperandsOf(node)) {
                const Circuit::Literal literal = literals[operand];
                if (m_circuit.HoldsIn(witness, IsNegated(goal) ? Circuit::Not(literal) : literal)) {
                    pending.push_back(Signed(operand, IsNegated(goal)));
                    break;
                }
            }
        }
    }
    std::sort(term.begin(), term.end());
    term.erase(std::unique(term.begin(), term.end()), term.end());
    return term;
}

} // namespace

HRESULT Develop(Formula& formula)
{
    Circuit circuit;
    const Circuit::Literal meaning = circuit.Of(formula);
    const bool canHold = circuit.CanHold(meaning);
    if (!canHold || !circuit.CanHold(Circuit::Not(meaning))) {
        formula = Formula::Constant(canHold);
        return S_OK;
    }
    std::optional<Terms> terms = Developer(formula, circuit).Run();
    if (!terms) {
        return E_FAIL;
    }
    std::vector<Id> conjunctions;
    std::vector<Id> factors;
    for (const Term& term : *terms) {
        factors.clear();
        for (const Literal literal : term) {
            factors.push_back(IsNegated(literal) ? formula.AddNot(NodeOf(literal)) : NodeOf(literal));
        }
        conjunctions.push_back(formula.Add(Op::And, factors));
    }
    formula.SetRoot(formula.Add(Op::Or, conjunctions));
    return S_OK;
}

} // namespace platform
