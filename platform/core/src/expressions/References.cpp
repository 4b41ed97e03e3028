// Inherited effectivities and views: a reference to an inherited effectivity, or in the Current and Projected views to
// a change, is replaced by its expression, taken in once however many ways lead to it, where criteria of models not
// given count as false, as does a change that the view does not take. DeleteInherited drops the references instead.
#include "core/src/expressions/Transformations.h"

#include <algorithm>

namespace platform {
namespace {

using Id = Formula::Id;
using Kind = Criterion::Kind;
using Op = Formula::Op;
using Status = PLMCfgEePredefEff::PublicationStatus;

/// Replaces the references of one kind by their expressions. Each expression is taken in once, however many ways lead
/// to it, at the first place that names it. The walk keeps its own stack, so that the longest chain of references
/// costs the thread no more than a short one.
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
        if (root == Formula::kNone) {
            return E_FAIL;
        }
        m_result.SetRoot(root);
        formula = std::move(m_result);
        return S_OK;
    }

private:
    static constexpr std::size_t kMaxChain = 2048;

    /// The import of one formula: the formula given, or the expression of a reference that it leads to.
    struct Frame {
        const Formula* formula;
        const PLMCfgEeEffectivity* reference; ///< null for the formula given
        std::vector<Id> imported;             ///< the node in the result of each node done, or kNone
        Id next = 0;                          ///< the first node not done
    };

    /// Adds the formula's nodes to the result as Formula::Import does, except that a reference is replaced by the
    /// root of its expression, which is imported first where it is met first. kNone for a chain too long, or for a
    /// reference within its own expression.
    Id Import(const Formula& formula)
    {
        std::vector<Frame> frames;
        frames.push_back(FrameOf(formula, nullptr));
        std::vector<Id> operands;
        for (;;) {
            Frame& frame = frames.back();
            const Formula& from = *frame.formula;
            const bool isInside = frame.reference != nullptr;
            const PLMCfgEeEffectivity* unmet = nullptr;
            for (; frame.next < from.Size(); ++frame.next) {
                const Id node = frame.next;
                operands.clear();
                for (const Id operand : from.OperandsOf(node)) {
                    if (frame.imported[operand] != Formula::kNone) {
                        operands.push_back(frame.imported[operand]);
                    }
                }
                if (from.OpOf(node) != Op::Leaf) {
                    if (!operands.empty() || from.OperandsOf(node).empty()) {
                        frame.imported[node] = m_result.Add(from.OpOf(node), operands);
                    }
                    continue;
                }
                const Criterion& leaf = from.CriterionOf(node);
                const PLMCfgEeEffectivity* reference = ToFollow(leaf, isInside);
                if (reference == nullptr) {
                    frame.imported[node] = Replace(leaf, operands, isInside);
                    continue;
                }
                const Id* root = m_roots.Find(reference);
                if (root == nullptr) {
                    // The node is done once the reference's expression is.
                    unmet = reference;
                    break;
                }
                if (*root == Formula::kNone) {
                    return Formula::kNone;
                }
                frame.imported[node] = *root;
            }
            if (unmet != nullptr) {
                if (frames.size() > kMaxChain) {
                    return Formula::kNone;
                }
                m_roots.Insert(unmet, Formula::kNone);
                frames.push_back(FrameOf(unmet->getExpr()->getGlobalCriteria(), unmet));
                continue;
            }
            const Id root = frame.imported.back();
            const PLMCfgEeEffectivity* done = frame.reference;
            frames.pop_back();
            if (frames.empty()) {
                return root;
            }
            m_roots[done] = root;
        }
    }

    static Frame FrameOf(const Formula& formula, const PLMCfgEeEffectivity* reference)
    {
        return {&formula, reference, std::vector<Id>(formula.Size(), Formula::kNone)};
    }

    /// The reference whose expression replaces the leaf, if there is one.
    const PLMCfgEeEffectivity* ToFollow(const Criterion& leaf, bool isInside) const
    {
        if (leaf.kind != m_kind || CountsAsFalse(leaf, isInside)) {
            return nullptr;
        }
        const auto* reference = Cast<PLMCfgEeEffectivity>(leaf.subject.object);
        return reference != nullptr && reference->getExpr() != nullptr ? reference : nullptr;
    }

    /// What stands for a leaf that is not followed.
    Id Replace(const Criterion& leaf, Formula::Ids definition, bool isInside)
    {
        if (CountsAsFalse(leaf, isInside)) {
            return m_result.AddConstant(false);
        }
        if (leaf.kind == m_kind && !definition.empty()) {
            return definition.front();
        }
        return m_result.AddLeaf(leaf, definition);
    }

    /// Within what replaces a reference, series values and milestones of other models count as false.
    bool CountsAsFalse(const Criterion& leaf, bool isInside) const
    {
        if (leaf.kind == Kind::Change && m_kind == Kind::Change) {
            return m_view == PLMCfgExpressionView::Current ? leaf.status != Status::Officialized
                                                           : leaf.status == Status::Rejected;
        }
        return isInside && leaf.HasModel() && !m_models.IsEmpty() && !m_models.Contains(leaf.model.object);
    }

    Kind m_kind;
    PLMCfgExpressionView m_view;
    const PLMCfgEeExpression::ModelSet& m_models;
    Formula m_result;
    /// The root of each reference's expression in the result; kNone while it is being imported.
    HashMap<const PLMCfgEeEffectivity*, Id> m_roots;
};

} // namespace

HRESULT SubstituteInherited(Formula& formula)
{
    return Inliner(Kind::Inherited, PLMCfgExpressionView::Source, {}).Run(formula);
}

void DeleteInherited(Formula& formula)
{
    Formula own;
    const Id root = own.Import(formula, [&](const Criterion& leaf, Formula::Ids definition) {
        return leaf.kind == Kind::Inherited ? Formula::kNone : own.AddLeaf(leaf, definition);
    });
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
