/*
 * Rewrites a formula by replacing its references with the expressions they lead to, or by dropping
 * them. The inliner copies the formula into a result of its own; a leaf that refers to an
 * expression has that expression imported in turn, so Import, Replace and Follow recurse into each
 * other. A failure at any depth sets one flag, and the caller's formula is overwritten only if
 * that flag is still clear.
 */
#include "core/src/Transformations.h"

#include <algorithm>

namespace platform {
namespace {

using Id = Formula::Id;
using Kind = Criterion::Kind;
using Status = PLMCfgEePredefEff::PublicationStatus;

/// Replaces the references of one kind by their expressions. Each expression is taken in once, however many ways lead
/// to it.
class Inliner {
public:
    Inliner(Kind kind, PLMCfgExpressionView view, const PLMCfgEeExpression::ModelSet& models)
        : m_kind(kind), m_view(view), m_models(models)
    {}

    HRESULT Run(Formula& formula)
    {
        const auto& criteria = formula.Criteria();
        if (std::none_of(criteria.begin(), criteria.end(), [&](const auto& leaf) { return leaf.kind == m_kind; })) {
            return S_OK;
        }
        const Id root = Import(formula);
        if (m_hasFailed) {
            return E_FAIL;
        }
        m_result.SetRoot(root);
        formula = std::move(m_result);
        return S_OK;
    }

private:
    static constexpr int kMaxChain = 2048;

    Id Import(const Formula& formula)
    {
        return m_result.Import(formula, [this](const Criterion& leaf, Formula::Ids definition) {
            return m_hasFailed ? Formula::kNone : Replace(leaf, definition);
        });
    }

    Id Replace(const Criterion& leaf, Formula::Ids definition)
    {
        // Tested before the reference is followed, so a rejected change becomes false without its
        // expression being read.
        if (CountsAsFalse(leaf)) {
            return m_result.AddConstant(false);
        }
        if (leaf.kind == m_kind) {
            const auto* reference = Cast<PLMCfgEeEffectivity>(leaf.subject.object);
            if (reference != nullptr && reference->getExpr() != nullptr) {
                return Follow(*reference);
            }
            // With no expression at hand, the definition that came with the leaf takes its place;
            // without that too, the leaf stays a reference.
            if (!definition.empty()) {
                return definition.front();
            }
        }
        return m_result.AddLeaf(leaf, definition);
    }

    bool CountsAsFalse(const Criterion& leaf) const
    {
        if (leaf.kind == Kind::Change && m_kind == Kind::Change) {
            return m_view == PLMCfgExpressionView::Current ? leaf.status != Status::Officialized
                                                           : leaf.status == Status::Rejected;
        }
        // The formula's own leaves, at chain 0, are not filtered by model; only those of a
        // followed expression are, and an empty set filters nothing.
        return m_chain > 0 && leaf.HasModel() && !m_models.IsEmpty() && !m_models.Contains(leaf.model.object);
    }

    Id Follow(const PLMCfgEeEffectivity& reference)
    {
        // The entry is kNone while its import is under way. If A leads to B and B back to A, the
        // second Insert of A is refused, Find gives kNone, and the run fails instead of recursing
        // on.
        if (m_chain < kMaxChain && m_roots.Insert(&reference, Formula::kNone)) {
            ++m_chain;
            const Id root = Import(reference.getExpr()->getGlobalCriteria());
            --m_chain;
            m_roots[&reference] = root;
        }
        // Without a root the reference lies too deep, or within its own expression.
        const Id* root = m_roots.Find(&reference);
        m_hasFailed = m_hasFailed || root == nullptr || *root == Formula::kNone;
        return m_hasFailed ? Formula::kNone : *root;
    }

    Kind m_kind;
    PLMCfgExpressionView m_view;
    const PLMCfgEeExpression::ModelSet& m_models;
    Formula m_result;
    HashMap<const PLMCfgEeEffectivity*, Id> m_roots;
    int m_chain = 0;
    bool m_hasFailed = false;
};

} // namespace

HRESULT SubstituteInherited(Formula& formula)
{
    // The inliner holds the empty set by reference, and that temporary lives only until this
    // statement ends.
    return Inliner(Kind::Inherited, PLMCfgExpressionView::Source, {}).Run(formula);
}

void DeleteInherited(Formula& formula)
{
    Formula own;
    const Id root = own.Import(formula, [&](const Criterion& leaf, Formula::Ids definition) {
        return leaf.kind == Kind::Inherited ? Formula::kNone : own.AddLeaf(leaf, definition);
    });
    // If only inherited criteria were there, the formula becomes true and restricts nothing.
    own.SetRoot(root != Formula::kNone ? root : own.AddConstant(true));
    formula = std::move(own);
}

HRESULT ApplyView(Formula& formula, PLMCfgExpressionView view, const PLMCfgEeExpression::ModelSet& models)
{
    switch (view) {
    case PLMCfgExpressionView::Source:
        return S_OK;
    case PLMCfgExpressionView::Current:
    case PLMCfgExpressionView::Projected:
        return Inliner(Kind::Change, view, models).Run(formula);
    }
    return E_INVALIDARG;
}

} // namespace platform
