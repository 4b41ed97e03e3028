// The circuit that decides what expressions mean: a graph of And gates over the lines of the criteria's variables,
// with sample configurations and a SAT solver behind it; and Decided, which turns a question that the solver leaves
// undecided into a failure and its error lines.
#pragma once

#include "core/Filter.h"
#include "core/src/expressions/Hashing.h"
#include "system/Status.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <memory_resource>
#include <optional>
#include <span>

// What this header declares serves the library alone, and stays out of its exports.
#pragma GCC visibility push(hidden)

namespace CaDiCaL {
class Solver;
}

namespace platform {

class SolverWork;

/// What a criterion is about. Criteria of different variables are independent of each other.
struct Variable {
    explicit Variable(const Criterion& criterion);

    Criterion::Kind kind;
    bool isTree;
    PLMCfgInGuid scope;
    PLMCfgInGuid subject;

    struct Hash {
        std::size_t operator()(const Variable& variable) const
        {
            return MixHash(variable.scope.Hash(), variable.subject.Hash());
        }
    };

    friend bool operator==(const Variable&, const Variable&) = default;
};

/// Expressions as a graph of And gates with negated edges, and the questions on their meaning, which a SAT solver
/// decides.
///
/// The values of each variable lie on a line, and a criterion holds on stretches of it. An input of the graph stands
/// for "the value lies at or past this place", for each place at which some criterion begins or ceases to hold; the
/// solver is told that an input implies the ones of the places before it. On the line of a tree every place is that of
/// a value, so that whatever lies between two places holds a value too. Options of a single-selection feature are
/// points on the feature's line, so that they exclude each other; a multiple-selection option, a change and an
/// inherited effectivity are variables with two values.
///
/// Every gate also carries its value in a number of sample configurations, which settle most questions before the
/// solver is asked: two gates that differ in a sample are not equal. A question whose inputs tell few configurations
/// apart is decided by trying each of them. The graph only grows; one circuit serves one thread.
///
/// The solver's work is counted by its conflicts, each weighed by the clauses that the solver holds (see
/// WorkOfAConflict), so that a bound in work bounds the time of a question on a small formula and on a large one alike,
/// and still does not depend on the machine or its load. The solver may spend kMostWorkOfAQuestion, and meet at most
/// kMostConflicts, in answering one question, and all the questions together as much as LimitWork allows; a question
/// that it leaves undecided then throws Undecided. Each public operation of the core that asks a circuit catches it
/// (see Decided).
class Circuit {
public:
    /// Thrown where the solver meets its limit. It never leaves the core.
    struct Undecided {};
    /// The limits of one question, counted in the solver's own work so that an answer does not depend on the machine or
    /// its load. Below kClausesPerWork clauses a conflict costs one, so that there the conflicts bound a question.
    static constexpr int kMostConflicts = 10'000;
    static constexpr std::int64_t kMostWorkOfAQuestion = 32'768;
    static constexpr std::int64_t kClausesPerWork = 4096;

    /// The work of one conflict of a solver that holds this many clauses.
    static std::int64_t WorkOfAConflict(std::int64_t clauses);
    /// The most that the forms of one call may weigh together (see Formula::Weight). Building their gates and handing
    /// their clauses to the solver cost time by their weight before any question is asked, as much as the questions
    /// themselves may spend, so that a call on heavier forms is left undecided at once, as one whose questions spend
    /// all that the call may: Of(const Formula&) throws Undecided for a form past it.
    static constexpr std::size_t kMostWeight = 2'500'000;

    /// A gate and a sign: twice the gate's number, and one more when it is negated.
    using Literal = std::uint32_t;
    static constexpr Literal kFalse = 0;
    static constexpr Literal kTrue = 1;
    static constexpr Literal Not(Literal literal) { return literal ^ 1U; }

    /// The samples, 64 to a word.
    static constexpr std::size_t kWords = 4;
    using Samples = std::array<std::uint64_t, kWords>;

    Circuit();
    ~Circuit();
    Circuit(const Circuit&) = delete;
    Circuit& operator=(const Circuit&) = delete;

    /// The number of gates.
    std::size_t Size() const { return m_gates.size(); }

    Literal Of(const Criterion& criterion);
    Literal Of(const PLMCfgEeDnf::Term& term);
    Literal Of(const Formula& formula);
    /// The literal of each node of the formula, the root last.
    std::vector<Literal> OfEachNode(const Formula& formula);

    Literal And(std::span<const Literal> operands);
    Literal Or(std::span<const Literal> operands);
    Literal And(Literal left, Literal right) { return And(std::array{left, right}); }
    Literal Or(Literal left, Literal right) { return Or(std::array{left, right}); }

    /// A configuration in which some literals hold: a sample, or the solver's last answer.
    struct Witness {
        std::size_t sample = SIZE_MAX; ///< none for the solver's
    };

    /// Whether all the literals hold in some configuration, and if so, one.
    bool CanHold(std::span<const Literal> literals, Witness* witness = nullptr);
    bool CanHold(Literal literal) { return CanHold({&literal, 1}); }
    bool Implies(Literal from, Literal to) { return !CanHold(std::array{from, Not(to)}); }
    bool AreEqual(Literal left, Literal right)
    {
        return left == right || (Implies(left, right) && Implies(right, left));
    }

    /// Lets the solver go, so that the next questions take a solver that knows only what they need.
    void Forget();

    /// The work that the solver may still spend in all the questions to come, together, counted as WorkOfAConflict
    /// weighs each conflict, and at least one for a question, or at least the work of one conflict where each question
    /// is to cost that: for work that asks many questions, each of which may propagate through the whole formula
    /// without a conflict. Unbounded until this is called. A question that needs more throws Undecided, and so does
    /// every later one.
    void LimitWork(std::int64_t work, bool isQuestionAConflict = false)
    {
        m_workLeft = work;
        m_isQuestionAConflict = isQuestionAConflict;
    }
    /// Whether a question was left undecided because the work that LimitWork allowed ran out, rather than by the limit
    /// of one question.
    bool IsWorkSpent() const { return m_workLeft <= 0; }

    /// For literals that cannot all hold: of each, whether the solver's proof of that uses it. Those it uses cannot
    /// all hold either.
    std::vector<bool> Needed(std::span<const Literal> literals);

    /// The literal's value in each sample.
    Samples SamplesOf(Literal literal) const;
    /// The literal's value in the configuration, which the solver keeps until it is next asked. The solver must know
    /// the literal before it is asked: see Prepare.
    bool HoldsIn(const Witness& witness, Literal literal);
    /// Gives the literal to the solver.
    void Prepare(Literal literal);

    /// A variable that only clauses given with Require constrain. No sample shows it true, so that every question
    /// about it goes to the solver.
    Literal Free();
    /// Tells the solver that where the condition holds, one of the literals does.
    void Require(Literal condition, std::span<const Literal> literals);

    /// Whether criteria, each true or negated, can all hold; decided on their variables' lines, without the solver.
    static bool CanAllHold(std::span<const std::pair<const Criterion*, bool>> literals);

    /// A place on a variable's line; places are in lexicographic order, and the empty one is before every value.
    using Place = std::vector<std::int64_t>;

    /// The places, in ascending order, at which the criterion begins and ceases to hold, by turns.
    static std::vector<Place> BordersOf(const Criterion& criterion);

    /// The number of the criterion's line.
    std::uint32_t LineOf(const Criterion& criterion) { return m_variables.NumberOf(Variable(criterion)); }
    /// The first value of a line at which the criteria of the line, each true or negated, all hold.
    static std::optional<Place> FirstValue(std::span<const std::pair<const Criterion*, bool>> literals);

    using PlaceView = std::span<const std::int64_t>;

    /// Lexicographic order.
    struct ByPlace {
        using is_transparent = void;
        bool operator()(PlaceView left, PlaceView right) const
        {
            return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
        }
    };

    /// Places end to end, so that a list of them allocates nothing once its storage has grown.
    class Places {
    public:
        std::size_t Size() const { return m_ends.size(); }
        PlaceView operator[](std::size_t place) const
        {
            const std::size_t begin = place == 0 ? 0 : m_ends[place - 1];
            return PlaceView(m_levels).subspan(begin, m_ends[place] - begin);
        }
        /// Adds the place of the levels and then the rest; the levels do not lie in this list.
        void Add(PlaceView levels, std::initializer_list<std::int64_t> rest = {});
        /// Keeps the first places.
        void Truncate(std::size_t size);
        void Remove(std::size_t place);

    private:
        std::vector<std::int64_t> m_levels;
        std::vector<std::uint32_t> m_ends;
    };

    /// BordersOf, into a list that it empties first.
    static void BordersInto(const Criterion& criterion, Places& borders);

private:
    /// A place that is not the line's start, with its first level at hand, so that a search of a line mostly reads only
    /// the line's nodes.
    struct Key {
        explicit Key(PlaceView levels) : first(levels.front()), place(levels) {}

        std::int64_t first;
        PlaceView place;
    };
    struct ByKey {
        bool operator()(const Key& left, const Key& right) const
        {
            return left.first != right.first ? left.first < right.first
                                             : ByPlace()(left.place.subspan(1), right.place.subspan(1));
        }
    };

    void OfEachNode(const Formula& formula, std::vector<Literal>& literals);
    static void TreeBorders(PlaceView from, PlaceView to, Places& borders);

    struct Gate {
        std::uint32_t first; ///< of its operands
        std::uint32_t count; ///< an input has none
        std::uint32_t line;  ///< of an input
        Samples samples;
    };

    /// The input of "at or past the place" on the variable's line, which is true for the line's start.
    Literal AtOrPast(std::uint32_t line, PlaceView place);
    /// The And of the literals in m_sorted, which it sorts.
    Literal AndOfSorted();
    /// The slot of the And gate of the operands, sorted and distinct, or the free one where it belongs.
    std::uint32_t& AndSlotOf(std::span<const Literal> operands);
    std::span<const Literal> OperandsOf(std::uint32_t gate) const;
    Samples SamplesOfAll(std::span<const Literal> literals) const;
    void Encode(Literal literal);
    std::optional<bool> CanHoldByCases(std::span<const Literal> literals);
    std::optional<std::uint64_t> SmallCone(std::span<const Literal> literals);
    /// Unmarks the gates of the cone and its lines.
    void ForgetCone();
    bool AnyCase(std::span<const Literal> literals, std::uint64_t first, std::uint64_t lanes);
    void EncodeLine(std::uint32_t line);
    /// Whether the literals that the solver assumes can all hold; throws Undecided where it meets its limit.
    bool Solve();
    /// Tells the solver that the later input implies the earlier.
    void AddOrder(std::uint32_t later, std::uint32_t earlier);
    std::uint64_t Random();

    /// Holds the places of the lines and their nodes, and lets them all go at once.
    std::pmr::monotonic_buffer_resource m_memory;
    std::vector<Gate> m_gates;
    std::vector<Literal> m_operands;
    /// The And gates by their operands, open addressed; kNoGate marks a free slot.
    std::vector<std::uint32_t> m_andSlots;
    std::size_t m_andCount = 0;
    Numbering<Variable, Variable::Hash> m_variables;
    /// Of each variable, its inputs by their places.
    std::vector<std::pmr::map<Key, std::uint32_t, ByKey>> m_lines;
    /// Of each input, its place.
    std::vector<PlaceView> m_placeOf;
    HashMap<Criterion, Literal> m_criteria;
    std::uint64_t m_random = 0x9E3779B97F4A7C15ULL;

    /// Counts the solver's work in the question under way, and stops it at its limit; it outlives the solver.
    std::unique_ptr<SolverWork> m_work;
    std::unique_ptr<CaDiCaL::Solver> m_solver;
    std::int64_t m_workLeft = INT64_MAX;
    bool m_isQuestionAConflict = false;
    std::vector<bool> m_isEncoded;
    std::vector<bool> m_isLineEncoded;

    // Storage that the calls reuse.
    Places m_borders;
    std::vector<Literal> m_sorted;
    std::vector<Literal> m_stretches;
    std::vector<Literal> m_nodes;
    std::vector<Literal> m_operandsOfNode;
    /// The gates below the literals of a question, in ascending order.
    std::vector<std::uint32_t> m_cone;
    std::vector<std::uint32_t> m_pending;
    /// The lines of the cone's inputs, and of each line the number of its inputs there, 0 for the others.
    std::vector<std::uint32_t> m_coneLines;
    std::vector<std::uint32_t> m_inputsOn;
    /// The inputs of the cone by line, each line's in the order of their places, and the end of each line's.
    std::vector<std::uint32_t> m_inputs;
    std::vector<std::uint32_t> m_lineEnds;
    /// Of each gate of the cone, its value in each case under way; of each count of a line's inputs, the cases that
    /// put its value past that many.
    std::vector<std::uint64_t> m_words;
    std::vector<std::uint64_t> m_lanesAt;
    /// Of each gate, its place in the cone under way.
    std::vector<std::uint32_t> m_slotOf;
};

/// Writes the two error lines of a refusal, such as a question left undecided: the message is one whole literal.
void WriteRefusal(const char* message, int line, const char* file);

/// Runs work that asks circuits and gives its status, or E_FAIL and the error lines where the solver meets its limit.
/// The work must change nothing that it does not give back before it has all its answers.
template <class Work>
HRESULT Decided(const char* message, Work&& work, int line = __builtin_LINE(), const char* file = __builtin_FILE())
{
    try {
        return work();
    } catch (const Circuit::Undecided&) {
        WriteRefusal(message, line, file);
        return E_FAIL;
    }
}

} // namespace platform

#pragma GCC visibility pop
