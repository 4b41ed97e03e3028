#pragma once

#include "core/Containers.h"
#include "core/Domains.h"
#include "core/Formula.h"

#include <bitset>
#include <optional>

/// A node with all that lies below it.
using PLMCfgEeNodeRef = platform::Formula;

class PLMCfgEeNode {
public:
    const PLMCfgEeNodeRef& getNodeRef() const { return m_node; }

protected:
    explicit PLMCfgEeNode(PLMCfgEeNodeRef node) : m_node(std::move(node)) {}

private:
    PLMCfgEeNodeRef m_node;
};

class PLMCfgEeTrue : public PLMCfgEeNode {
public:
    PLMCfgEeTrue() : PLMCfgEeNode(platform::Formula::Constant(true)) {}
};

/// The kinds of criteria that an expression names, and whether its constants alone decide it.
class PLMCfgEVCClassification {
public:
    PLMCfgEVCClassification() = default;
    explicit PLMCfgEVCClassification(const platform::Formula& formula);

    bool isTrue() const { return m_value == true; }
    bool isFalse() const { return m_value == false; }
    /// Product states, units or manufacturing plans.
    bool isEvolution() const { return Has(Kind::ProductState) || Has(Kind::Unit) || Has(Kind::ManufacturingPlan); }
    /// A series that branches counts as its plain kind.
    bool isEvolutionType(PLMCfgEeSerialVar::SerialExternalType kind) const;
    bool isMilestone() const { return Has(Kind::Milestone); }
    bool isDate() const { return Has(Kind::Date); }
    bool isVariant() const { return Has(Kind::SingleOption) || Has(Kind::MultipleOption); }
    bool isChange() const { return Has(Kind::Change); }

    /// The names of the tests that hold, such as "Evolution Variant".
    PLMCfgInString toString() const;

private:
    using Kind = platform::Criterion::Kind;

    bool Has(Kind kind) const { return m_kinds.test(static_cast<std::size_t>(kind)); }

    std::optional<bool> m_value;
    std::bitset<static_cast<std::size_t>(Kind::Inherited) + 1> m_kinds;
};

class PLMCfgEeVisitor_GetCriteriaTypes {
public:
    const PLMCfgEVCClassification& getResultClassification() const { return m_result; }

private:
    friend class PLMCfgEeExpression;

    PLMCfgEVCClassification m_result;
};

/// An expression over the objects of a context, at first the constant true. The operations change it in place and never
/// change the context; one that fails leaves the expression as it was.
///
/// A reference that is to be replaced by its expression and holds none stays. Those that replace references give E_FAIL
/// for a cycle of them and for a chain of more than 2048; one that is reached along many ways is taken in once.
class PLMCfgEeExpression : public PLMCfgInObject {
public:
    PLMCFG_DECLARE_TYPE;

    using ModelSet = PLMCfgInSet<const PLMCfgEeDicoObject*>;

    void setGlobalCriteria(PLMCfgEeNodeRef criteria) { m_formula = std::move(criteria); }
    const PLMCfgEeNodeRef& getGlobalCriteria() const { return m_formula; }

    /// Replaces each inherited effectivity by its expression.
    HRESULT substituteReferencedEffsByCriteria();
    /// Takes the inherited effectivities out of their And, Or or Not. Where nothing else is left, true is.
    HRESULT deleteInheritedCriteria();
    /// Replaces change references as the view says, or gives E_INVALIDARG for an unknown view. Unless the set is
    /// empty, series values and milestones of models outside it count as false within what replaces a reference.
    HRESULT transformToView(PLMCfgExpressionView view, const ModelSet& models);
    /// Gives a disjunctive normal form in which no term means false or holds all the criteria of another, or E_FAIL
    /// and an error line that names the limit when that would have more than 10,000 terms or a million criteria all
    /// told. What means false or true develops to that constant, and a normal form to itself.
    ///
    /// develop asks a solver, which may meet 10,000 conflicts or spend 32,768 units of its work on one question, and
    /// spend 32,768 units on all its questions together; a conflict costs one unit, and one more for each 4,096 clauses
    /// that the solver holds. Where develop finds terms one by one, it asks at most two questions a term, and three
    /// more, and once it has found more than 2,048 terms it stops where those questions, each counted by the gates of
    /// the circuit that it may propagate through and 1,024 more, pass 48 times 2^20. Where develop meets any of these
    /// bounds, it gives E_FAIL with an error line that names it.
    HRESULT develop();
    /// Folds constants, duplicates, absorbed and contradictory terms. Keeps a disjunctive normal form. It works within
    /// a bound of its own, counted in the solver's work (each question at least one conflict's) and in its own steps
    /// rather than in time; where the bound ends, or the solver leaves a question undecided, it keeps what it has not
    /// yet examined as it stands, which means the same, and gives S_OK all the same.
    HRESULT simplify();

    HRESULT runConstVisitor(PLMCfgEeVisitor_GetCriteriaTypes& visitor) const;

protected:
    explicit PLMCfgEeExpression(PLMCfgEeNodeRef criteria) : m_formula(std::move(criteria)) {}

private:
    platform::Formula m_formula;
};

class PLMCfgEeEffectivityExpression final : public PLMCfgEeExpression {
public:
    PLMCFG_DECLARE_TYPE;

    explicit PLMCfgEeEffectivityExpression(PLMCfgEeNodeRef criteria = platform::Formula::Constant(true))
        : PLMCfgEeExpression(std::move(criteria))
    {}
};

/// Where a change applies.
class PLMCfgEeChangeExpression final : public PLMCfgEeExpression {
public:
    PLMCFG_DECLARE_TYPE;

    explicit PLMCfgEeChangeExpression(PLMCfgEeNodeRef criteria) : PLMCfgEeExpression(std::move(criteria)) {}
};
