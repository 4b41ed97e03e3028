// Develop's driver. What the solver finds constant develops to that constant. A formula written as a normal form keeps
// its terms; past the size of a normal form, those that differ in the sign of one criterion are joined. Any other
// normal form is searched for from the root down, as a tree of choices: the operands of an And must all hold, one of
// those of an Or must. A branch ends where what it holds means false, or already contains a term that was found, and
// the terms found keep none that contains another, nor a criterion that others of its line imply. So the work follows
// the terms that the result may keep, and a node reached along several ways is worked out once, by a search of its
// own. Where the search would pass its bound or its size, the solver finds the terms one by one instead. Develop
// refuses only where the terms written or found pass the size, where a bound shows that every normal form would, or
// where the solver's work passes a bound; each refusal names the bound that it met.
#include "core/src/normal/Develop.h"
#include "core/src/expressions/Transformations.h"
#include "core/src/normal/LeastTerms.h"
#include "core/src/normal/Merged.h"
#include "core/src/normal/PartsBound.h"

#include <algorithm>

namespace platform {
namespace develop {
namespace {

/// Refuses where the terms found, or their literals, pass the size of a normal form: they may still combine into fewer,
/// and the line says so.
void RefuseIfPastTheSize(std::size_t terms, std::size_t literals)
{
    if (terms > kMaxTerms || literals > kMaxLiterals) {
        throw Refused{terms > kMaxTerms ? Refused::Bound::TermsFound : Refused::Bound::CriteriaFound};
    }
}

} // namespace

Developer::Developer(const Formula& formula, Circuit& circuit)
    : m_formula(formula), m_circuit(circuit),
      m_steps(kBaseSteps + kStepsPerWeight * static_cast<std::int64_t>(formula.Weight())), m_leafOf(formula.Size()),
      m_effective(2 * std::size_t{formula.Size()}), m_rank(formula.Size(), kNoTerm), m_lineOf(formula.Size()),
      m_constantOf(formula.Size())
{
    NumberLines(formula, circuit, m_lineOf, m_constantOf);
    HashMap<Criterion, Id> firstLeaves;
    for (Id node = 0; node < formula.Size(); ++node) {
        if (formula.OpOf(node) == Op::Leaf) {
            firstLeaves.Insert(formula.CriterionOf(node), node);
            m_leafOf[node] = firstLeaves[formula.CriterionOf(node)];
        }
        for (const bool isNegated : {false, true}) {
            m_effective[Signed(node, isNegated)] = develop::Effective(formula, Signed(node, isNegated));
        }
    }
}

bool Developer::CanAllHold(std::span<const Literal> literals)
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

void Developer::DropImplied(std::vector<Literal>& literals)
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

void Developer::SortByLine(std::vector<Literal>& literals) const
{
    std::sort(literals.begin(), literals.end(), [&](Literal a, Literal b) {
        return std::pair(m_lineOf[NodeOf(a)], a) < std::pair(m_lineOf[NodeOf(b)], b);
    });
}

std::size_t Developer::EndOfLine(const std::vector<Literal>& byLine, std::size_t first) const
{
    std::size_t end = first + 1;
    while (end < byLine.size() && m_lineOf[NodeOf(byLine[end])] == m_lineOf[NodeOf(byLine[first])]) {
        ++end;
    }
    return end;
}

bool Developer::CanAllHoldOnLine(std::span<const Literal> line)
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

Terms Developer::Run()
{
    if (std::optional<Terms> written = AsWritten()) {
        return std::move(*written);
    }
    const Merged merged(m_formula, m_circuit);
    LeastTerms least(merged.formula, merged.lineOf, merged.constantOf);
    if (least.Of() > static_cast<double>(kMaxTerms)) {
        throw Refused{Refused::Bound::Terms};
    }
    if (least.LeastCriteria() > static_cast<double>(kMaxLiterals)) {
        throw Refused{Refused::Bound::Criteria};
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
    std::vector<Mark> marks(m_effective.size());
    for (Literal literal = 0; literal < uses.size() && m_steps >= 0; ++literal) {
        if (uses[literal] > 1 && IsJunction(literal) && literal != root) {
            // A node whose own form is large may still be small where it is used: the search from the root then
            // takes it in at each use, under what that use already holds.
            std::optional<Terms> form = Search(*this, marks, literal, kMaxTerms);
            if (!form) {
                continue;
            }
            m_formOf.Insert(literal, static_cast<std::uint32_t>(m_forms.size()));
            m_forms.push_back(std::move(*form));
        }
    }
    if (std::optional<Terms> terms = m_steps >= 0 ? Search(*this, marks, root, kMaxTerms) : std::nullopt) {
        return std::move(*terms);
    }
    // What the search found when it stopped is no bound on the size of the normal form: its terms need not be the
    // fewest, and those that it would find next may hold fewer criteria than those it keeps.
    if (IsTooLargeByParts(merged, least)) {
        throw Refused{Refused::Bound::Terms};
    }
    return Enumerate();
}

/// The terms of a formula that is written as a normal form, without those that mean false or contain another; nothing
/// for any other formula. Where those terms pass the size of a normal form, it refuses.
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
        found.AddNew(term);
    }
    // The terms are compacted once, at the end: a term that comes later may contain fewer criteria than those before
    // it, so no count before then bounds the result.
    found.Compact();
    const auto isWithin = [](const Antichain& terms) {
        return terms.Size() <= kMaxTerms && terms.LiteralCount() <= kMaxLiterals;
    };
    if (isWithin(found)) {
        return Unranked(found.Take());
    }
    if (IsUnate()) {
        throw Refused{found.Size() > kMaxTerms ? Refused::Bound::Terms : Refused::Bound::Criteria};
    }
    // Past the size, terms that differ only in the sign of one criterion are joined into one without it, which means
    // the same; where that brings them within the size, they are the result. Where it does not, the solver would find
    // the terms one by one, each at the cost of the whole form, and drop few: develop refuses by the terms found.
    const std::pair written = {found.Size(), found.LiteralCount()};
    Terms terms = found.Take();
    if (!Join(terms)) {
        RefuseIfPastTheSize(written.first, written.second);
    }
    Antichain joined(m_steps);
    for (Term& shorter : terms) {
        joined.AddNew(std::move(shorter));
    }
    joined.Compact();
    RefuseIfPastTheSize(joined.Size(), joined.LiteralCount());
    return Unranked(joined.Take());
}

/// Joins each two terms that differ only in the sign of one literal into the term without it, again on the terms
/// that that gives, until no two are left to join or the work of the search is spent. A term that joins none is kept
/// as it is. Gives whether any two were joined.
bool Developer::Join(Terms& terms)
{
    bool isAnyJoined = false;
    for (bool isJoined = true; isJoined && m_steps >= 0;) {
        isJoined = false;
        std::sort(terms.begin(), terms.end());
        terms.erase(std::unique(terms.begin(), terms.end()), terms.end());
        // Only terms of the same leaves can join: those of leaves that no other term has are passed over.
        std::vector<std::pair<std::uint64_t, std::uint32_t>> leavesOf;
        for (std::uint32_t index = 0; index < terms.size(); ++index) {
            std::uint64_t hash = 0;
            for (const Literal literal : terms[index]) {
                hash = (hash ^ NodeOf(literal)) * 0x100000001B3ULL;
            }
            leavesOf.emplace_back(hash, index);
        }
        std::sort(leavesOf.begin(), leavesOf.end());
        std::vector<bool> isShared(terms.size());
        for (std::size_t next = 1; next < leavesOf.size(); ++next) {
            if (leavesOf[next].first == leavesOf[next - 1].first) {
                isShared[leavesOf[next].second] = isShared[leavesOf[next - 1].second] = true;
            }
        }
        m_steps -= static_cast<std::int64_t>(terms.size());
        Terms next;
        Term other;
        for (std::uint32_t index = 0; index < terms.size(); ++index) {
            const Term& term = terms[index];
            bool joins = false;
            other = term;
            m_steps -= static_cast<std::int64_t>(term.size());
            for (std::size_t position = 0; position < term.size() && isShared[index]; ++position) {
                m_steps -= static_cast<std::int64_t>(term.size());
                // The opposite literal keeps the term in order: a literal and its opposite are of one leaf.
                other[position] = Opposite(other[position]);
                if (std::binary_search(terms.begin(), terms.end(), other)) {
                    next.push_back(other);
                    next.back().erase(next.back().begin() + static_cast<std::ptrdiff_t>(position));
                    joins = true;
                }
                other[position] = term[position];
            }
            if (!joins) {
                next.push_back(term);
            }
            isJoined = isJoined || joins;
        }
        terms = std::move(next);
        isAnyJoined = isAnyJoined || isJoined;
    }
    return isAnyJoined;
}

/// Whether the formula names each criterion in one sign only, none constant, and no two of one line. What it means is
/// then monotone in each criterion, each free of the others; so every normal form of it holds, for each term that an
/// antichain of its written terms keeps, a term of the same criteria, and of those alone.
bool Developer::IsUnate() const
{
    std::vector<Literal> ofLine(m_formula.Size(), kNoTerm);
    const auto isAlone = [&](Id leaf, bool isNegated) {
        Literal& seen = ofLine[m_lineOf[leaf]];
        const Literal literal = LeafLiteral(Signed(leaf, isNegated));
        seen = seen == kNoTerm ? literal : seen;
        return seen == literal && !m_constantOf[leaf];
    };
    for (Id node = 0; node < m_formula.Size(); ++node) {
        const Op op = m_formula.OpOf(node);
        for (const Id operand : m_formula.OperandsOf(node)) {
            if (m_formula.OpOf(operand) == Op::Leaf && !isAlone(operand, op == Op::Not)) {
                return false;
            }
        }
    }
    return m_formula.OpOf(m_formula.Root()) != Op::Leaf || isAlone(m_formula.Root(), false);
}

/// Finds the terms one at a time: each is a configuration in which the formula holds and no term found does, shrunk to
/// the criteria that it needs. The work follows the size of the result. A term found later may hold fewer criteria
/// than one found before it, never more, so those that contain another are dropped at the end, and before a refusal.
/// Where the solver's work passes its bound with more than kTermsBeforeBound terms found, it refuses by that work.
Terms Developer::Enumerate()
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
    // Past the size of a normal form, the terms are compacted again only after a few more, which spares the work
    // where each compaction drops only some.
    std::pair<std::size_t, std::size_t> compactAt = {kMaxTerms, kMaxLiterals};
    // Where it holds, no term found holds.
    const std::array uncovered = {root, m_circuit.Free()};
    Circuit::Witness witness;
    std::vector<Circuit::Literal> assumed;
    // Each term takes two questions, and the last one more.
    const std::int64_t perTerm = 2 * (kStepsPerQuestion + static_cast<std::int64_t>(m_circuit.Size()));
    std::int64_t stepsLeft = kMostEnumerationSteps - perTerm / 2;
    std::size_t checkWorkAt = kTermsBeforeBound;
    while (m_circuit.CanHold(uncovered, &witness)) {
        if (found.Size() == kTermsBeforeBound && IsSurelyTooLarge(literals, witness)) {
            throw Refused{Refused::Bound::Terms};
        }
        stepsLeft -= perTerm;
        if (stepsLeft < 0 && found.Size() > checkWorkAt) {
            found.Compact();
            if (found.Size() > kTermsBeforeBound) {
                throw Refused{Refused::Bound::Enumeration};
            }
            checkWorkAt = found.Size() + kMaxTerms / 16;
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
            RefuseIfPastTheSize(found.Size(), found.LiteralCount());
            compactAt = {std::max(kMaxTerms, found.Size() + kMaxTerms / 16),
                         std::max(kMaxLiterals, found.LiteralCount() + kMaxLiterals / 16)};
        }
    }
    found.Compact();
    RefuseIfPastTheSize(found.Size(), found.LiteralCount());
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
    // Of each node, whether its lines are too many to keep: a node with operands whose lines are none.
    std::vector<bool> isMany(m_formula.Size());
    std::vector<std::uint32_t> freed;
    for (Id node = 0; node < m_formula.Size() && bound <= static_cast<double>(kMaxTerms); ++node) {
        std::vector<std::uint32_t>& below = linesBelow[node];
        if (m_formula.OpOf(node) == Op::Leaf) {
            below = {m_lineOf[node]};
            continue;
        }
        const bool isWide = UniteLines(m_formula.OperandsOf(node), linesBelow, isMany, kMostFreed, below);
        isMany[node] = below.empty() && !m_formula.OperandsOf(node).empty();
        if (isWide || !IsJunction(Signed(node, false))) {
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

namespace {

/// Develops the formula in place, with the circuit that bounds the work of the call.
void DevelopWith(Formula& formula, Circuit& circuit)
{
    const Circuit::Literal meaning = circuit.Of(formula);
    const bool canHold = circuit.CanHold(meaning);
    if (!canHold || !circuit.CanHold(Circuit::Not(meaning))) {
        formula = Formula::Constant(canHold);
        return;
    }
    Developer developer(formula, circuit);
    const Terms terms = developer.Run();
    std::vector<Id> conjunctions;
    std::vector<Id> factors;
    for (const Term& term : terms) {
        factors.clear();
        for (const Literal literal : term) {
            factors.push_back(IsNegated(literal) ? formula.AddNot(NodeOf(literal)) : NodeOf(literal));
        }
        conjunctions.push_back(formula.Add(Op::And, factors));
    }
    formula.SetRoot(formula.Add(Op::Or, conjunctions));
}

} // namespace
} // namespace develop

HRESULT Develop(Formula& formula)
{
    Circuit circuit;
    circuit.LimitWork(develop::kMostWork);
    try {
        develop::DevelopWith(formula, circuit);
        return S_OK;
    } catch (const Circuit::Undecided&) {
        if (circuit.IsWorkSpent()) {
            throw Refused{Refused::Bound::CallWork};
        }
        throw;
    }
}

} // namespace platform
