// The compiled forms of filters and of composition binaries, and ToDnf, which develops a formula and reads its terms.
// A selection read from bytes holds no change, no inherited effectivity and no range open at both ends.
#include "core/src/forms/FilterForms.h"

#include "core/src/expressions/Transformations.h"
#include "core/src/forms/Codec.h"

namespace platform {
namespace {

using Op = Formula::Op;

/// The operands of a node with the operator; any other node is the one operand of such a node.
Formula::Ids PartsOf(const Formula& formula, const Formula::Id& node, Op op)
{
    const Op withoutParts = op == Op::And ? Op::True : Op::False;
    return formula.OpOf(node) == op || formula.OpOf(node) == withoutParts ? formula.OperandsOf(node)
                                                                          : Formula::Ids(&node, 1);
}

void PutDnf(Encoder& encoder, const PLMCfgEeDnf& dnf)
{
    encoder.PutNumber(dnf.Size());
    for (std::size_t term = 0; term < dnf.Size(); ++term) {
        encoder.PutNumber(dnf[term].size());
        for (const auto& [criterion, isNegated] : dnf[term]) {
            encoder.PutCriterion(criterion);
            encoder.PutNumber(isNegated ? 1 : 0);
        }
    }
}

/// A criterion that a selection can hold: as in the XML form of a filter, no change or inherited effectivity, whose
/// meaning lies outside the filter, and no range without either end.
Criterion ReadSelectable(Decoder& decoder)
{
    Criterion criterion = decoder.ReadCriterion();
    decoder.Require(!criterion.IsReference() &&
                    !(criterion.IsRange() && criterion.from.index.IsEmpty() && criterion.to.index.IsEmpty()));
    return criterion;
}

std::unique_ptr<PLMCfgEeDnf> ReadDnf(Decoder& decoder)
{
    auto dnf = std::make_unique<PLMCfgEeDnf>();
    PLMCfgEeDnf::Term term;
    for (std::size_t terms = decoder.Count(); terms > 0 && decoder.IsSound(); --terms) {
        term.clear();
        for (std::size_t literals = decoder.Count(); literals > 0 && decoder.IsSound(); --literals) {
            term.push_back({ReadSelectable(decoder), decoder.Flag()});
        }
        dnf->Add(term);
    }
    return dnf;
}

} // namespace

std::unique_ptr<PLMCfgEeDnf> ToDnf(Formula formula)
{
    Develop(formula);
    auto dnf = std::make_unique<PLMCfgEeDnf>();
    const Formula::Id root = formula.Root();
    for (const Formula::Id conjunction : PartsOf(formula, root, Op::Or)) {
        PLMCfgEeDnf::Term term;
        for (const Formula::Id factor : PartsOf(formula, conjunction, Op::And)) {
            const bool isNegated = formula.OpOf(factor) == Op::Not;
            term.push_back({formula.CriterionOf(isNegated ? formula.OperandsOf(factor).front() : factor), isNegated});
        }
        dnf->Add(term);
    }
    return dnf;
}

std::string EncodeFilter(const PLMCfgFltFilter& filter)
{
    Encoder encoder(FormTag::Filter);
    encoder.PutEnum(filter.getView());
    encoder.PutEnum(filter.getSelectionMode());
    encoder.PutNumber(filter.getDomains().GetLength());
    for (const auto& [domain, domainFilter] : filter.getDomains()) {
        encoder.PutEnum(domain);
        encoder.PutNumber(domainFilter.getModelCriteria().GetLength());
        for (const auto& [model, dnf] : domainFilter.getModelCriteria()) {
            encoder.PutKey(model);
            PutDnf(encoder, *dnf);
        }
    }
    return encoder.Take();
}

std::unique_ptr<PLMCfgFltFilter> DecodeFilter(std::string_view bytes)
{
    Decoder decoder(bytes, FormTag::Filter);
    const auto view = decoder.EnumUpTo(PLMCfgExpressionView::Projected);
    auto filter = std::make_unique<PLMCfgFltFilter>(view, decoder.EnumUpTo(PLMCfgFltFilter::SelectionMode::Inclusive));
    // A filter holds one selection for each domain and model, so bytes that name either twice cannot be read without
    // losing a selection. No selection belongs to the unset domain, as in the XML form.
    HashSet<ZAVCfgDiversityDomain> domainsRead;
    for (std::size_t domains = decoder.Count(); domains > 0 && decoder.IsSound(); --domains) {
        const ZAVCfgDiversityDomain domain = decoder.Domain();
        decoder.Require(domain != CfgDomain_Unset && domainsRead.Insert(domain));
        HashSet<PLMCfgInGuid> modelsRead;
        for (std::size_t models = decoder.Count(); models > 0 && decoder.IsSound(); --models) {
            const PLMCfgInGuid model = decoder.Key();
            if (decoder.Require(modelsRead.Insert(model))) {
                filter->setDnf(domain, model, ReadDnf(decoder));
            }
        }
    }
    return SUCCEEDED(decoder.Finish()) ? std::move(filter) : nullptr;
}

std::string EncodeComposition(const std::vector<CompositionRule>& rules)
{
    Encoder encoder(FormTag::Composition);
    encoder.PutNumber(rules.size());
    for (const CompositionRule& rule : rules) {
        encoder.PutCriterion(rule.parent);
        encoder.PutKey(rule.child);
        PutDnf(encoder, *rule.selection);
    }
    return encoder.Take();
}

HRESULT DecodeComposition(std::string_view bytes, std::vector<CompositionRule>& rules)
{
    if (bytes.empty()) {
        return S_OK;
    }
    Decoder decoder(bytes, FormTag::Composition);
    for (std::size_t left = decoder.Count(); left > 0 && decoder.IsSound(); --left) {
        rules.push_back({ReadSelectable(decoder), decoder.Key(), ReadDnf(decoder)});
    }
    return decoder.Finish();
}

} // namespace platform
