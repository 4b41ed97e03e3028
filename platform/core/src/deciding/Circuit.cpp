// The circuit's gates and what they are built from: the lines of the criteria's variables and their borders, Ands and
// Ors shared by their operands, the sample configurations that settle most questions at once, the check by cases of a
// small cone, and the SAT solver that the rest is asked of, with the count of its work.
#include "core/src/deciding/Circuit.h"

#include <algorithm>
#include <bit>
#include <cstring>

// The solver's own classes, whose type information this file emits, stay out of the exports too.
#pragma GCC visibility push(hidden)
#include <cadical.hpp>
#pragma GCC visibility pop

namespace platform {
namespace {

using Kind = Criterion::Kind;
using Op = Formula::Op;
using Literal = Circuit::Literal;

constexpr std::uint32_t kNoLine = UINT32_MAX;
/// The line of a free variable.
constexpr std::uint32_t kFree = UINT32_MAX - 1;
constexpr std::uint32_t kNoSlot = UINT32_MAX;
constexpr std::uint32_t kNoGate = UINT32_MAX;
constexpr int kUndecided = 0;
constexpr int kSatisfiable = 10;

std::uint32_t GateOf(Literal literal)
{
    return literal / 2;
}

/// The solver's number for the literal: gates are numbered from 1, and a negative number is negated.
int SolverLiteral(Literal literal)
{
    const auto variable = static_cast<int>(GateOf(literal)) + 1;
    return literal % 2 != 0 ? -variable : variable;
}

/// The values of a tree lie on the line branch by branch: first those of a branch, then the branches that leave from
/// them. The value p.y, whose index is p and then y, stands at the place p, -1, y, so that the values of a branch come
/// before anything that leaves from them. An index names a value only if its first and last levels are not 0.
constexpr std::int64_t kOwnValues = -1;

} // namespace

/// Counts the solver's work in one question, conflict by conflict through the clauses that it learns, one for each, and
/// stops the solver once the work passes what the question may spend.
class SolverWork final : public CaDiCaL::Learner, public CaDiCaL::Terminator {
public:
    bool learning(int /*size*/) override
    {
        spent += perConflict;
        return false;
    }
    void learn(int /*literal*/) override {}
    bool terminate() override { return spent >= allowed; }

    std::int64_t perConflict = 1;
    std::int64_t spent = 0;
    std::int64_t allowed = INT64_MAX;
};

Variable::Variable(const Criterion& criterion)
    : kind(criterion.kind), isTree(criterion.isTree),
      scope(criterion.HasGroup() ? criterion.group.key : criterion.model.key),
      subject(kind == Kind::SingleOption ? PLMCfgInGuid() : criterion.subject.key)
{}

Circuit::Circuit() : m_gates{{.first = 0, .count = 0, .line = kNoLine, .samples = {}}} {}

Circuit::~Circuit() = default;

void Circuit::Places::Add(PlaceView levels, std::initializer_list<std::int64_t> rest)
{
    m_levels.insert(m_levels.end(), levels.begin(), levels.end());
    m_levels.insert(m_levels.end(), rest);
    m_ends.push_back(static_cast<std::uint32_t>(m_levels.size()));
}

void Circuit::Places::Truncate(std::size_t size)
{
    m_ends.resize(size);
    m_levels.resize(size == 0 ? 0 : m_ends.back());
}

void Circuit::Places::Remove(std::size_t place)
{
    const std::uint32_t begin = place == 0 ? 0 : m_ends[place - 1];
    const std::uint32_t length = m_ends[place] - begin;
    m_levels.erase(m_levels.begin() + begin, m_levels.begin() + m_ends[place]);
    m_ends.erase(m_ends.begin() + static_cast<std::ptrdiff_t>(place));
    for (std::size_t later = place; later < m_ends.size(); ++later) {
        m_ends[later] -= length;
    }
}

std::vector<Circuit::Place> Circuit::BordersOf(const Criterion& criterion)
{
    Places borders;
    BordersInto(criterion, borders);
    std::vector<Place> places;
    for (std::size_t border = 0; border < borders.Size(); ++border) {
        places.emplace_back(borders[border].begin(), borders[border].end());
    }
    return places;
}

void Circuit::BordersInto(const Criterion& criterion, Places& borders)
{
    borders.Truncate(0);
    if (criterion.kind == Kind::SingleOption) {
        std::array<std::int64_t, 2> halves{};
        std::memcpy(halves.data(), criterion.subject.key.getArray().data(), sizeof halves);
        borders.Add(halves, {0});
        borders.Add(halves, {1});
        return;
    }
    if (!criterion.IsRange()) {
        borders.Add({}, {1});
        return;
    }
    const PlaceView from = criterion.from.index.Levels();
    const PlaceView to = criterion.to.index.Levels();
    if (criterion.isTree && !(from.empty() && to.empty())) {
        TreeBorders(from, to, borders);
    } else if (to.empty() || to.front() == INT64_MAX) {
        borders.Add(from);
    } else if (!ByPlace()(to, from)) {
        borders.Add(from);
        borders.Add({}, {to.front() + 1});
    }
}

/// The way from a value to another goes up a branch to where the next branch leaves, and so on; without an end it is
/// the rest of the start's branch and all that leaves from there on. Only values lie in the stretches and between
/// them, so that every configuration that the solver or a case can take is a value.
void Circuit::TreeBorders(PlaceView from, PlaceView to, Places& borders)
{
    // The place of the value with the first levels of the index and then y; the first value of all is the line's start.
    const auto addValue = [&](PlaceView index, std::size_t levels, std::int64_t y) {
        if (levels == 0 && y == 1) {
            borders.Add({});
        } else {
            borders.Add(index.first(levels), {kOwnValues, y});
        }
    };
    // The place of the first value whose index starts with the first levels of the index and then y, and goes on.
    const auto addFirstBelow = [&](PlaceView index, std::size_t levels, std::int64_t y) {
        borders.Add(index.first(levels), {levels == 0 ? std::max<std::int64_t>(y, 1) : y, kOwnValues, 1});
    };
    // Makes the places from the start on, a start and perhaps an end, a stretch: none where it holds nothing, and one
    // with the stretch before where they touch.
    const auto closeStretch = [&](std::size_t start) {
        if (borders.Size() > start + 1 && !ByPlace()(borders[start], borders[start + 1])) {
            borders.Truncate(start);
        } else if (start > 0 && std::ranges::equal(borders[start - 1], borders[start])) {
            borders.Remove(start);
            borders.Remove(start - 1);
        }
    };
    const std::size_t first = from.empty() ? 0 : from.size() - 1;
    if (first > 0 && from.front() == 0) {
        return;
    }
    if (to.empty()) {
        addValue(from, first, std::max<std::int64_t>(from.back(), 1));
        addFirstBelow(from, first, 0);
        closeStretch(0);
        const std::size_t start = borders.Size();
        addFirstBelow(from, first, from.back());
        if (first > 0) {
            addFirstBelow(from, first - 1, from[first - 1] + 1);
        }
        closeStretch(start);
        return;
    }
    const bool leadsThere = from.empty() || (from.size() <= to.size() && from.back() <= to[first] &&
                                             std::equal(from.begin(), from.end() - 1, to.begin()));
    for (std::size_t level = first; leadsThere && level < to.size() && (level == 0 || to.front() != 0); ++level) {
        const std::size_t start = borders.Size();
        addValue(to, level, level < from.size() ? std::max<std::int64_t>(from.back(), 1) : 1);
        addValue(to, level, to[level] + 1);
        closeStretch(start);
    }
}

std::uint64_t Circuit::Random()
{
    m_random ^= m_random << 13;
    m_random ^= m_random >> 7;
    m_random ^= m_random << 17;
    return m_random;
}

Circuit::Samples Circuit::SamplesOf(Literal literal) const
{
    Samples samples = m_gates[GateOf(literal)].samples;
    if (literal % 2 != 0) {
        for (std::uint64_t& word : samples) {
            word = ~word;
        }
    }
    return samples;
}

/// The samples in which all the literals hold.
Circuit::Samples Circuit::SamplesOfAll(std::span<const Literal> literals) const
{
    Samples all;
    all.fill(~std::uint64_t{0});
    for (const Literal literal : literals) {
        const Samples of = SamplesOf(literal);
        for (std::size_t word = 0; word < kWords; ++word) {
            all[word] &= of[word];
        }
    }
    return all;
}

std::span<const Literal> Circuit::OperandsOf(std::uint32_t gate) const
{
    return std::span<const Literal>(m_operands).subspan(m_gates[gate].first, m_gates[gate].count);
}

Literal Circuit::AtOrPast(std::uint32_t line, PlaceView place)
{
    if (place.empty()) {
        return kTrue;
    }
    auto& inputs = m_lines[line];
    const auto after = inputs.lower_bound(Key(place));
    if (after != inputs.end() && std::ranges::equal(after->first.place, place)) {
        return 2 * after->second;
    }
    // A sample whose value lies between the neighbours lies before or past the new place at random.
    Samples samples{};
    for (std::size_t word = 0; word < kWords; ++word) {
        const std::uint64_t past = after == inputs.end() ? 0 : m_gates[after->second].samples[word];
        const std::uint64_t atOrPastBefore =
            after == inputs.begin() ? ~std::uint64_t{0} : m_gates[std::prev(after)->second].samples[word];
        samples[word] = past | (Random() & atOrPastBefore);
    }
    const auto gate = static_cast<std::uint32_t>(m_gates.size());
    m_gates.push_back({.first = 0, .count = 0, .line = line, .samples = samples});
    auto* const levels = static_cast<std::int64_t*>(m_memory.allocate(place.size_bytes(), alignof(std::int64_t)));
    std::copy(place.begin(), place.end(), levels);
    const auto at = inputs.emplace_hint(after, Key(PlaceView(levels, place.size())), gate);
    m_placeOf.resize(m_gates.size());
    m_placeOf[gate] = at->first.place;
    if (line < m_isLineEncoded.size() && m_isLineEncoded[line]) {
        m_isEncoded.resize(m_gates.size());
        m_isEncoded[gate] = true;
        if (at != inputs.begin()) {
            AddOrder(gate, std::prev(at)->second);
        }
        if (std::next(at) != inputs.end()) {
            AddOrder(std::next(at)->second, gate);
        }
    }
    return 2 * gate;
}

Literal Circuit::And(std::span<const Literal> operands)
{
    m_sorted.assign(operands.begin(), operands.end());
    return AndOfSorted();
}

Literal Circuit::Or(std::span<const Literal> operands)
{
    m_sorted.clear();
    for (const Literal operand : operands) {
        m_sorted.push_back(Not(operand));
    }
    return Not(AndOfSorted());
}

Literal Circuit::AndOfSorted()
{
    std::vector<Literal>& sorted = m_sorted;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::erase(sorted, kTrue);
    if (!sorted.empty() && sorted.front() == kFalse) {
        return kFalse;
    }
    for (std::size_t next = 1; next < sorted.size(); ++next) {
        if (sorted[next] == Not(sorted[next - 1])) {
            return kFalse;
        }
    }
    if (sorted.size() < 2) {
        return sorted.empty() ? kTrue : sorted.front();
    }
    if (2 * (m_andCount + 1) > m_andSlots.size()) {
        // Each And gate again, in twice as many slots.
        m_andSlots.assign(std::max<std::size_t>(64, 2 * m_andSlots.size()), kNoGate);
        for (std::uint32_t gate = 1; gate < m_gates.size(); ++gate) {
            if (m_gates[gate].line == kNoLine) {
                AndSlotOf(OperandsOf(gate)) = gate;
            }
        }
    }
    std::uint32_t& slot = AndSlotOf(sorted);
    if (slot != kNoGate) {
        return 2 * slot;
    }
    const auto gate = static_cast<std::uint32_t>(m_gates.size());
    m_gates.push_back({.first = static_cast<std::uint32_t>(m_operands.size()),
                       .count = static_cast<std::uint32_t>(sorted.size()),
                       .line = kNoLine,
                       .samples = SamplesOfAll(sorted)});
    m_operands.insert(m_operands.end(), sorted.begin(), sorted.end());
    slot = gate;
    ++m_andCount;
    return 2 * gate;
}

std::uint32_t& Circuit::AndSlotOf(std::span<const Literal> operands)
{
    const std::size_t mask = m_andSlots.size() - 1;
    std::size_t slot = (SequenceHash()(operands) * 0x9E3779B97F4A7C15ULL) >> std::countl_zero(mask);
    while (m_andSlots[slot] != kNoGate && !std::ranges::equal(OperandsOf(m_andSlots[slot]), operands)) {
        slot = (slot + 1) & mask;
    }
    return m_andSlots[slot];
}

Literal Circuit::Of(const Criterion& criterion)
{
    // Nothing below adds criteria, so that the slot stays where it is.
    const std::size_t known = m_criteria.Size();
    Literal& literal = m_criteria[criterion];
    if (m_criteria.Size() == known) {
        return literal;
    }
    const std::uint32_t line = m_variables.NumberOf(Variable(criterion));
    while (m_lines.size() <= line) {
        m_lines.emplace_back(&m_memory);
    }
    BordersInto(criterion, m_borders);
    m_stretches.clear();
    for (std::size_t border = 0; border < m_borders.Size(); border += 2) {
        const Literal start = AtOrPast(line, m_borders[border]);
        m_stretches.push_back(border + 1 < m_borders.Size() ? And(start, Not(AtOrPast(line, m_borders[border + 1])))
                                                            : start);
    }
    literal = Or(m_stretches);
    return literal;
}

Literal Circuit::Of(const PLMCfgEeDnf::Term& term)
{
    std::vector<Literal> factors;
    for (const auto& [criterion, isNegated] : term) {
        factors.push_back(isNegated ? Not(Of(criterion)) : Of(criterion));
    }
    return And(factors);
}

std::vector<Literal> Circuit::OfEachNode(const Formula& formula)
{
    std::vector<Literal> literals;
    OfEachNode(formula, literals);
    return literals;
}

Literal Circuit::Of(const Formula& formula)
{
    if (formula.Weight() > kMostWeight) {
        m_workLeft = 0;
        throw Undecided();
    }
    OfEachNode(formula, m_nodes);
    return m_nodes.back();
}

void Circuit::OfEachNode(const Formula& formula, std::vector<Literal>& literals)
{
    literals.resize(formula.Size());
    for (Formula::Id node = 0; node < formula.Size(); ++node) {
        const Op op = formula.OpOf(node);
        m_operandsOfNode.clear();
        for (const Formula::Id operand : formula.OperandsOf(node)) {
            m_operandsOfNode.push_back(literals[operand]);
        }
        switch (op) {
        case Op::Leaf:
            literals[node] = Of(formula.CriterionOf(node));
            break;
        case Op::Not:
            literals[node] = Not(m_operandsOfNode.front());
            break;
        case Op::And:
            literals[node] = And(m_operandsOfNode);
            break;
        case Op::Or:
            literals[node] = Or(m_operandsOfNode);
            break;
        default:
            literals[node] = op == Op::True ? kTrue : kFalse;
        }
    }
}

bool Circuit::CanHold(std::span<const Literal> literals, Witness* witness)
{
    const Samples all = SamplesOfAll(literals);
    for (std::size_t word = 0; word < kWords; ++word) {
        if (all[word] != 0) {
            if (witness != nullptr) {
                witness->sample = 64 * word + static_cast<std::size_t>(std::countr_zero(all[word]));
            }
            return true;
        }
    }
    if (std::find(literals.begin(), literals.end(), kFalse) != literals.end()) {
        return false;
    }
    if (witness == nullptr) {
        if (const std::optional<bool> byCases = CanHoldByCases(literals)) {
            return *byCases;
        }
    }
    for (const Literal literal : literals) {
        Prepare(literal);
    }
    for (const Literal literal : literals) {
        m_solver->assume(SolverLiteral(literal));
    }
    if (witness != nullptr) {
        witness->sample = SIZE_MAX;
    }
    return Solve();
}

/// Tries every configuration that the inputs below the literals can tell apart, 64 at a time, where they are few.
std::optional<bool> Circuit::CanHoldByCases(std::span<const Literal> literals)
{
    const std::optional<std::uint64_t> cases = SmallCone(literals);
    if (!cases) {
        return std::nullopt;
    }
    // The inputs of each line together, in the order of their places: a case puts the value of each line past the
    // first few of its inputs.
    m_lineEnds.clear();
    std::uint32_t end = 0;
    for (const std::uint32_t line : m_coneLines) {
        const std::uint32_t begin = end;
        end += m_inputsOn[line];
        m_lineEnds.push_back(end);
        m_inputsOn[line] = begin;
    }
    m_inputs.resize(end);
    for (std::uint32_t slot = 0; slot < m_cone.size(); ++slot) {
        m_slotOf[m_cone[slot]] = slot;
        if (const std::uint32_t line = m_gates[m_cone[slot]].line; line != kNoLine) {
            m_inputs[m_inputsOn[line]++] = m_cone[slot];
        }
    }
    for (std::uint32_t line = 0, begin = 0; line < m_lineEnds.size(); begin = m_lineEnds[line++]) {
        std::sort(m_inputs.begin() + begin, m_inputs.begin() + m_lineEnds[line],
                  [&](std::uint32_t a, std::uint32_t b) { return ByPlace()(m_placeOf[a], m_placeOf[b]); });
    }
    bool canHold = false;
    for (std::uint64_t first = 0; first < *cases && !canHold; first += 64) {
        canHold = AnyCase(literals, first, std::min<std::uint64_t>(64, *cases - first));
    }
    ForgetCone();
    return canHold;
}

/// Puts the gates below the literals in the cone, in ascending order, each marked, and counts the inputs of each line
/// among them; gives the number of cases that they tell apart, unless the gates are many, hold a free variable or tell
/// too many cases apart.
std::optional<std::uint64_t> Circuit::SmallCone(std::span<const Literal> literals)
{
    constexpr std::size_t kMostGates = 4096;
    constexpr std::uint64_t kMostCases = 4096;
    m_slotOf.resize(m_gates.size(), kNoSlot);
    m_inputsOn.resize(m_lines.size());
    m_cone.clear();
    m_coneLines.clear();
    m_pending.clear();
    for (const Literal literal : literals) {
        m_pending.push_back(GateOf(literal));
    }
    std::uint64_t cases = 1;
    while (!m_pending.empty()) {
        const std::uint32_t gate = m_pending.back();
        m_pending.pop_back();
        if (m_slotOf[gate] != kNoSlot) {
            continue;
        }
        m_slotOf[gate] = 0;
        m_cone.push_back(gate);
        const std::uint32_t line = m_gates[gate].line;
        if (line != kNoLine && line != kFree) {
            // Cases are the product of each line's count of inputs plus one.
            std::uint32_t& count = m_inputsOn[line];
            if (count == 0) {
                m_coneLines.push_back(line);
            }
            cases = cases / (count + 1) * (count + 2);
            ++count;
        }
        if (m_cone.size() > kMostGates || line == kFree || cases > kMostCases) {
            ForgetCone();
            return std::nullopt;
        }
        for (const Literal operand : OperandsOf(gate)) {
            m_pending.push_back(GateOf(operand));
        }
    }
    std::sort(m_cone.begin(), m_cone.end());
    return cases;
}

void Circuit::ForgetCone()
{
    for (const std::uint32_t gate : m_cone) {
        m_slotOf[gate] = kNoSlot;
    }
    for (const std::uint32_t line : m_coneLines) {
        m_inputsOn[line] = 0;
    }
}

/// Whether the literals all hold in one of the cases from the first on, of which there are at most 64.
bool Circuit::AnyCase(std::span<const Literal> literals, std::uint64_t first, std::uint64_t lanes)
{
    m_words.resize(m_cone.size());
    // Case c puts line l past as many of its inputs as the l-th digit of c, in the base of each line's count plus one.
    std::uint64_t radix = 1;
    for (std::uint32_t line = 0, begin = 0; line < m_lineEnds.size(); begin = m_lineEnds[line++]) {
        const std::uint64_t count = m_lineEnds[line] - begin;
        m_lanesAt.assign(count + 1, 0);
        std::uint64_t digit = (first / radix) % (count + 1);
        std::uint64_t below = first % radix;
        for (std::uint64_t lane = 0; lane < lanes; ++lane) {
            m_lanesAt[digit] |= std::uint64_t{1} << lane;
            if (++below == radix) {
                below = 0;
                digit = digit == count ? 0 : digit + 1;
            }
        }
        // An input holds in the lanes whose digit is past it.
        std::uint64_t past = 0;
        for (std::uint64_t input = count; input-- > 0;) {
            past |= m_lanesAt[input + 1];
            m_words[m_slotOf[m_inputs[begin + input]]] = past;
        }
        radix *= count + 1;
    }
    const auto wordOf = [&](Literal literal) {
        const std::uint64_t word = m_words[m_slotOf[GateOf(literal)]];
        return literal % 2 != 0 ? ~word : word;
    };
    for (std::uint32_t slot = 0; slot < m_cone.size(); ++slot) {
        if (m_gates[m_cone[slot]].line == kNoLine) {
            std::uint64_t word = m_cone[slot] == 0 ? 0 : ~std::uint64_t{0};
            for (const Literal operand : OperandsOf(m_cone[slot])) {
                word &= wordOf(operand);
            }
            m_words[slot] = word;
        }
    }
    std::uint64_t all = lanes == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << lanes) - 1;
    for (const Literal literal : literals) {
        all &= wordOf(literal);
    }
    return all != 0;
}

void Circuit::Forget()
{
    m_solver.reset();
    m_isEncoded.clear();
    m_isLineEncoded.clear();
}

std::vector<bool> Circuit::Needed(std::span<const Literal> literals)
{
    std::vector<bool> isNeeded(literals.size(), true);
    if (std::find(literals.begin(), literals.end(), kFalse) != literals.end()) {
        return isNeeded;
    }
    for (const Literal literal : literals) {
        Prepare(literal);
    }
    for (const Literal literal : literals) {
        m_solver->assume(SolverLiteral(literal));
    }
    if (Solve()) {
        return isNeeded;
    }
    for (std::size_t position = 0; position < literals.size(); ++position) {
        isNeeded[position] = m_solver->failed(SolverLiteral(literals[position]));
    }
    return isNeeded;
}

/// A conflict costs more, the more clauses the solver holds: its search between two conflicts and its analysis of one
/// pass over the clauses that it watches, and where each conflict touches many of them the conflicts alone would let
/// one question run for seconds.
std::int64_t Circuit::WorkOfAConflict(std::int64_t clauses)
{
    return 1 + clauses / kClausesPerWork;
}

bool Circuit::Solve()
{
    if (m_workLeft <= 0) {
        throw Undecided();
    }
    const std::int64_t allowed = std::min(kMostWorkOfAQuestion, m_workLeft);
    m_work->perConflict = WorkOfAConflict(m_solver->irredundant());
    m_work->spent = 0;
    m_work->allowed = allowed;
    // Each conflict costs at least one: the solver stops there too, should it not ask the terminator in time.
    m_solver->limit("conflicts", static_cast<int>(std::min<std::int64_t>(kMostConflicts, allowed)));
    const int result = m_solver->solve();
    if (m_workLeft != INT64_MAX) {
        // A question that the solver answers without a conflict still costs something.
        m_workLeft -= std::max<std::int64_t>(m_work->spent, m_isQuestionAConflict ? m_work->perConflict : 1);
        // Where what the call had left was the tighter limit, the solver stopped at it, by its work or by as many
        // conflicts; where the limit of one question was, what the call has left goes on.
        if (result == kUndecided && allowed < kMostWorkOfAQuestion &&
            (m_work->spent >= allowed || allowed <= kMostConflicts)) {
            m_workLeft = 0;
        }
    }
    if (result == kUndecided) {
        throw Undecided();
    }
    return result == kSatisfiable;
}

bool Circuit::HoldsIn(const Witness& witness, Literal literal)
{
    if (witness.sample != SIZE_MAX) {
        return ((SamplesOf(literal)[witness.sample / 64] >> (witness.sample % 64)) & 1U) != 0;
    }
    return m_solver->val(SolverLiteral(literal)) > 0;
}

void Circuit::Prepare(Literal literal)
{
    if (!m_solver) {
        m_solver = std::make_unique<CaDiCaL::Solver>();
        // The solver times its phases by the clock of the process by default, which asks the kernel for the times of
        // all its threads a few times a question, and where many threads ask questions at once costs more than the
        // questions themselves. The wall clock is read without the kernel; the times serve only its statistics.
        m_solver->set("realtime", 1);
        m_solver->set("profile", 0);
        if (!m_work) {
            m_work = std::make_unique<SolverWork>();
        }
        m_solver->connect_learner(m_work.get());
        m_solver->connect_terminator(m_work.get());
        m_solver->add(SolverLiteral(kTrue));
        m_solver->add(0);
    }
    Encode(literal);
}

Literal Circuit::Free()
{
    const auto gate = static_cast<std::uint32_t>(m_gates.size());
    m_gates.push_back({.first = 0, .count = 0, .line = kFree, .samples = {}});
    return 2 * gate;
}

void Circuit::Require(Literal condition, std::span<const Literal> literals)
{
    Prepare(condition);
    for (const Literal literal : literals) {
        Prepare(literal);
    }
    m_solver->add(-SolverLiteral(condition));
    for (const Literal literal : literals) {
        m_solver->add(SolverLiteral(literal));
    }
    m_solver->add(0);
}

std::optional<Circuit::Place> Circuit::FirstValue(std::span<const std::pair<const Criterion*, bool>> literals)
{
    std::vector<std::vector<Place>> borders;
    std::vector<Place> starts = {Place()};
    for (const auto& [criterion, isNegated] : literals) {
        borders.push_back(BordersOf(*criterion));
        starts.insert(starts.end(), borders.back().begin(), borders.back().end());
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    // A stretch between two starts has one value for all the criteria: count, for each, how many literals hold.
    std::vector<std::int64_t> change(starts.size() + 1);
    for (std::size_t literal = 0; literal < literals.size(); ++literal) {
        std::vector<std::size_t> runs = {0};
        for (const Place& border : borders[literal]) {
            runs.push_back(
                static_cast<std::size_t>(std::lower_bound(starts.begin(), starts.end(), border) - starts.begin()));
        }
        runs.push_back(starts.size());
        for (std::size_t run = literals[literal].second ? 0 : 1; run + 1 < runs.size(); run += 2) {
            ++change[runs[run]];
            --change[runs[run + 1]];
        }
    }
    std::int64_t holding = 0;
    for (std::size_t stretch = 0; stretch < starts.size(); ++stretch) {
        holding += change[stretch];
        if (holding == static_cast<std::int64_t>(literals.size())) {
            return starts[stretch];
        }
    }
    return std::nullopt;
}

bool Circuit::CanAllHold(std::span<const std::pair<const Criterion*, bool>> literals)
{
    HashMap<Variable, std::vector<std::pair<const Criterion*, bool>>, Variable::Hash> byVariable;
    for (const auto& literal : literals) {
        byVariable[Variable(*literal.first)].push_back(literal);
    }
    return std::all_of(byVariable.begin(), byVariable.end(),
                       [](const auto& entry) { return FirstValue(entry.value).has_value(); });
}

/// Gives the solver the clauses of the gates below the literal that it lacks.
void Circuit::Encode(Literal literal)
{
    m_isEncoded.resize(m_gates.size());
    m_isEncoded[0] = true;
    std::vector<std::uint32_t> pending = {GateOf(literal)};
    while (!pending.empty()) {
        const std::uint32_t gate = pending.back();
        pending.pop_back();
        if (m_isEncoded[gate]) {
            continue;
        }
        if (m_gates[gate].line == kFree) {
            m_isEncoded[gate] = true;
            continue;
        }
        if (m_gates[gate].line != kNoLine) {
            EncodeLine(m_gates[gate].line);
            continue;
        }
        m_isEncoded[gate] = true;
        // The gate holds exactly when all its operands do.
        const int output = SolverLiteral(2 * gate);
        for (const Literal operand : OperandsOf(gate)) {
            m_solver->add(-output);
            m_solver->add(SolverLiteral(operand));
            m_solver->add(0);
            pending.push_back(GateOf(operand));
        }
        m_solver->add(output);
        for (const Literal operand : OperandsOf(gate)) {
            m_solver->add(-SolverLiteral(operand));
        }
        m_solver->add(0);
    }
}

void Circuit::AddOrder(std::uint32_t later, std::uint32_t earlier)
{
    m_solver->add(-SolverLiteral(2 * later));
    m_solver->add(SolverLiteral(2 * earlier));
    m_solver->add(0);
}

/// An input is past a place only if it is past the places before it. A line is encoded whole, and an input added to
/// it later with its neighbours.
void Circuit::EncodeLine(std::uint32_t line)
{
    m_isLineEncoded.resize(m_lines.size());
    m_isLineEncoded[line] = true;
    std::uint32_t earlier = UINT32_MAX;
    for (const auto& [place, input] : m_lines[line]) {
        m_isEncoded[input] = true;
        if (earlier != UINT32_MAX) {
            AddOrder(input, earlier);
        }
        earlier = input;
    }
}

} // namespace platform
