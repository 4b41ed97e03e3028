// The witness index: of each stretch of each line, the set of the terms of an Or that fail there, joined over runs of
// lines in segment trees, from which it tells surely, without the solver, whether the others absorb a term and
// whether a configuration needs it.
#include "core/src/simplify/Witnesses.h"

#include <algorithm>
#include <array>
#include <bit>

namespace platform {

template <class Visit>
void Witnesses::ForEachNode(std::size_t first, std::size_t end, Visit visit) const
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

// Seeks a literal of the holding term whose negation can be met together with this term's literals
// on that line. It tries free lines before own lines, first with the earlier denials kept and then
// without them. It finds nothing only where this term implies each literal of the other, or the
// other has none, so that no further move could make the other fail.
template <class IsOwn>
std::optional<Witnesses::Value> Witnesses::Denial(std::size_t term, std::size_t holding, IsOwn isOwn,
                                                  std::vector<Literal>& denials) const
{
    std::vector<Literal>& members = m_members;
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
                // The negated literal goes in last, because members.back() is recorded as the new
                // denial below.
                members.push_back({literal.line, literal.criterion, !literal.isNegated});
                if (const std::optional<std::uint32_t> stretch = FirstStretch(members)) {
                    // This stretch was found without regard to the earlier denials on the line, so
                    // they may not hold on it and must go. A term that they made fail may then
                    // hold again, which is why the caller bounds its moves.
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

std::optional<Witnesses> Witnesses::Of(Circuit& circuit, const std::vector<Criteria>& terms)
{
    // The limit counts words of 64 bits, with eight sets reckoned for each line; the trees alone
    // take seven. With 1000 terms a set has 16 words, so up to 32768 lines are accepted.
    constexpr std::size_t kMostWords = std::size_t{1} << 22;
    Witnesses witnesses(circuit, terms);
    if (witnesses.m_lines.size() * witnesses.m_words * 8 > kMostWords) {
        return std::nullopt;
    }
    witnesses.IndexTheLines();
    // Assigned, not added: this replaces what FailingAt counted while the trees were built, so
    // that the building is charged by one formula.
    witnesses.m_work = static_cast<std::int64_t>(4 * witnesses.m_lines.size() * witnesses.m_words);
    for (const std::vector<Literal>& literals : witnesses.m_literalsOf) {
        witnesses.m_work += static_cast<std::int64_t>(literals.size());
    }
    return witnesses;
}

// First seeks a single other term that cannot fail where this one holds, then a group whose
// members can each fail on the same one line and which together cover it. A term whose own
// literals contradict each other gets false here too. Uses the shared scratch sets, so calls on
// one index must not overlap.
bool Witnesses::IsAbsorbed(std::size_t term)
{
    const std::optional<std::span<const OwnLine>> ownLines = OwnLinesOf(term);
    if (!ownLines) {
        return false;
    }
    const std::span<const OwnLine> own = *ownLines;
    // The terms that may fail on one line at least where this one holds, and on two at least.
    m_once.assign(m_words, 0);
    // Between the term's own lines its value is free, so any other term with a criterion there may
    // fail there; on an own line only those that fail where this term holds are joined. OwnLinesOf
    // gives the lines in ascending order, which the gaps between them rely on.
    m_twice.assign(m_words, 0);
    std::size_t next = 0;
    for (const OwnLine& line : own) {
        JoinOnLines(next, line.line);
        Join(AddingOf(line), nullptr);
        next = line.line + 1;
    }
    JoinOnLines(next, m_lines.size());
    m_work += static_cast<std::int64_t>(m_words);
    // A bit missing from m_once belongs to a term that fails on no line while this one holds. If
    // this term needs stretches 2 to 3 of a line and another holds on 1 to 3 of it, with no other
    // criteria, the other is never joined and absorbs this one. A term without criteria is never
    // joined either.
    for (std::size_t word = 0; word < m_words; ++word) {
        if ((Others(term, word) & ~m_once[word]) != 0) {
            return true;
        }
    }
    AddingOnOneLine(term, own);
    std::vector<std::pair<std::uint32_t, std::uint32_t>>& adding = m_adding;
    // Pairs sort by line first, so the terms of one line become neighbours and each group can be
    // judged by itself.
    std::sort(adding.begin(), adding.end());
    for (auto first = adding.begin(); first != adding.end();) {
        const auto end =
            std::find_if(first, adding.end(), [&](const auto& entry) { return entry.first != first->first; });
        const auto ownLine =
            std::find_if(own.begin(), own.end(), [&](const OwnLine& of) { return of.line == first->first; });
        // On a line that the term leaves free, the group must cover all stretches from the start
        // to the end. Otherwise it need only cover those where the term holds.
        const std::array<Run, 1> everywhere = {
            {{Start(first->first), static_cast<std::uint32_t>(m_lines[first->first].places.size() + 1)}}};
        // Members of the group hold on their other lines wherever this term does, so covering this
        // one line is enough: one member holding on stretches 0 to 1 and another on 2 to 3 absorb
        // the term together, though neither does alone.
        if (HoldTogetherOn({first, end}, ownLine != own.end() ? std::span<const Run>(ownLine->holding)
                                                              : std::span<const Run>(everywhere))) {
            return true;
        }
        first = end;
    }
    return false;
}

// Starts from the first stretches at which the term's own literals hold and repeatedly makes one
// other holding term fail. Denial keeps the term's literals true on whatever line it moves, so the
// term still holds when no other is left. With kNoTerm there are no own values, and success means
// that no term holds.
bool Witnesses::IsAloneSomewhere(std::size_t term, int moves)
{
    std::vector<Value>& own = m_ownValues;
    own.clear();
    if (!OwnValues(term, own)) {
        return false;
    }
    const auto isOwn = [&](std::uint32_t line) {
        return std::binary_search(own.begin(), own.end(), Value{line, 0}, ByLine);
    };
    // The untouched lines lie at their starts in the first attempt and past their ends in the
    // second. Each attempt begins afresh, as denials made in the one say nothing of the other.
    for (const bool isPastAll : {false, true}) {
        std::vector<Value>& values = m_values;
        values.assign(own.begin(), own.end());
        std::vector<Literal>& denials = m_denials;
        denials.clear();
        // Runs once more than there are moves, so that the configuration after the last move is
        // still examined; with no moves the starting one is checked alone.
        for (int move = 0; move <= moves; ++move) {
            const std::optional<std::uint32_t> holding = HoldingOther(term, values, isPastAll);
            if (!holding) {
                return true;
            }
            const std::optional<Value> moved = Denial(term, *holding, isOwn, denials);
            if (!moved) {
                break;
            }
            // Keeps one value a line, in ascending order, as HoldingOther and this search require;
            // a second move on a line replaces the first.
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

// Groups the literals by line and finds where each group holds. It yields nothing as soon as one
// line has no such stretch, since the term then holds nowhere. The span points into m_ownLines and
// lasts until the next call, which reuses the entries and their storage.
std::optional<std::span<const Witnesses::OwnLine>> Witnesses::OwnLinesOf(std::size_t term)
{
    // Where the term holds on a line on more stretches than this, the terms that fail there are not sought.
    constexpr std::size_t kMostStretches = 8;
    const std::vector<Literal>& literals = SortedLiteralsOf(term);
    std::size_t count = 0;
    for (auto first = literals.begin(); first != literals.end();) {
        // Literals compare by line alone, so this is the end of the literals on the same line.
        const auto end = std::upper_bound(first, literals.end(), *first);
        if (count == m_ownLines.size()) {
            m_ownLines.emplace_back();
        }
        OwnLine& own = m_ownLines[count++];
        own.line = first->line;
        HoldingRuns({first, end}, own.holding);
        std::size_t stretches = 0;
        for (const auto& [from, to] : own.holding) {
            stretches += to - from;
        }
        if (stretches == 0) {
            return std::nullopt;
        }
        // Past the limit AddingOf gives all terms with criteria on the line instead. That set can
        // only be larger, so an absorption may be missed but none is wrongly found; `failing`
        // keeps its old contents and must not be read directly.
        own.isEverywhere = stretches > kMostStretches;
        if (!own.isEverywhere) {
            own.failing.assign(m_words, 0);
            for (const auto& [from, to] : own.holding) {
                for (std::uint32_t stretch = from; stretch < to; ++stretch) {
                    const Bits& failing = FailingAt(first->line, stretch);
                    m_work += static_cast<std::int64_t>(m_words);
                    for (std::size_t word = 0; word < m_words; ++word) {
                        own.failing[word] |= failing[word];
                    }
                }
            }
        }
        first = end;
    }
    return std::span<const OwnLine>(m_ownLines.data(), count);
}

void Witnesses::Join(const Bits& adding, const Bits* addingTwice)
{
    m_work += static_cast<std::int64_t>(m_words);
    for (std::size_t word = 0; word < m_words; ++word) {
        // m_twice must be updated before m_once, or every term added now would seem to have been
        // there already. With m_once 01 and adding 11, m_twice gains 01 and m_once becomes 11. A
        // node over several lines brings in addingTwice, as a term may have criteria on two lines
        // inside that one node.
        m_twice[word] |= (m_once[word] & adding[word]) | (addingTwice != nullptr ? (*addingTwice)[word] : 0);
        m_once[word] |= adding[word];
    }
}

void Witnesses::JoinOnLines(std::size_t first, std::size_t end)
{
    ForEachNode(first, end, [&](std::size_t node) {
        // Leaves stand for a single line and have no entry in m_onTwoLines, which ends where the
        // leaves begin.
        Join(m_onLines[node], node < m_lines.size() ? &m_onTwoLines[node] : nullptr);
    });
}

// m_once and m_twice tell which terms can fail on exactly one line but not on which, so the line
// is sought again among each term's literals. Stopping at the bound leaves groups smaller, which
// can only hide an absorption.
void Witnesses::AddingOnOneLine(std::size_t term, std::span<const OwnLine> own)
{
    constexpr std::size_t kMostAdding = 1024;
    std::vector<std::pair<std::uint32_t, std::uint32_t>>& adding = m_adding;
    adding.clear();
    for (std::size_t word = 0; word < m_words && adding.size() < kMostAdding; ++word) {
        // Each step clears the lowest bit that is set. Bit 3 of word 1 is term 67.
        for (std::uint64_t single = Others(term, word) & m_once[word] & ~m_twice[word];
             single != 0 && adding.size() < kMostAdding; single &= single - 1) {
            const auto other =
                static_cast<std::uint32_t>(64 * word + static_cast<std::size_t>(std::countr_zero(single)));
            for (const Literal& literal : m_literalsOf[other]) {
                const auto line = std::lower_bound(own.begin(), own.end(), literal.line,
                                                   [](const OwnLine& of, std::uint32_t at) { return of.line < at; });
                // Must match how IsAbsorbed joined the lines: any literal on a free line counts,
                // but on an own line only where AddingOf has the term. The first match is the only
                // such line, because the term is not in m_twice.
                if (line == own.end() || line->line != literal.line ||
                    ((AddingOf(*line)[other / 64] >> (other % 64)) & 1U) != 0) {
                    adding.emplace_back(literal.line, other);
                    break;
                }
            }
        }
    }
    m_work += static_cast<std::int64_t>(m_words + adding.size());
}

// Needs at least one pair, all with the same line, and each term must have a literal there. The
// runs must ascend, because the sweep over the stretches never goes back.
bool Witnesses::HoldTogetherOn(std::span<const std::pair<std::uint32_t, std::uint32_t>> terms,
                               std::span<const Run> wanted) const
{
    const std::uint32_t line = terms.front().first;
    // How many of them hold on each stretch, by the changes from one stretch to the next.
    std::vector<std::int32_t>& change = m_change;
    // One entry for each stretch and one more, since a run that reaches the end of the line takes
    // its decrement at places.size() + 1.
    change.assign(m_lines[line].places.size() + 2, 0);
    m_work += static_cast<std::int64_t>(change.size() + terms.size());
    std::vector<Literal>& criteria = m_criteria;
    for (const auto& entry : terms) {
        criteria.clear();
        const std::vector<Literal>& literals = m_literalsOf[entry.second];
        std::copy_if(literals.begin(), literals.end(), std::back_inserter(criteria),
                     [&](const Literal& literal) { return literal.line == line; });
        StartsOf(criteria);
        for (std::size_t run = 0; run + 1 < m_starts.size(); ++run) {
            if (AllHold(criteria, m_starts[run])) {
                // A term holding on stretches 0 and 1 adds 1 at 0 and takes 1 away at 2. If
                // another holds from 2 on, the running count stays at 1 across the change; if it
                // begins at 3, the count is 0 at 2, which fails if 2 is wanted.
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
            // Stretches in the gaps between the runs still change the count, but may go uncovered.
            if (stretch >= from && holding == 0) {
                return false;
            }
        }
    }
    return true;
}

Witnesses::Witnesses(Circuit& circuit, const std::vector<Criteria>& terms)
    : m_words((terms.size() + 63) / 64), m_literalsOf(terms.size()), m_isThere(m_words, ~std::uint64_t{0})
{
    // Clears the bits past the last term, which would otherwise look like terms that never fail.
    // With 70 terms the second word keeps 6 bits, or 63. At a multiple of 64 the last word is full
    // and the mask would wrongly be 0; with no terms there is no last word.
    if (terms.size() % 64 != 0) {
        m_isThere.back() = (std::uint64_t{1} << (terms.size() % 64)) - 1;
    }
    HashMap<std::uint32_t, std::uint32_t> ours;
    HashMap<const Criterion*, Literal> known;
    std::vector<std::vector<std::vector<Circuit::Place>>> borders;
    for (std::uint32_t term = 0; term < terms.size(); ++term) {
        for (const auto& [criterion, isNegated] : terms[term]) {
            // A criterion is known by its address, so terms that share one share its borders too.
            // The sign is not kept with it but taken from each term.
            Literal* literal = known.Find(criterion);
            if (literal == nullptr) {
                const auto next = static_cast<std::uint32_t>(m_lines.size());
                const std::uint32_t line = circuit.LineOf(*criterion);
                // Lines are renumbered densely in the order in which they are met, since they
                // serve as indices into m_lines and as leaves of the trees.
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
        // Borders can become positions only once all places of the line are merged. If one
        // criterion has borders at 2 and 7 and another at 5, the places are 2, 5 and 7, the
        // borders become positions 0 and 2, and 1, and there are four stretches.
        std::sort(places.begin(), places.end());
        places.erase(std::unique(places.begin(), places.end()), places.end());
        for (const std::vector<Circuit::Place>& of : borders[line]) {
            m_lines[line].borders.emplace_back();
            for (const Circuit::Place& border : of) {
                m_lines[line].borders.back().push_back(static_cast<std::uint32_t>(
                    std::lower_bound(places.begin(), places.end(), border) - places.begin()));
            }
        }
        // The sets start out empty, which FailingAt takes to mean not yet computed.
        m_lines[line].failing.resize(places.size() + 1);
    }
}

void Witnesses::IndexTheLines()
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
        // Goes downwards so that both children are joined before their parent. With one line the
        // leaf is node 1 and nothing is joined; node 0 is never used.
        for (std::size_t node = lines; node-- > 1;) {
            join(tree, node);
        }
    }
    m_onLines.resize(2 * lines);
    m_onTwoLines.resize(lines);
    for (std::uint32_t line = 0; line < lines; ++line) {
        m_onLines[lines + line].assign(m_words, 0);
        for (const auto& [term, literal] : m_lines[line].literals) {
            // Several literals of one term on a line set the same bit, so they count as one line.
            m_onLines[lines + line][term / 64] |= std::uint64_t{1} << (term % 64);
        }
    }
    for (std::size_t node = lines; node-- > 1;) {
        join(m_onLines, node);
        const std::size_t left = 2 * node;
        const std::size_t right = 2 * node + 1;
        m_onTwoLines[node].assign(m_words, 0);
        for (std::size_t word = 0; word < m_words; ++word) {
            // A term is on two lines of the node if it is on both sides or already on two lines
            // within one side. Children from `lines` on are leaves and cannot have two.
            m_onTwoLines[node][word] = (m_onLines[left][word] & m_onLines[right][word]) |
                                       (left < lines ? m_onTwoLines[left][word] : 0) |
                                       (right < lines ? m_onTwoLines[right][word] : 0);
        }
    }
}

// A criterion changes its truth at each of its borders, beginning false, so it holds past an odd
// number of them. With borders at positions 0 and 2, stretch 1 has passed one and holds, while
// stretch 3 has passed two and does not. The borders must ascend.
bool Witnesses::Holds(const Literal& literal, std::uint32_t stretch) const
{
    const std::vector<std::uint32_t>& borders = m_lines[literal.line].borders[literal.criterion];
    const auto passed = std::lower_bound(borders.begin(), borders.end(), stretch) - borders.begin();
    return (passed % 2 != 0) != literal.isNegated;
}

// Needs at least one literal, and all of them on one line. Between neighbouring starts no literal
// changes, so callers test just the first stretch of each run. Each call overwrites m_starts.
void Witnesses::StartsOf(std::span<const Literal> literals) const
{
    const std::uint32_t line = literals.front().line;
    m_starts.assign(1, Start(line));
    for (const Literal& literal : literals) {
        for (const std::uint32_t border : m_lines[line].borders[literal.criterion]) {
            // Stretch s lies past the first s places, so the one past the border at position b is
            // b + 1.
            m_starts.push_back(border + 1);
        }
    }
    std::sort(m_starts.begin(), m_starts.end());
    m_starts.erase(std::unique(m_starts.begin(), m_starts.end()), m_starts.end());
    // Closes the last run and is no stretch itself; callers must not test it.
    m_starts.push_back(static_cast<std::uint32_t>(m_lines[line].places.size() + 1));
}

bool Witnesses::AllHold(std::span<const Literal> literals, std::uint32_t stretch) const
{
    return std::all_of(literals.begin(), literals.end(),
                       [&](const Literal& literal) { return Holds(literal, stretch); });
}

void Witnesses::HoldingRuns(std::span<const Literal> literals, std::vector<Run>& runs) const
{
    StartsOf(literals);
    runs.clear();
    for (std::size_t run = 0; run + 1 < m_starts.size(); ++run) {
        if (AllHold(literals, m_starts[run])) {
            // Joins runs that touch, as a border may change one literal without ending the truth
            // of them all. Starts 0, 1, 3 and 5 with the literals holding from 1 and from 3 give
            // the one run from 1 to before 5.
            if (!runs.empty() && runs.back().second == m_starts[run]) {
                runs.back().second = m_starts[run + 1];
            } else {
                runs.emplace_back(m_starts[run], m_starts[run + 1]);
            }
        }
    }
}

std::optional<std::uint32_t> Witnesses::FirstStretch(std::span<const Literal> literals) const
{
    StartsOf(literals);
    // Leaves out the closing entry, which lies past the last stretch.
    const auto first = std::find_if(m_starts.begin(), m_starts.end() - 1,
                                    [&](std::uint32_t stretch) { return AllHold(literals, stretch); });
    return first == m_starts.end() - 1 ? std::nullopt : std::optional(*first);
}

// Filled at the first request and kept. A term is in the set if any of its literals on the line
// fails there. Dropped terms stay in it, so readers must mask with m_isThere.
const Witnesses::Bits& Witnesses::FailingAt(std::uint32_t line, std::uint32_t stretch)
{
    Bits& failing = m_lines[line].failing[stretch];
    if (failing.empty()) {
        failing.assign(m_words, 0);
        m_work += static_cast<std::int64_t>(m_words + m_lines[line].literals.size());
        for (const auto& [term, literal] : m_lines[line].literals) {
            if (!Holds(literal, stretch)) {
                failing[term / 64] |= std::uint64_t{1} << (term % 64);
            }
        }
    }
    return failing;
}

const std::vector<Witnesses::Literal>& Witnesses::SortedLiteralsOf(std::size_t term) const
{
    m_sorted.clear();
    if (term != kNoTerm) {
        m_sorted.assign(m_literalsOf[term].begin(), m_literalsOf[term].end());
    }
    // Sorts a copy, leaving m_literalsOf in each term's own order, which also stays the order
    // within a line.
    std::stable_sort(m_sorted.begin(), m_sorted.end());
    return m_sorted;
}

// Appends to `own`, which the caller must have emptied, and may leave it partly filled when it
// returns false.
bool Witnesses::OwnValues(std::size_t term, std::vector<Value>& own) const
{
    const std::vector<Literal>& literals = SortedLiteralsOf(term);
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

// A term holds in the configuration exactly when it is in none of the sets gathered here: one for
// each value given, and tree nodes for the lines between them. Of several holding terms the one
// with the lowest number is returned. The values must ascend with no line twice, or the gaps would
// be wrong.
std::optional<std::uint32_t> Witnesses::HoldingOther(std::size_t term, const std::vector<Value>& values, bool isPastAll)
{
    const std::vector<Bits>& tree = m_failingAtEnds[isPastAll ? 1 : 0];
    m_failing.clear();
    std::size_t next = 0;
    for (const Value& value : values) {
        ForEachNode(next, value.line, [&](std::size_t node) { m_failing.push_back(tree[node].data()); });
        // Filling this set leaves the pointers already gathered valid, as it allocates only its
        // own storage.
        m_failing.push_back(FailingAt(value.line, value.stretch).data());
        next = value.line + 1;
    }
    ForEachNode(next, m_lines.size(), [&](std::size_t node) { m_failing.push_back(tree[node].data()); });
    m_work += static_cast<std::int64_t>(m_words * m_failing.size());
    for (std::size_t word = 0; word < m_words; ++word) {
        std::uint64_t holding = m_isThere[word];
        // kNoTerm divided by 64 lies far beyond the last word, so no term is then left out.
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

} // namespace platform
