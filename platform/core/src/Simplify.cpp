#include "core/src/Circuit.h"
#include "core/src/Transformations.h"

#include <algorithm>
#include <bit>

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

/// Sets of terms, 64 to a word.
using Bits = std::vector<std::uint64_t>;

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
    static std::optional<Witnesses> Of(Circuit& circuit, const std::vector<Criteria>& terms)
    {
        constexpr std::size_t kMostWords = std::size_t{1} << 22;
        Witnesses witnesses(circuit, terms);
        if (witnesses.m_lines.size() * witnesses.m_words * 8 > kMostWords) {
            return std::nullopt;
        }
        witnesses.IndexTheLines();
        return witnesses;
    }

    void Drop(std::size_t term) { m_isThere[term / 64] &= ~(std::uint64_t{1} << (term % 64)); }

    /// Whether the others absorb the term, in a way named above; false where that is not found.
    bool IsAbsorbed(std::size_t term)
    {
        std::vector<OwnLine> own;
        if (!OwnLinesOf(term, own)) {
            return false;
        }
        // The terms that may fail on one line at least where this one holds, and on two at least.
        m_once.assign(m_words, 0);
        m_twice.assign(m_words, 0);
        std::size_t next = 0;
        for (const OwnLine& line : own) {
            JoinOnLines(next, line.line);
            Join(line.adding, nullptr);
            next = line.line + 1;
        }
        JoinOnLines(next, m_lines.size());
        for (std::size_t word = 0; word < m_words; ++word) {
            if ((Others(term, word) & ~m_once[word]) != 0) {
                return true;
            }
        }
        std::vector<std::pair<std::uint32_t, std::uint32_t>> adding = AddingOnOneLine(term, own);
        std::sort(adding.begin(), adding.end());
        for (auto first = adding.begin(); first != adding.end();) {
            const auto end =
                std::find_if(first, adding.end(), [&](const auto& entry) { return entry.first != first->first; });
            const auto ownLine =
                std::find_if(own.begin(), own.end(), [&](const OwnLine& of) { return of.line == first->first; });
            const std::vector<Run> everywhere = {
                {Start(first->first), static_cast<std::uint32_t>(m_lines[first->first].places.size() + 1)}};
            if (Cover({first, end}, ownLine != own.end() ? ownLine->holding : everywhere)) {
                return true;
            }
            first = end;
        }
        return false;
    }

    /// Whether a configuration shows no term holding.
    bool FailsSomewhere() { return IsAloneSomewhere(kNoTerm); }

    /// Whether a configuration shows the term holding alone, after at most so many moves; of kNoTerm, that no term
    /// holds.
    bool IsAloneSomewhere(std::size_t term, int moves = 64)
    {
        std::vector<Value> own;
        if (!OwnValues(term, own)) {
            return false;
        }
        const auto isOwn = [&](std::uint32_t line) {
            return std::binary_search(own.begin(), own.end(), Value{line, 0}, ByLine);
        };
        for (const bool isPastAll : {false, true}) {
            std::vector<Value> values = own;
            std::vector<Literal> denials;
            for (int move = 0; move <= moves; ++move) {
                const std::optional<std::uint32_t> holding = HoldingOther(term, values, isPastAll);
                if (!holding) {
                    return true;
                }
                const std::optional<Value> moved = Denial(term, *holding, isOwn, denials);
                if (!moved) {
                    break;
                }
                const auto at = std::lower_bound(values.begin(), values.end(), *moved, ByLine);
                if (at != values.end() && at->line == moved->line) {
                    *at = *moved;
                } else {
                    values.insert(at, *moved);
                }
            }
        }
        return false;
    }

private:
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

    /// A line of a term, where the term holds on it, and the terms that may fail there, or more.
    struct OwnLine {
        std::uint32_t line;
        std::vector<Run> holding;
        Bits adding;
    };

    /// The lines of the term in ascending order, if it holds on each.
    bool OwnLinesOf(std::size_t term, std::vector<OwnLine>& own)
    {
        // Where the term holds on a line on more stretches than this, the terms that fail there are not sought.
        constexpr std::size_t kMostStretches = 8;
        const std::vector<Literal> literals = SortedLiteralsOf(term);
        for (auto first = literals.begin(); first != literals.end();) {
            const auto end = std::upper_bound(first, literals.end(), *first);
            own.push_back({first->line, HoldingRuns({first, end}), {}});
            std::size_t stretches = 0;
            for (const auto& [from, to] : own.back().holding) {
                stretches += to - from;
            }
            if (stretches == 0) {
                return false;
            }
            if (stretches > kMostStretches) {
                own.back().adding = m_onLines[m_lines.size() + first->line];
            } else {
                own.back().adding.assign(m_words, 0);
                for (const auto& [from, to] : own.back().holding) {
                    for (std::uint32_t stretch = from; stretch < to; ++stretch) {
                        const Bits& failing = FailingAt(first->line, stretch);
                        for (std::size_t word = 0; word < m_words; ++word) {
                            own.back().adding[word] |= failing[word];
                        }
                    }
                }
            }
            first = end;
        }
        return true;
    }

    /// Counts in m_once and m_twice the terms that may fail on a line.
    void Join(const Bits& adding, const Bits* addingTwice)
    {
        for (std::size_t word = 0; word < m_words; ++word) {
            m_twice[word] |= (m_once[word] & adding[word]) | (addingTwice != nullptr ? (*addingTwice)[word] : 0);
            m_once[word] |= adding[word];
        }
    }

    /// Joins the terms that have criteria on the lines from the first to the one before the end.
    void JoinOnLines(std::size_t first, std::size_t end)
    {
        ForEachNode(first, end, [&](std::size_t node) {
            Join(m_onLines[node], node < m_lines.size() ? &m_onTwoLines[node] : nullptr);
        });
    }

    /// Of the terms that are there, other than this one, those in the word.
    std::uint64_t Others(std::size_t term, std::size_t word) const
    {
        return m_isThere[word] & (word == term / 64 ? ~(std::uint64_t{1} << (term % 64)) : ~std::uint64_t{0});
    }

    /// The others that may fail on one line only where the term holds, each with that line; a bounded number of them.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> AddingOnOneLine(std::size_t term,
                                                                         const std::vector<OwnLine>& own) const
    {
        constexpr std::size_t kMostAdding = 1024;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> adding;
        for (std::size_t word = 0; word < m_words && adding.size() < kMostAdding; ++word) {
            for (std::uint64_t single = Others(term, word) & m_once[word] & ~m_twice[word];
                 single != 0 && adding.size() < kMostAdding; single &= single - 1) {
                const auto other =
                    static_cast<std::uint32_t>(64 * word + static_cast<std::size_t>(std::countr_zero(single)));
                for (const Literal& literal : m_literalsOf[other]) {
                    const auto line =
                        std::lower_bound(own.begin(), own.end(), literal.line,
                                         [](const OwnLine& of, std::uint32_t at) { return of.line < at; });
                    if (line == own.end() || line->line != literal.line ||
                        ((line->adding[other / 64] >> (other % 64)) & 1U) != 0) {
                        adding.emplace_back(literal.line, other);
                        break;
                    }
                }
            }
        }
        return adding;
    }

    /// Whether the terms, with their line, together hold on every stretch of the runs.
    bool Cover(std::span<const std::pair<std::uint32_t, std::uint32_t>> terms, const std::vector<Run>& wanted) const
    {
        const std::uint32_t line = terms.front().first;
        // How many of them hold on each stretch, by the changes from one stretch to the next.
        std::vector<std::int32_t> change(m_lines[line].places.size() + 2);
        std::vector<Literal> criteria;
        for (const auto& entry : terms) {
            criteria.clear();
            const std::vector<Literal>& literals = m_literalsOf[entry.second];
            std::copy_if(literals.begin(), literals.end(), std::back_inserter(criteria),
                         [&](const Literal& literal) { return literal.line == line; });
            StartsOf(criteria);
            for (std::size_t run = 0; run + 1 < m_starts.size(); ++run) {
                if (AllHold(criteria, m_starts[run])) {
                    ++change[m_starts[run]];
                    --change[m_starts[run + 1]];
                }
            }
        }
        std::int32_t holding = 0;
        std::uint32_t stretch = 0;
        for (const auto& [from, to] : wanted) {
            for (; stretch < to; ++stretch) {
                holding += change[stretch];
                if (stretch >= from && holding == 0) {
                    return false;
                }
            }
        }
        return true;
    }

    Witnesses(Circuit& circuit, const std::vector<Criteria>& terms)
        : m_words((terms.size() + 63) / 64), m_literalsOf(terms.size()), m_isThere(m_words, ~std::uint64_t{0})
    {
        if (terms.size() % 64 != 0) {
            m_isThere.back() = (std::uint64_t{1} << (terms.size() % 64)) - 1;
        }
        HashMap<std::uint32_t, std::uint32_t> ours;
        HashMap<const Criterion*, Literal> known;
        std::vector<std::vector<std::vector<Circuit::Place>>> borders;
        for (std::uint32_t term = 0; term < terms.size(); ++term) {
            for (const auto& [criterion, isNegated] : terms[term]) {
                Literal* literal = known.Find(criterion);
                if (literal == nullptr) {
                    const auto next = static_cast<std::uint32_t>(m_lines.size());
                    const std::uint32_t line = circuit.LineOf(*criterion);
                    const std::uint32_t our = ours.Insert(line, next) ? next : *ours.Find(line);
                    if (our == next) {
                        m_lines.emplace_back();
                        borders.emplace_back();
                    }
                    borders[our].push_back(Circuit::BordersOf(*criterion));
                    literal = &known[criterion];
                    *literal = {our, static_cast<std::uint32_t>(borders[our].size() - 1), false};
                }
                m_literalsOf[term].push_back({literal->line, literal->criterion, isNegated});
                m_lines[literal->line].literals.emplace_back(term, m_literalsOf[term].back());
            }
        }
        for (std::uint32_t line = 0; line < m_lines.size(); ++line) {
            std::vector<Circuit::Place>& places = m_lines[line].places;
            for (const std::vector<Circuit::Place>& of : borders[line]) {
                places.insert(places.end(), of.begin(), of.end());
            }
            std::sort(places.begin(), places.end());
            places.erase(std::unique(places.begin(), places.end()), places.end());
            for (const std::vector<Circuit::Place>& of : borders[line]) {
                m_lines[line].borders.emplace_back();
                for (const Circuit::Place& border : of) {
                    m_lines[line].borders.back().push_back(static_cast<std::uint32_t>(
                        std::lower_bound(places.begin(), places.end(), border) - places.begin()));
                }
            }
            m_lines[line].failing.resize(places.size() + 1);
        }
    }

    /// The leaves of each tree are the lines, from the number of lines on; node k joins nodes 2k and 2k + 1.
    void IndexTheLines()
    {
        const std::size_t lines = m_lines.size();
        const auto join = [&](std::vector<Bits>& tree, std::size_t node) {
            tree[node] = tree[2 * node];
            for (std::size_t word = 0; word < m_words; ++word) {
                tree[node][word] |= tree[2 * node + 1][word];
            }
        };
        for (const bool isPastAll : {false, true}) {
            std::vector<Bits>& tree = m_failingAtEnds[isPastAll ? 1 : 0];
            tree.resize(2 * lines);
            for (std::uint32_t line = 0; line < lines; ++line) {
                tree[lines + line] =
                    FailingAt(line, isPastAll ? static_cast<std::uint32_t>(m_lines[line].places.size()) : Start(line));
            }
            for (std::size_t node = lines; node-- > 1;) {
                join(tree, node);
            }
        }
        m_onLines.resize(2 * lines);
        m_onTwoLines.resize(lines);
        for (std::uint32_t line = 0; line < lines; ++line) {
            m_onLines[lines + line].assign(m_words, 0);
            for (const auto& [term, literal] : m_lines[line].literals) {
                m_onLines[lines + line][term / 64] |= std::uint64_t{1} << (term % 64);
            }
        }
        for (std::size_t node = lines; node-- > 1;) {
            join(m_onLines, node);
            const std::size_t left = 2 * node;
            const std::size_t right = 2 * node + 1;
            m_onTwoLines[node].assign(m_words, 0);
            for (std::size_t word = 0; word < m_words; ++word) {
                m_onTwoLines[node][word] = (m_onLines[left][word] & m_onLines[right][word]) |
                                           (left < lines ? m_onTwoLines[left][word] : 0) |
                                           (right < lines ? m_onTwoLines[right][word] : 0);
            }
        }
    }

    /// Calls `visit` with each node of a segment tree that, together, cover the lines from the first to the one before
    /// the end.
    template <class Visit>
    void ForEachNode(std::size_t first, std::size_t end, Visit visit) const
    {
        const std::size_t lines = m_lines.size();
        for (first += lines, end += lines; first < end; first /= 2, end /= 2) {
            if (first % 2 != 0) {
                visit(first++);
            }
            if (end % 2 != 0) {
                visit(--end);
            }
        }
    }

    /// The stretch of the line's start, which the empty place begins.
    std::uint32_t Start(std::uint32_t line) const
    {
        const std::vector<Circuit::Place>& places = m_lines[line].places;
        return !places.empty() && places.front().empty() ? 1 : 0;
    }

    bool Holds(const Literal& literal, std::uint32_t stretch) const
    {
        const std::vector<std::uint32_t>& borders = m_lines[literal.line].borders[literal.criterion];
        const auto passed = std::lower_bound(borders.begin(), borders.end(), stretch) - borders.begin();
        return (passed % 2 != 0) != literal.isNegated;
    }

    /// Puts in m_starts the stretches that begin a new truth of the literals: the start of their line, those past
    /// their borders, and the end of the line.
    void StartsOf(std::span<const Literal> literals) const
    {
        const std::uint32_t line = literals.front().line;
        m_starts.assign(1, Start(line));
        for (const Literal& literal : literals) {
            for (const std::uint32_t border : m_lines[line].borders[literal.criterion]) {
                m_starts.push_back(border + 1);
            }
        }
        std::sort(m_starts.begin(), m_starts.end());
        m_starts.erase(std::unique(m_starts.begin(), m_starts.end()), m_starts.end());
        m_starts.push_back(static_cast<std::uint32_t>(m_lines[line].places.size() + 1));
    }

    bool AllHold(std::span<const Literal> literals, std::uint32_t stretch) const
    {
        return std::all_of(literals.begin(), literals.end(),
                           [&](const Literal& literal) { return Holds(literal, stretch); });
    }

    /// The runs of stretches of their line on which the literals all hold, in ascending order.
    std::vector<Run> HoldingRuns(std::span<const Literal> literals) const
    {
        StartsOf(literals);
        std::vector<Run> runs;
        for (std::size_t run = 0; run + 1 < m_starts.size(); ++run) {
            if (AllHold(literals, m_starts[run])) {
                if (!runs.empty() && runs.back().second == m_starts[run]) {
                    runs.back().second = m_starts[run + 1];
                } else {
                    runs.emplace_back(m_starts[run], m_starts[run + 1]);
                }
            }
        }
        return runs;
    }

    /// The first stretch of their line at which the literals all hold.
    std::optional<std::uint32_t> FirstStretch(std::span<const Literal> literals) const
    {
        StartsOf(literals);
        const auto first = std::find_if(m_starts.begin(), m_starts.end() - 1,
                                        [&](std::uint32_t stretch) { return AllHold(literals, stretch); });
        return first == m_starts.end() - 1 ? std::nullopt : std::optional(*first);
    }

    const Bits& FailingAt(std::uint32_t line, std::uint32_t stretch)
    {
        Bits& failing = m_lines[line].failing[stretch];
        if (failing.empty()) {
            failing.assign(m_words, 0);
            for (const auto& [term, literal] : m_lines[line].literals) {
                if (!Holds(literal, stretch)) {
                    failing[term / 64] |= std::uint64_t{1} << (term % 64);
                }
            }
        }
        return failing;
    }

    std::vector<Literal> SortedLiteralsOf(std::size_t term) const
    {
        std::vector<Literal> literals = term == kNoTerm ? std::vector<Literal>() : m_literalsOf[term];
        std::stable_sort(literals.begin(), literals.end());
        return literals;
    }

    /// The stretches at which the term's literals hold, on its lines in ascending order, if there are such.
    bool OwnValues(std::size_t term, std::vector<Value>& own) const
    {
        const std::vector<Literal> literals = SortedLiteralsOf(term);
        for (auto first = literals.begin(); first != literals.end();) {
            const auto end = std::upper_bound(first, literals.end(), *first);
            const std::optional<std::uint32_t> stretch = FirstStretch({first, end});
            if (!stretch) {
                return false;
            }
            own.push_back({first->line, *stretch});
            first = end;
        }
        return true;
    }

    /// Another term that is there and holds where the lines have the values, in ascending order, and every other line
    /// is at its start or past its end.
    std::optional<std::uint32_t> HoldingOther(std::size_t term, const std::vector<Value>& values, bool isPastAll)
    {
        const std::vector<Bits>& tree = m_failingAtEnds[isPastAll ? 1 : 0];
        m_failing.clear();
        std::size_t next = 0;
        for (const Value& value : values) {
            ForEachNode(next, value.line, [&](std::size_t node) { m_failing.push_back(tree[node].data()); });
            m_failing.push_back(FailingAt(value.line, value.stretch).data());
            next = value.line + 1;
        }
        ForEachNode(next, m_lines.size(), [&](std::size_t node) { m_failing.push_back(tree[node].data()); });
        for (std::size_t word = 0; word < m_words; ++word) {
            std::uint64_t holding = m_isThere[word];
            if (word == term / 64) {
                holding &= ~(std::uint64_t{1} << (term % 64));
            }
            for (auto failing = m_failing.begin(); holding != 0 && failing != m_failing.end(); ++failing) {
                holding &= ~(*failing)[word];
            }
            if (holding != 0) {
                return static_cast<std::uint32_t>(64 * word + static_cast<std::size_t>(std::countr_zero(holding)));
            }
        }
        return std::nullopt;
    }

    /// A value of a line at which a criterion of the holding term fails, the criteria of this one still hold, and so do
    /// the denials made before on that line where that can be; on a line that this one leaves free if there is one.
    /// Adds the criterion to the denials.
    template <class IsOwn>
    std::optional<Value> Denial(std::size_t term, std::size_t holding, IsOwn isOwn, std::vector<Literal>& denials) const
    {
        std::vector<Literal> members;
        for (const bool isKeepingDenials : {true, false}) {
            for (const bool onOwnLines : {false, true}) {
                for (const Literal& literal : m_literalsOf[holding]) {
                    if (isOwn(literal.line) != onOwnLines) {
                        continue;
                    }
                    const auto onLine = [&](const Literal& other) { return other.line == literal.line; };
                    members.clear();
                    if (term != kNoTerm) {
                        std::copy_if(m_literalsOf[term].begin(), m_literalsOf[term].end(), std::back_inserter(members),
                                     onLine);
                    }
                    if (isKeepingDenials) {
                        std::copy_if(denials.begin(), denials.end(), std::back_inserter(members), onLine);
                    }
                    members.push_back({literal.line, literal.criterion, !literal.isNegated});
                    if (const std::optional<std::uint32_t> stretch = FirstStretch(members)) {
                        if (!isKeepingDenials) {
                            std::erase_if(denials, onLine);
                        }
                        denials.push_back(members.back());
                        return Value{literal.line, *stretch};
                    }
                }
            }
        }
        return std::nullopt;
    }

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
    Simplifier(Formula& formula, Circuit& circuit, HashSet<Literal>& settled)
        : m_formula(formula), m_circuit(circuit), m_settled(settled), m_literalOf(circuit.OfEachNode(formula))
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
        } else if ((op == Op::And || op == Op::Or) && !m_settled.Contains(literal)) {
            if (!m_circuit.CanHold(literal)) {
                literal = Circuit::kFalse;
            } else if (!IsAny(m_circuit.SamplesOf(Circuit::Not(literal)))) {
                // An Or of terms that fails where its index finds no term holding is no tautology.
                if (op == Op::Or) {
                    distinct = DistinctOperands(node);
                    witnesses = WitnessesOf(distinct);
                }
                if (!(witnesses && witnesses->FailsSomewhere()) && !m_circuit.CanHold(Circuit::Not(literal))) {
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
        m_isSettling = operands.size() > 1;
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
    std::vector<Id> WithoutAbsorbed(Id node, std::vector<Id> operands, std::optional<Witnesses>& witnesses)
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
            }
            if (!isNeeded && !isAbsorbed) {
                isNeeded = questions.CanDecideAlone(position, keptAfter);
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
    // What a pass drops can merge two nodes, whose operands the next pass sees side by side.
    Circuit circuit;
    HashSet<Circuit::Literal> settled;
    for (std::size_t weight = SIZE_MAX; formula.Weight() < weight;) {
        weight = formula.Weight();
        Simplifier(formula, circuit, settled).Run();
    }
}

} // namespace platform
