// What PLMCfgEeExpression does to its formula: inherited effectivities, views, develop with its refusals, and simplify;
// and the classification of the criteria that a formula holds, with the value that its constants alone give it.
#include "core/Expression.h"

#include "core/src/deciding/Circuit.h"
#include "core/src/expressions/Series.h"
#include "core/src/expressions/Transformations.h"
#include "system/src/Checkpoint.h"

#include <algorithm>

using platform::Checkpoint;
using platform::Formula;

// Each operation on an expression first passes a checkpoint, which can end it with a fault before
// the formula is touched, and then hands m_formula to a platform function that rewrites it in
// place. Only develop can be refused for its cost, and the messages for that stand in one table.
// The classification reads the formula without changing it: it notes the kinds of its criteria
// and, apart from them, the value that its constants force.
PLMCFG_DEFINE_TYPE(PLMCfgEeExpression, PLMCfgInObject)
PLMCFG_DEFINE_TYPE(PLMCfgEeEffectivityExpression, PLMCfgEeExpression)
PLMCFG_DEFINE_TYPE(PLMCfgEeChangeExpression, PLMCfgEeExpression)

namespace {

// One message for each way in which develop can stop. Those on terms and criteria concern the size
// of the result or of what was found on the way; the others concern the solver's work.
constexpr platform::Refusals kDevelopRefusals = {
    .terms = "ERROR: develop is refused: its normal form would have more than 10,000 terms.",
    .criteria = "ERROR: develop is refused: its normal form would have more than a million criteria all told.",
    .termsFound =
        "ERROR: develop is refused: it found more than 10,000 terms before they could be reduced to a normal form.",
    .criteriaFound =
        "ERROR: develop is refused: it found terms of more than a million criteria all told before they could be reduced to a normal form.",
    .callWork = "ERROR: develop is left undecided: its questions together met the solver's limit for one call.",
    .enumeration =
        "ERROR: develop is refused: the solver's work in finding the terms one by one passed its bound for one call.",
    .question = "ERROR: develop is left undecided: one of its questions met the solver's limit for one question.",
};

/// What the constants alone make of the formula, if they decide it.
std::optional<bool> ValueByConstants(const Formula& formula)
{
    using Op = Formula::Op;
    // One entry per node, empty while the constants do not decide it. Criteria stay empty, as
    // their values depend on the configuration.
    std::vector<std::optional<bool>> values(formula.Size());
    // A single pass is enough because operands have lower ids than the nodes that use them, so
    // their values are there when needed.
    for (Formula::Id node = 0; node < formula.Size(); ++node) {
        const Op op = formula.OpOf(node);
        const Formula::Ids operands = formula.OperandsOf(node);
        const auto count = [&](bool value) -> std::size_t {
            // An undecided operand equals neither true nor false, so it is counted on neither
            // side.
            return std::count_if(operands.begin(), operands.end(), [&](auto part) { return values[part] == value; });
        };
        if (op == Op::True || op == Op::False) {
            values[node] = op == Op::True;
        } else if (op == Op::Not && values[operands.front()].has_value()) {
            // The one operand is decided here, so a count of false operands other than zero means
            // that the negation is true.
            values[node] = count(false) != 0;
        } else if (op == Op::And || op == Op::Or) {
            const bool neutral = op == Op::And;
            // One operand can settle the node: And(False, criterion) is false whatever the
            // criterion says. And(True, criterion) has one neutral operand out of two and stays
            // undecided.
            if (count(!neutral) != 0) {
                values[node] = !neutral;
            } else if (count(neutral) == operands.size()) {
                // Reached also without operands, where 0 equals 0: an empty And is true, an empty
                // Or false.
                values[node] = neutral;
            }
        }
    }
    // The last node stands for the whole formula, so the root has to be the node with the highest
    // id, and there has to be at least one node.
    return values.back();
}

} // namespace

PLMCfgEVCClassification::PLMCfgEVCClassification(const Formula& formula) : m_value(ValueByConstants(formula))
{
    for (const platform::Criterion& criterion : formula.Criteria()) {
        // The kinds are collected whatever the value is: a formula that its constants make true
        // still reports the criteria it contains.
        m_kinds.set(static_cast<std::size_t>(criterion.kind));
    }
}

bool PLMCfgEVCClassification::isEvolutionType(PLMCfgEeSerialVar::SerialExternalType kind) const
{
    // The series kind is mapped by the same function that Range uses to write the criterion, so
    // both agree on the kind.
    return Has(platform::CriterionKindOf(kind));
}

PLMCfgInString PLMCfgEVCClassification::toString() const
{
    const std::initializer_list<std::pair<const char*, bool>> tests = {
        {"True", isTrue()}, {"False", isFalse()},     {"Evolution", isEvolution()}, {"Milestone", isMilestone()},
        {"Date", isDate()}, {"Variant", isVariant()}, {"Change", isChange()}};
    // Several tests can hold at once, and their names are joined by single spaces in the order of
    // the table, as in "Milestone Date". If none holds the text is empty.
    std::string text;
    for (const auto& [name, holds] : tests) {
        if (holds) {
            text.append(text.empty() ? "" : " ").append(name);
        }
    }
    return text;
}

HRESULT PLMCfgEeExpression::substituteReferencedEffsByCriteria()
{
    if (const auto fault = Checkpoint("substituteReferencedEffsByCriteria")) {
        return *fault;
    }
    // The status of the substitution is passed on as it is, so a caller learns from it how the
    // substitution went.
    return platform::SubstituteInherited(m_formula);
}

HRESULT PLMCfgEeExpression::deleteInheritedCriteria()
{
    if (const auto fault = Checkpoint("deleteInheritedCriteria")) {
        return *fault;
    }
    platform::DeleteInherited(m_formula);
    return S_OK;
}

HRESULT PLMCfgEeExpression::transformToView(PLMCfgExpressionView view, const ModelSet& models)
{
    if (const auto fault = Checkpoint("transformToView")) {
        return *fault;
    }
    // The models are handed on together with the view, and the status comes from ApplyView.
    return platform::ApplyView(m_formula, view, models);
}

HRESULT PLMCfgEeExpression::develop()
{
    if (const auto fault = Checkpoint("develop")) {
        return *fault;
    }
    // Decided runs the work and turns a refusal into a status, choosing the message from the
    // table, so the circuit's exceptions do not reach the caller.
    return platform::Decided(kDevelopRefusals, [&] { return platform::Develop(m_formula); });
}

HRESULT PLMCfgEeExpression::simplify()
{
    if (const auto fault = Checkpoint("simplify")) {
        return *fault;
    }
    // Simplify has a bound of its own, past which it keeps the rest as it stands: it never refuses.
    platform::Simplify(m_formula);
    return S_OK;
}

HRESULT PLMCfgEeExpression::runConstVisitor(PLMCfgEeVisitor_GetCriteriaTypes& visitor) const
{
    if (const auto fault = Checkpoint("runConstVisitor")) {
        return *fault;
    }
    // The result is replaced, not added to: a visitor run over several expressions keeps the
    // classification of the last one.
    visitor.m_result = PLMCfgEVCClassification(m_formula);
    return S_OK;
}
