// What develop's search and its driver share: the limits of a normal form, the work that the search may spend, and
// the Developer, which holds what every search of one formula needs and answers which criteria can hold together.
#pragma once

#include "core/src/deciding/Circuit.h"
#include "core/src/expressions/Hashing.h"
#include "core/src/expressions/Transformations.h"
#include "core/src/normal/Antichain.h"

#include <algorithm>
#include <optional>
#include <span>

// What this header declares serves the library alone, and stays out of its exports.
#pragma GCC visibility push(hidden)

namespace platform::develop {

/// The largest normal form that is given, in terms and in literals all told. The README names them.
constexpr std::size_t kMaxTerms = 10'000;
constexpr std::size_t kMaxLiterals = 1'000'000;
/// The work that the solver may spend in all the questions of one develop together, in the units that the circuit
/// counts (see Circuit::WorkOfAConflict), a few for each term that a normal form may have: where it finds the terms one
/// by one, it asks two questions a term, most of which meet no conflict.
constexpr std::int64_t kMostWork = 32'768;
/// The work that the solver may spend on finding the terms one by one, in steps of one gate: each question costs the
/// gates of the circuit, through which it may propagate, and kStepsPerQuestion more for the rest of its cost. So the
/// work grows with the terms found times the size of the formula, as the time does, where the conflicts stay few. The
/// bound lies above the most that a develop of the benchmark's feature model that answers spends (the README gives it),
/// and it refuses only once more than kTermsBeforeBound terms are found.
constexpr std::int64_t kMostEnumerationSteps = std::int64_t{48} << 20;
constexpr std::int64_t kStepsPerQuestion = 1024;
/// Once the solver has found this many terms, none containing another, a bound on the size of every normal form, or on
/// the solver's work, may refuse before it finds the rest.
constexpr std::size_t kTermsBeforeBound = 2048;
/// The work that the search may spend, in steps of a few instructions; each term that it finds gives it more. A normal
/// form can be small and still take the search time exponential in the formula to find; past this bound, the solver
/// takes over.
constexpr std::int64_t kBaseSteps = std::int64_t{1} << 19;
constexpr std::int64_t kStepsPerWeight = 64;
constexpr std::int64_t kStepsPerTerm = std::int64_t{1} << 7;
constexpr std::int64_t kStepsPerCriterionOnLine = 64;
constexpr std::size_t kMostReducedOnALine = 64;

/// What a search knows of a literal.
enum class Mark : std::uint8_t { Free, Holds, Barred };

/// What every search of one formula shares: the signs of the nodes that are needed, and the normal forms of those
/// that are reached along several ways.
class Developer {
public:
    Developer(const Formula& formula, Circuit& circuit);

    /// The terms of a normal form; throws Refused where it would pass a limit, or the work of the call passes its
    /// bound.
    Terms Run();

    const Formula& Form() const { return m_formula; }

    /// Charges steps to the work that the searches may spend, and gives what is left of it.
    std::int64_t Spend(std::int64_t steps) { return m_steps -= steps; }
    /// Gives the searches more work.
    void Earn(std::int64_t steps) { m_steps += steps; }
    bool IsSpent() const { return m_steps < 0; }
    /// An antichain whose searches charge their steps to the same work.
    Antichain NewAntichain() { return Antichain(m_steps); }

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

    /// Of develop::Effective, kept for each literal.
    Literal Effective(Literal literal) const { return m_effective[literal]; }
    Literal LeafLiteral(Literal leaf) const { return Signed(m_leafOf[NodeOf(leaf)], IsNegated(leaf)); }
    /// The normal form of a node that is reached along several ways, if it is one.
    const Terms* FormOf(Literal literal) const
    {
        const std::uint32_t* index = m_formOf.Find(literal);
        return index == nullptr ? nullptr : &m_forms[*index];
    }

    bool IsJunction(Literal literal) const { return develop::IsJunction(m_formula, literal); }
    bool IsConjunction(Literal literal) const { return develop::IsConjunction(m_formula, literal); }

    /// Whether the leaves of the literals, each in its sign, can all hold. Only those of a line hold each other back.
    bool CanAllHold(std::span<const Literal> literals);

    /// Drops from the literals each that others of its line imply, so that they mean the same with fewer. A line with
    /// more literals than a term usually holds keeps them all: each would take a question on all the others.
    void DropImplied(std::vector<Literal>& literals);

private:
    /// By line, and in ascending order within a line.
    void SortByLine(std::vector<Literal>& literals) const;
    std::size_t EndOfLine(const std::vector<Literal>& byLine, std::size_t first) const;
    /// For literals of one line in ascending order. The searches ask the same few questions of a line again and
    /// again, so the answers are kept.
    bool CanAllHoldOnLine(std::span<const Literal> line);

    std::optional<Terms> AsWritten();
    bool IsUnate() const;
    bool Join(Terms& terms);
    Terms Enumerate();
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

/// The normal form of the goal, a node in its sign, found by a search from it down: nothing where the search passes its
/// bound, or finds more than that many terms. The marks are of each literal, all free, and the search leaves them so.
std::optional<Terms> Search(Developer& developer, std::vector<Mark>& marks, Literal goal, std::size_t maxTerms);

} // namespace platform::develop

#pragma GCC visibility pop
