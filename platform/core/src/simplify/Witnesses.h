// The witness index of an Or of terms, which tells simplify without the solver of most terms whether the others absorb
// them or whether a configuration needs them. Each answer that it gives is sure; where it finds none, it says false.
#pragma once

#include "core/src/deciding/Circuit.h"

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// What this header declares serves the library alone, and stays out of its exports.
#pragma GCC visibility push(hidden)

namespace platform {

/// Tells, without the solver, of many terms of an Or of terms whether the others that are still there absorb them.
///
/// A term is absorbed where another holds wherever it does, or where the others that, wherever it holds, can fail on
/// one line only, the same for all of them, together hold on all of that line where it does. It is needed where a
/// configuration shows it holding alone: its criteria hold, and every other line is at its start or past its end;
/// then, a few times over, a criterion of another term that holds is made false, on a line that the term leaves free
/// where that can be.
///
/// Both are read from sets of terms. The places at which the criteria of a line begin or cease to hold cut it into
/// stretches, on each of which each of those criteria is constant. Of each stretch that is met, the set of the terms
/// that fail there is kept. Those that fail at the lines' starts and at their ends, and those that have criteria on the
/// lines, are also joined over runs of lines in segment trees, so that the many lines that a question leaves alone cost
/// a few unions.
class Witnesses {
public:
    using Criteria = std::vector<std::pair<const Criterion*, bool>>;

    static constexpr std::size_t kNoTerm = SIZE_MAX;

    /// Nothing where the sets would take too much room.
    static std::optional<Witnesses> Of(Circuit& circuit, const std::vector<Criteria>& terms);

    void Drop(std::size_t term) { m_isThere[term / 64] &= ~(std::uint64_t{1} << (term % 64)); }

    /// Whether the others absorb the term, in a way named above; false where that is not found.
    bool IsAbsorbed(std::size_t term);

    /// Whether a configuration shows no term holding.
    bool FailsSomewhere() { return IsAloneSomewhere(kNoTerm); }

    /// Whether a configuration shows the term holding alone, after at most so many moves; of kNoTerm, that no term
    /// holds.
    bool IsAloneSomewhere(std::size_t term, int moves = 64);

    /// The words of sets that the index has read or written since this was last asked, which measures its work.
    std::int64_t TakeWork() { return std::exchange(m_work, 0); }

private:
    /// Sets of terms, 64 to a word.
    using Bits = std::vector<std::uint64_t>;

    /// A criterion of a term, true or negated.
    struct Literal {
        std::uint32_t line;
        std::uint32_t criterion; ///< among those of the line
        bool isNegated;

        friend bool operator<(const Literal& left, const Literal& right) { return left.line < right.line; }
    };

    struct Line {
        /// Where some criterion of the line begins or ceases to hold, ascending. Stretch s lies past the first s.
        std::vector<Circuit::Place> places;
        /// Of each criterion, the positions of its borders among the places.
        std::vector<std::vector<std::uint32_t>> borders;
        /// The terms that have a literal on the line, with it.
        std::vector<std::pair<std::uint32_t, Literal>> literals;
        /// Of each stretch, once met, the terms that a literal of the line fails there.
        std::vector<Bits> failing;
    };

    /// A line of a configuration and the stretch of its value.
    struct Value {
        std::uint32_t line;
        std::uint32_t stretch;
    };

    /// The stretches from the first to the one before the second.
    using Run = std::pair<std::uint32_t, std::uint32_t>;

    static bool ByLine(const Value& left, const Value& right) { return left.line < right.line; }

    /// A line of a term, where the term holds on it, and the terms that may fail there, or more: all those that have
    /// criteria on the line where it holds on too many stretches to join those that fail on each.
    struct OwnLine {
        std::uint32_t line;
        std::vector<Run> holding;
        Bits failing;
        bool isEverywhere;
    };

    const Bits& AddingOf(const OwnLine& own) const
    {
        return own.isEverywhere ? m_onLines[m_lines.size() + own.line] : own.failing;
    }

    /// The lines of the term in ascending order, if it holds on each; they are the first of m_ownLines.
    std::optional<std::span<const OwnLine>> OwnLinesOf(std::size_t term);

    /// Counts in m_once and m_twice the terms that may fail on a line.
    void Join(const Bits& adding, const Bits* addingTwice);

    /// Joins the terms that have criteria on the lines from the first to the one before the end.
    void JoinOnLines(std::size_t first, std::size_t end);

    /// Of the terms that are there, other than this one, those in the word.
    std::uint64_t Others(std::size_t term, std::size_t word) const
    {
        return m_isThere[word] & (word == term / 64 ? ~(std::uint64_t{1} << (term % 64)) : ~std::uint64_t{0});
    }

    /// Puts in m_adding the others that may fail on one line only where the term holds, each with that line; a bounded
    /// number of them.
    void AddingOnOneLine(std::size_t term, std::span<const OwnLine> own);

    /// Whether the terms, with their line, together hold on every stretch of the runs.
    bool HoldTogetherOn(std::span<const std::pair<std::uint32_t, std::uint32_t>> terms,
                        std::span<const Run> wanted) const;

    Witnesses(Circuit& circuit, const std::vector<Criteria>& terms);

    /// The leaves of each tree are the lines, from the number of lines on; node k joins nodes 2k and 2k + 1.
    void IndexTheLines();

    /// Calls `visit` with each node of a segment tree that, together, cover the lines from the first to the one before
    /// the end.
    template <class Visit>
    void ForEachNode(std::size_t first, std::size_t end, Visit visit) const;

    /// The stretch of the line's start, which the empty place begins.
    std::uint32_t Start(std::uint32_t line) const
    {
        const std::vector<Circuit::Place>& places = m_lines[line].places;
        return !places.empty() && places.front().empty() ? 1 : 0;
    }

    bool Holds(const Literal& literal, std::uint32_t stretch) const;

    /// Puts in m_starts the stretches that begin a new truth of the literals: the start of their line, those past
    /// their borders, and the end of the line.
    void StartsOf(std::span<const Literal> literals) const;

    bool AllHold(std::span<const Literal> literals, std::uint32_t stretch) const;

    /// Puts in `runs` the runs of stretches of their line on which the literals all hold, in ascending order.
    void HoldingRuns(std::span<const Literal> literals, std::vector<Run>& runs) const;

    /// The first stretch of their line at which the literals all hold.
    std::optional<std::uint32_t> FirstStretch(std::span<const Literal> literals) const;

    const Bits& FailingAt(std::uint32_t line, std::uint32_t stretch);

    /// The term's literals by their lines, in storage that the next call reuses.
    const std::vector<Literal>& SortedLiteralsOf(std::size_t term) const;

    /// The stretches at which the term's literals hold, on its lines in ascending order, if there are such.
    bool OwnValues(std::size_t term, std::vector<Value>& own) const;

    /// Another term that is there and holds where the lines have the values, in ascending order, and every other line
    /// is at its start or past its end.
    std::optional<std::uint32_t> HoldingOther(std::size_t term, const std::vector<Value>& values, bool isPastAll);

    /// A value of a line at which a criterion of the holding term fails, the criteria of this one still hold, and so do
    /// the denials made before on that line where that can be; on a line that this one leaves free if there is one.
    /// Adds the criterion to the denials.
    template <class IsOwn>
    std::optional<Value> Denial(std::size_t term, std::size_t holding, IsOwn isOwn,
                                std::vector<Literal>& denials) const;

    std::size_t m_words;
    std::vector<Line> m_lines;
    /// Of each term, its literals in its order.
    std::vector<std::vector<Literal>> m_literalsOf;
    Bits m_isThere;
    /// Of the lines at their start, and past their ends.
    std::array<std::vector<Bits>, 2> m_failingAtEnds;
    /// The terms that have criteria on the lines, and (of the nodes that are no leaves) on two of them.
    std::vector<Bits> m_onLines;
    std::vector<Bits> m_onTwoLines;
    /// The sets that HoldingOther excludes.
    std::vector<const std::uint64_t*> m_failing;
    /// Of StartsOf.
    mutable std::vector<std::uint32_t> m_starts;
    /// Of IsAbsorbed.
    Bits m_once;
    Bits m_twice;
    std::vector<OwnLine> m_ownLines;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_adding;
    mutable std::vector<std::int32_t> m_change;
    mutable std::vector<Literal> m_criteria;
    /// Of IsAloneSomewhere.
    std::vector<Value> m_ownValues;
    std::vector<Value> m_values;
    std::vector<Literal> m_denials;
    mutable std::vector<Literal> m_members;
    mutable std::vector<Literal> m_sorted;
    mutable std::int64_t m_work = 0;
};

} // namespace platform

#pragma GCC visibility pop
