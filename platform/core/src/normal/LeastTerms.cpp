// The lower bound on terms, node by node: of each node in each sign, a number of terms that no normal form of it has
// fewer of, and the fewest criteria that one of its terms holds, so that develop may refuse by them.
#include "core/src/normal/LeastTerms.h"

#include "core/src/deciding/Circuit.h"

#include <algorithm>
#include <limits>

namespace platform::develop {

// Gathers the lines of all operands, then sorts them and drops repeats. `lines` may be an entry of
// `linesBelow`, as both callers pass it, but not that of an operand, since it is cleared before
// the operands are read.
bool UniteLines(std::span<const Id> operands, const std::vector<std::vector<std::uint32_t>>& linesBelow,
                const std::vector<bool>& isWide, std::size_t most, std::vector<std::uint32_t>& lines)
{
    lines.clear();
    bool isNodeWide = false;
    for (const Id operand : operands) {
        // A wide operand has no lines of its own to show, so its flag must be carried up, or the
        // node would seem to share nothing.
        isNodeWide = isNodeWide || isWide[operand];
        lines.insert(lines.end(), linesBelow[operand].begin(), linesBelow[operand].end());
    }
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    if (isNodeWide || lines.size() > most) {
        lines.clear();
        return true;
    }
    return false;
}

// The formula and both vectors are held by reference and must outlive this object. `m_least` and
// `m_fewest` have two slots for each node, one for each sign.
LeastTerms::LeastTerms(const Formula& formula, const std::vector<std::uint32_t>& lineOf,
                       const std::vector<std::optional<bool>>& constantOf)
    : m_formula(formula), m_lineOf(lineOf), m_constantOf(constantOf), m_least(2 * std::size_t{formula.Size()}),
      m_fewest(m_least.size()), m_constant(formula.Size()), m_lines(formula.Size()), m_isWide(formula.Size()),
      m_users(formula.Size()), m_isPending(formula.Size())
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

// Goes through the nodes in ascending order, which relies on operands having smaller ids than the
// nodes that use them. Where `isFree` is given, `holds` must be too, since the leaves that are not
// free take their values from it.
double LeastTerms::Of(const std::vector<bool>* holds, const std::vector<bool>* isFree)
{
    for (Id node = 0; node < m_formula.Size(); ++node) {
        Evaluate(node, holds, isFree);
    }
    return m_least[Signed(m_formula.Root(), false)];
}

// Needs an earlier call of `Of` with the same `holds`: nodes that are not above the given lines
// keep their old results, and these may rest on that configuration.
double LeastTerms::Update(std::span<const std::uint32_t> lines, const std::vector<bool>& holds,
                          const std::vector<bool>& isFree)
{
    std::vector<Id> pending;
    for (const std::uint32_t line : lines) {
        for (const Id leaf : m_leavesOn[line]) {
            Mark(leaf, pending);
        }
    }
    // `pending` grows while it is walked, until it has everything above the changed leaves; hence
    // the index, as an iterator would not outlive a `push_back`.
    for (std::size_t next = 0; next < pending.size(); ++next) {
        for (const Id user : m_users[pending[next]]) {
            Mark(user, pending);
        }
    }
    // The walk can reach a node before another of its operands. Sorting by id puts operands first
    // again, so that no node is evaluated from stale values.
    std::sort(pending.begin(), pending.end());
    for (const Id node : pending) {
        m_isPending[node] = false;
        Evaluate(node, &holds, &isFree);
    }
    return m_least[Signed(m_formula.Root(), false)];
}

void LeastTerms::Mark(Id node, std::vector<Id>& pending)
{
    if (!m_isPending[node]) {
        m_isPending[node] = true;
        pending.push_back(node);
    }
}

// What is true has one term, the empty one, and what is false has none, so the two signs get 1 and
// 0. Neither needs a criterion.
void LeastTerms::SetConstant(Id node, bool value)
{
    m_constant[node] = value;
    m_lines[node].clear();
    m_isWide[node] = false;
    m_least[Signed(node, false)] = value ? 1 : 0;
    m_least[Signed(node, true)] = value ? 0 : 1;
    m_fewest[Signed(node, false)] = m_fewest[Signed(node, true)] = 0;
}

void LeastTerms::Evaluate(Id node, const std::vector<bool>* holds, const std::vector<bool>* isFree)
{
    const Op op = m_formula.OpOf(node);
    const Formula::Ids operands = m_formula.OperandsOf(node);
    // In an update the node may have been constant while a line was fixed, so the old value must
    // go first.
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
            m_fewest[Signed(node, false)] = m_fewest[Signed(node, true)] = 1;
        }
    } else if (op == Op::Not) {
        const Id operand = operands.front();
        if (m_constant[operand]) {
            SetConstant(node, !*m_constant[operand]);
        } else {
            // A negation has the same lines as its operand, with the results of the two signs
            // swapped.
            m_lines[node] = m_lines[operand];
            m_isWide[node] = m_isWide[operand];
            m_least[Signed(node, false)] = m_least[Signed(operand, true)];
            m_least[Signed(node, true)] = m_least[Signed(operand, false)];
            m_fewest[Signed(node, false)] = m_fewest[Signed(operand, true)];
            m_fewest[Signed(node, true)] = m_fewest[Signed(operand, false)];
        }
    } else {
        EvaluateJunction(node, op == Op::And, holds);
    }
}

void LeastTerms::EvaluateJunction(Id node, bool isAnd, const std::vector<bool>* holds)
{
    // A constant operand that does not decide the node adds nothing to it.
    std::vector<Id> open;
    for (const Id operand : m_formula.OperandsOf(node)) {
        // A false operand decides an And and a true one decides an Or; the node is then constant
        // whatever the others are.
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
    // Only the users of a node read its lines, so for a node without users, such as a root, the
    // union is skipped.
    m_isWide[node] =
        UniteLines(m_users[node].empty() ? std::span<const Id>() : open, m_lines, m_isWide, kMostLines, m_lines[node]);
    for (const bool isNegated : {false, true}) {
        // By De Morgan, a negated And is an Or of negated operands and the reverse, so each sign
        // picks its own rule.
        m_least[Signed(node, isNegated)] =
            isAnd != isNegated ? AllOf(node, parts, isNegated, holds) : AnyOf(node, parts, isNegated, holds);
        // A term of parts that must all hold holds a term of each; one of parts of which one must hold, a term of one.
        // Several operands that share lines may always hold, but never all.
        const bool isAll = isAnd != isNegated;
        // Parts of 1 and 2 criteria give 3 where both must hold, and 1 where either will do. The
        // infinity never stays, as there is at least one part.
        double fewest = isAll ? 0 : std::numeric_limits<double>::infinity();
        for (const std::vector<Id>& part : parts) {
            const double ofPart = part.size() == 1 ? m_fewest[Signed(part.front(), isNegated)] : (isAll ? 1 : 0);
            fewest = isAll ? fewest + ofPart : std::min(fewest, ofPart);
        }
        m_fewest[Signed(node, isNegated)] = fewest;
    }
}

// Without a configuration this is false in both signs, so false means that the node fails only
// where `holds` is given.
bool LeastTerms::HoldsIn(const std::vector<bool>* holds, Id node, bool isNegated)
{
    return holds != nullptr && (*holds)[node] != isNegated;
}

// Single operands of 3 and 4 terms give 12. A part of several operands counts as 1 if the whole
// node holds in the configuration, since every part then holds; otherwise it is 0 and takes the
// whole product to 0.
double LeastTerms::AllOf(Id node, const std::vector<std::vector<Id>>& parts, bool isNegated,
                         const std::vector<bool>* holds)
{
    double bound = 1;
    for (const std::vector<Id>& part : parts) {
        bound *=
            part.size() == 1 ? m_least[Signed(part.front(), isNegated)] : (HoldsIn(holds, node, isNegated) ? 1 : 0);
    }
    return bound;
}

// Parts of 2 and 3 terms give 5 if each is shown to be able to fail. If one is not, it might
// always hold and make the terms of the others needless, so the bound falls to 1 where something
// can hold, else to 0.
double LeastTerms::AnyOf(Id node, const std::vector<std::vector<Id>>& parts, bool isNegated,
                         const std::vector<bool>* holds)
{
    double bound = 0;
    bool isNeverAll = true;
    bool canHold = HoldsIn(holds, node, isNegated);
    for (const std::vector<Id>& part : parts) {
        double least = 0;
        bool isNever = holds != nullptr;
        for (const Id operand : part) {
            // One operand that can hold is enough for the part to have a term; their bounds are
            // not added, since operands that share lines may share terms.
            least = m_least[Signed(operand, isNegated)] >= 1 || HoldsIn(holds, operand, isNegated) ? 1 : least;
            isNever = isNever && !HoldsIn(holds, operand, isNegated);
        }
        if (part.size() == 1) {
            least = m_least[Signed(part.front(), isNegated)];
            // A part can fail if it fails in the configuration, or if its opposite has a term.
            isNever = isNever || m_least[Signed(part.front(), !isNegated)] >= 1;
        } else {
            isNever = isNever || CanAllFailOnALine(part, isNegated);
        }
        bound += least;
        canHold = canHold || least >= 1;
        isNeverAll = isNeverAll && isNever;
    }
    return isNeverAll ? bound : (canHold ? 1 : 0);
}

// Looks through one Not at most. Leaves have one line each, so a part made of leaves alone lies on
// a single line.
bool LeastTerms::CanAllFailOnALine(const std::vector<Id>& part, bool isNegated) const
{
    std::vector<std::pair<const Criterion*, bool>> denied;
    for (const Id operand : part) {
        const bool isNot = m_formula.OpOf(operand) == Op::Not;
        const Id leaf = isNot ? m_formula.OperandsOf(operand).front() : operand;
        if (m_formula.OpOf(leaf) != Op::Leaf) {
            return false;
        }
        // The flag is true where the criterion stands plain in the sign and must be false for the
        // operand to fail: true for x, false for Not x, and the reverse when negated.
        denied.emplace_back(&m_formula.CriterionOf(leaf), isNot == isNegated);
    }
    return Circuit::CanAllHold(denied);
}

std::vector<std::vector<Id>> LeastTerms::PartsOf(const std::vector<Id>& operands)
{
    // The lines of a wide operand are unknown, so it might meet any other; a single part is the
    // cautious grouping.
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
    // The claims are shared by all calls and must be empty for the next node; only the lines
    // touched here are reset, not the whole vector.
    for (const Id operand : operands) {
        for (const std::uint32_t line : m_lines[operand]) {
            m_claims[line] = kNoTerm;
        }
    }
    std::vector<std::vector<Id>> parts;
    std::vector<std::uint32_t> partOf(operands.size(), kNoTerm);
    for (std::uint32_t index = 0; index < operands.size(); ++index) {
        // A reference to the slot of the root, so the number given at the first operand of a group
        // is found by the rest. Parts come in the order of their first operands.
        std::uint32_t& part = partOf[rootOf(index)];
        if (part == kNoTerm) {
            part = static_cast<std::uint32_t>(parts.size());
            parts.emplace_back();
        }
        parts[part].push_back(operands[index]);
    }
    return parts;
}

} // namespace platform::develop
