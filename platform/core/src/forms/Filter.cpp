// Filters and normal forms: NodeRef2Dnf, the reading of a compiled form as an effectivity or a filter and the writing
// of a filter, and the preparation of a filter for a context, where a composition rule whose criterion is selected
// adds its selection to its child model's; one that fails gives every selection back as it was.
#include "core/Filter.h"

#include "core/Conversions.h"
#include "core/src/deciding/Circuit.h"
#include "core/src/expressions/Transformations.h"
#include "core/src/forms/Codec.h"
#include "core/src/forms/FilterForms.h"
#include "system/src/Checkpoint.h"

using platform::Checkpoint;
using platform::Circuit;
using platform::CompositionRule;
using platform::Formula;
using platform::Variable;

PLMCFG_DEFINE_TYPE(PLMCfgFltFilter, PLMCfgInObject)

namespace {

using ModelCriteria = PLMCfgFltDomainFilter::ModelCriteria;

/// Tells which criteria a selection selects.
class Selection {
public:
    /// Of the terms from `firstTerm` on.
    Selection(const PLMCfgEeDnf& dnf, std::size_t firstTerm)
    {
        // Only criteria without negation count as named, so a term that holds nothing but negated
        // ones selects nothing. Each term becomes one literal of the circuit, so that Selects can
        // ask about whole terms and not about lone criteria.
        for (std::size_t term = firstTerm; term < dnf.Size(); ++term) {
            const Circuit::Literal literal = m_circuit.Of(dnf[term]);
            for (const auto& [criterion, isNegated] : dnf[term]) {
                if (!isNegated) {
                    m_termsNaming[Variable(criterion)].push_back(literal);
                }
            }
        }
    }

    bool Selects(const platform::Criterion& criterion)
    {
        std::vector<Circuit::Literal>* terms = m_termsNaming.Find(Variable(criterion));
        if (terms == nullptr) {
            return false;
        }
        if (terms->size() > 1) {
            *terms = {m_circuit.Or(*terms)};
        }
        // Sharing a variable is not enough: one of the terms and the criterion must be able to
        // hold together. The list has an entry, since a variable enters the map only along with a
        // term, and the joining above leaves exactly one.
        return m_circuit.CanHold(std::array{terms->front(), m_circuit.Of(criterion)});
    }

private:
    Circuit m_circuit;
    /// For each variable, the terms that name it without negation; joined into one when first asked for.
    platform::HashMap<Variable, std::vector<Circuit::Literal>, Variable::Hash> m_termsNaming;
};

/// The selections of the models that a completion changes, as they were, so that a failure can give them back.
class Backup {
public:
    explicit Backup(ModelCriteria& criteria) : m_criteria(criteria) {}

    /// Before the model's selection changes.
    void Keep(const PLMCfgInGuid& model)
    {
        // Only the first call for a model counts. A second rule for the same child would otherwise
        // record a selection that the first had already changed, and Restore would bring that one
        // back.
        if (!m_before.Contains(model)) {
            const PLMCfgEeDnf* selection = m_criteria.Get(model);
            m_before.Insert(model, selection != nullptr ? std::make_unique<PLMCfgEeDnf>(*selection) : nullptr);
        }
    }

    void Restore()
    {
        for (auto& [model, selection] : m_before) {
            if (selection) {
                m_criteria.Put(model, std::move(selection));
            } else {
                m_criteria.Remove(model);
            }
        }
    }

private:
    ModelCriteria& m_criteria;
    /// Null for a model that had no selection.
    platform::HashMap<PLMCfgInGuid, std::unique_ptr<PLMCfgEeDnf>> m_before;
};

void Select(const CompositionRule& rule, ModelCriteria& criteria, Backup& backup)
{
    // This must run before anything is added, as it copies the child's selection in its present
    // state. The lookup below already makes an entry, with a null pointer, for a child that had
    // none.
    backup.Keep(rule.child);
    std::unique_ptr<PLMCfgEeDnf>& child = criteria[rule.child];
    if (!child) {
        child = std::make_unique<PLMCfgEeDnf>();
    }
    for (std::size_t term = 0; term < rule.selection->Size(); ++term) {
        child->Add((*rule.selection)[term]);
    }
}

// The caller passes as `selected` the very selection that lies in `criteria` for the model, so
// Select can lengthen it while the loop runs. The map holds selections by pointer, so entries
// added for other children leave the reference valid.
HRESULT Compose(const PLMCfgEeDnf& selected, const PLMCfgInListVal<PLMCfgInString>& binaries, ModelCriteria& criteria,
                Backup& backup)
{
    std::vector<CompositionRule> rules;
    for (const PLMCfgInString& text : binaries) {
        const ZAVBinary binary = ZAVCfgTypesConversionServices::ConvertStringToBinary(text);
        // DecodeComposition appends, so the rules of all the binaries gather in one list. None
        // fires until all are read, so a binary that cannot be read stops this model before it
        // changes a selection.
        if (const HRESULT status = platform::DecodeComposition(binary.Bytes(), rules); FAILED(status)) {
            return status;
        }
    }
    // A rule may select in its own model, as a build's does its product state, and so make others fire.
    for (std::size_t termsSeen = 0; !rules.empty() && termsSeen < selected.Size();) {
        Selection selection(selected, termsSeen);
        // Taken before the rules run, so that the terms they add count as new. With two terms at
        // first and a rule that adds a third, the second pass looks at term 2 alone. The loop ends
        // when a pass adds nothing to `selected`.
        termsSeen = selected.Size();
        for (const CompositionRule& rule : rules) {
            if (selection.Selects(rule.parent)) {
                Select(rule, criteria, backup);
            }
        }
    }
    return S_OK;
}

} // namespace

std::size_t PLMCfgEeDnf::TermHash::operator()(const Term& term) const
{
    std::size_t hash = 0;
    for (const auto& [criterion, isNegated] : term) {
        // The added one sets a criterion apart from its negation.
        hash = platform::MixHash(hash, std::hash<platform::Criterion>()(criterion) + (isNegated ? 1 : 0));
    }
    return hash;
}

std::unique_ptr<PLMCfgEeDnf> PLMCfgEeDnfConvertor::NodeRef2Dnf(const PLMCfgEeNodeRef& node)
{
    // The method returns no HRESULT, so this pointer only serves the call of Checkpoint, and a
    // fault shows as a null result.
    PLMCfgEeDnf* none = nullptr;
    if (Checkpoint(none, "NodeRef2Dnf")) {
        return nullptr;
    }
    std::unique_ptr<PLMCfgEeDnf> dnf;
    // The status that Decided returns is dropped. The result is set only when ToDnf comes back, so
    // null is what tells the caller that the work was cut short.
    platform::Decided(
        {
            .terms = "ERROR: NodeRef2Dnf is refused: its normal form would have more than 10,000 terms.",
            .criteria =
                "ERROR: NodeRef2Dnf is refused: its normal form would have more than a million criteria all told.",
            .termsFound =
                "ERROR: NodeRef2Dnf is refused: it found more than 10,000 terms before they could be reduced to a normal form.",
            .criteriaFound =
                "ERROR: NodeRef2Dnf is refused: it found terms of more than a million criteria all told before they could be reduced to a normal form.",
            .callWork =
                "ERROR: NodeRef2Dnf is left undecided: its questions together met the solver's limit for one call.",
            .enumeration =
                "ERROR: NodeRef2Dnf is refused: the solver's work in finding the terms one by one passed its bound for one call.",
            .question =
                "ERROR: NodeRef2Dnf is left undecided: one of its questions met the solver's limit for one question.",
        },
        [&] {
            dnf = platform::ToDnf(node);
            return S_OK;
        });
    return dnf;
}

HRESULT PLMCfgCompiledBinaryParser::Read(const PLMCfgBioBuffer& buffer, PLMCfgInObject*& object)
{
    if (const auto fault = Checkpoint(object, "PLMCfgCompiledBinaryParser::Read")) {
        return *fault;
    }
    // Whatever lacks the effectivity tag goes to DecodeFilter, which gives null for a tag other
    // than its own. An empty buffer has no tag and so counts as unreadable here, whereas
    // DecodeEffectivity takes no bytes as true.
    if (!platform::Decoder::HasTag(buffer.Bytes(), platform::FormTag::Effectivity)) {
        object = platform::DecodeFilter(buffer.Bytes()).release();
    } else if (Formula formula; SUCCEEDED(platform::DecodeEffectivity(buffer.Bytes(), formula))) {
        object = new PLMCfgEeEffectivityExpression(std::move(formula));
    }
    return object != nullptr ? S_OK : E_UNABLE_TO_READ_COMPILED_FORM;
}

HRESULT PLMCfgCompiledBinaryParser::Write(const PLMCfgFltFilter& filter, PLMCfgBioBufferOut& buffer)
{
    if (const auto fault = Checkpoint("PLMCfgCompiledBinaryParser::Write")) {
        return *fault;
    }
    buffer.Append(platform::EncodeFilter(filter));
    return S_OK;
}

HRESULT PLMCfgPrivateFilteringServices::prepareFilterForContext(PLMCfgFltFilter& filter,
                                                                const PLMCfgInListVal<PLMCfgInGuid>& models,
                                                                const PLMCfgCompositionMatrices& matrices,
                                                                bool isFirstLevel)
{
    if (const auto fault = Checkpoint("prepareFilterForContext")) {
        return *fault;
    }
    PLMCfgFltDomainFilter* domain = filter.getFilterForDomain(CfgDomain_ConfigChange);
    if (domain == nullptr) {
        return E_INVALIDARG;
    }
    // Declared outside the work below, so that it can still give the selections back after Decided
    // has ended in a failure.
    Backup backup(domain->getModelCriteria());
    const HRESULT status = platform::Decided(
        "ERROR: prepareFilterForContext is left undecided: one of its questions met the solver's limit for one question.",
        [&] {
            platform::HashSet<PLMCfgInGuid> done;
            for (const PLMCfgInGuid& model : models) {
                // Looked up afresh at each turn, since an earlier model may have given this one a
                // selection. If a rule of model P has the child C and the models come as P, C,
                // then the rules of C see what P added; if they come as C, P, they do not.
                const PLMCfgEeDnf* selected = domain->getModelCriteria().Get(model);
                if (selected == nullptr && isFirstLevel) {
                    return E_INVALIDARG;
                }
                const auto* binaries = matrices.Get(model);
                // The insertion stands last, so only a model about to be composed is marked as
                // done. One skipped for want of a selection can still be composed if the list
                // names it again after another model has given it one.
                if (selected == nullptr || binaries == nullptr || !done.Insert(model)) {
                    continue;
                }
                if (const HRESULT composed = Compose(*selected, *binaries, domain->getModelCriteria(), backup);
                    FAILED(composed)) {
                    return composed;
                }
            }
            return S_OK;
        });
    if (FAILED(status)) {
        backup.Restore();
    }
    return status;
}
