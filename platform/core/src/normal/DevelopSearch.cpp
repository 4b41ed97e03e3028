// Develop's search: the normal form of a node found from it down, as a tree of choices. A branch ends where what it
// holds means false or contains a term that was found, so that the work follows the terms that the result may keep;
// the search gives up, rather than run on, where it passes its bound of work or the size of a normal form.
#include "core/src/normal/Develop.h"

#include <algorithm>

namespace platform::develop {
namespace {

/// The search for the normal form of one node in one sign.
class Searcher {
public:
    Searcher(Developer& developer, std::vector<Mark>& marks, Literal goal, std::size_t maxTerms)
        : m_developer(developer), m_formula(developer.Form()), m_goal(goal), m_maxTerms(maxTerms), m_marks(marks),
          m_found(developer.NewAntichain())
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
            if (m_isTooLarge || m_developer.IsSpent()) {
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
        m_developer.Spend(1);
        if (const Terms* form = m_developer.FormOf(node)) {
            const Term& term = (*form)[operand];
            Status status = Status::Holds;
            for (const Literal literal : term) {
                m_developer.Spend(1);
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
            m_developer.Spend(1);
            if (m_marks[m_trail.back()] == Mark::Holds) {
                m_held.pop_back();
            }
            m_marks[m_trail.back()] = Mark::Free;
        }
    }

    /// Works off the goals that need no choice. False where they contradict.
    bool Propagate()
    {
        while (!m_goals.empty() && m_developer.Spend(1) >= 0) {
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
                m_developer.Spend(static_cast<std::int64_t>(operands.size()));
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
        m_developer.Spend(static_cast<std::int64_t>(literals.size()));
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
        while (!m_developer.IsSpent()) {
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
                m_developer.Earn(m_found.Size() > before ? kStepsPerTerm : 0);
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
                m_developer.Spend(static_cast<std::int64_t>(branch.rest.size()));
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

} // namespace

std::optional<Terms> Search(Developer& developer, std::vector<Mark>& marks, Literal goal, std::size_t maxTerms)
{
    return Searcher(developer, marks, goal, maxTerms).Run();
}

} // namespace platform::develop
