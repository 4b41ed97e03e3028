// The reader of linked forms, whose criteria name their objects by position in the lists of a PLMCfgBinaryExprData: it
// checks each object's class and place, gives the expression of each domain, and where asked splits a configuration
// change into its evolution and variant halves or joins the halves into one.
#include "core/BinaryExpression.h"

#include "core/ExpressionContext.h"
#include "core/src/forms/Codec.h"
#include "system/src/Checkpoint.h"

#include <algorithm>

using platform::Cast;
using platform::Criterion;
using platform::Decoder;
using platform::FormTag;
using platform::Formula;

// Turns the bytes of a linked form into a map from domain to expression. Both Read methods go
// through ReadDomains, where a DomainReader walks the domains and a LinkedCriteria resolves each
// criterion against the lists of the data. A fault does not stop the reading at once: Require
// records it in the decoder they share, the code after it has to cope with null, and Finish
// reports it at the end. Decoupling works on the finished map, which the caller receives only if
// all of it was read.
PLMCFG_DEFINE_TYPE(PLMCfgBinaryExprData, PLMCfgInObject)

namespace {

using Kind = Criterion::Kind;
using DecouplingStatus = PLMCfgBinaryExprParser::PLMCfgEffectivityDecouplingStatus;

/// Reads criteria that name their objects by position in the lists of the data.
class LinkedCriteria {
public:
    // Keeps references to both, which must outlive it.
    LinkedCriteria(Decoder& decoder, const PLMCfgBinaryExprData& data) : m_decoder(decoder), m_data(data) {}

    // The order of the calls is the order of the bytes: the kind comes first and settles what
    // follows.
    Criterion Read()
    {
        Criterion criterion{.kind = m_decoder.EnumUpTo(Kind::Inherited)};
        if (criterion.IsOption()) {
            ReadOption(criterion);
        } else if (criterion.IsRange()) {
            ReadRange(criterion);
        } else if (criterion.kind == Kind::Inherited) {
            Name<PLMCfgEeBasicEff>(criterion.subject, Next(m_data.getListInheritedEffectivity()));
        } else if (const auto* change =
                       Name<PLMCfgEePredefEff>(criterion.subject, Next(m_data.getListExprImpactingCriteria()))) {
            // The status comes from the object, not from the bytes, and is copied: if the object's
            // status changes later, the criterion does not follow.
            criterion.status = change->getPublicationStatus();
        }
        return criterion;
    }

private:
    /// Positions count from 1; 0 gives null.
    const PLMCfgInObject* Next(const PLMCfgBinaryExprData::List& list)
    {
        // The length is the highest position allowed. In a list of three, position 3 gives the
        // element at offset 2.
        const auto position = static_cast<std::ptrdiff_t>(m_decoder.Number(list.GetLength()));
        return position == 0 ? nullptr : list.begin()[position - 1];
    }

    /// A fault, and null, unless the object is a T.
    template <class T>
    const T* Name(Criterion::Named& named, const PLMCfgInObject* object)
    {
        const T* typed = Cast<T>(object);
        // Null fails as well, so position 0 is a fault for whoever passes the result of Next
        // straight in. The name is then left as it was.
        m_decoder.Require(typed != nullptr);
        if (typed != nullptr) {
            named = {typed->getGuid(), typed};
        }
        return typed;
    }

    /// A fault unless the context put the object under the owner, as the adder of its kind does.
    void RequireUnder(const PLMCfgEeDicoObject* object, const PLMCfgEeDicoObject* owner)
    {
        // Callers pass on what Name gave them without a check, so a null on either side must end
        // as a fault here and not be dereferenced.
        const auto* context = object != nullptr ? object->getContext() : nullptr;
        m_decoder.Require(context != nullptr && owner != nullptr && context->IsUnder(*object, *owner));
    }

    /// Features and tracks are not linked, and one value can be in two: the bytes hold the key of the one meant.
    template <class Group>
    const Group* ReadGroup(Criterion& criterion, const PLMCfgEeDicoObject* neighbour)
    {
        // The key is read even without a neighbour, so that the decoder keeps its place in the
        // bytes. The neighbour serves only to reach the context in which the key is looked up.
        const PLMCfgInGuid key = m_decoder.Key();
        const auto* context = neighbour != nullptr ? neighbour->getContext() : nullptr;
        return Name<Group>(criterion.group, context != nullptr ? context->GetEEObject(key) : nullptr);
    }

    void ReadOption(Criterion& criterion)
    {
        // The option has to be read before its feature, whose key is looked up in the option's
        // context.
        const auto* option = Name<PLMCfgEeOption>(criterion.subject, Next(m_data.getListExprCriteria()));
        RequireUnder(option, ReadGroup<PLMCfgEeConfigFeature>(criterion, option));
        // The class of the feature decides between single and multiple, whichever of the two the
        // bytes said.
        const bool isSingle = Cast<PLMCfgEeSelectionVar>(criterion.group.object) != nullptr;
        criterion.kind = isSingle ? Kind::SingleOption : Kind::MultipleOption;
    }

    void ReadRange(Criterion& criterion)
    {
        // A date range names no model and takes no position from the lists; it needs only that the
        // data has its volatile criteria.
        if (criterion.kind == Kind::Date) {
            m_decoder.Require(m_data.getVolatileCriteria() != nullptr);
        } else if (const auto* model =
                       Name<PLMCfgEeModelDico>(criterion.model, Next(m_data.getListCriteriaEeModel()))) {
            m_decoder.Require(criterion.kind != Kind::Unit || model->hasUnits());
        }
        if (criterion.HasGroup()) {
            // The model serves twice, as the way to the context that holds the track and as the
            // owner the track must be under, so it has to be read first.
            RequireUnder(ReadGroup<PLMCfgEeMilestonesVar>(criterion, criterion.model.object), criterion.model.object);
        }
        ReadBound(criterion, criterion.from);
        ReadBound(criterion, criterion.to);
        if (criterion.from.object != nullptr && criterion.to.object != nullptr) {
            // Each named bound sets the one isTree of the criterion, so a range from a plain value
            // to a branching one would keep only the answer of the second. A range open at either
            // end has nothing to compare.
            m_decoder.Require(criterion.from.object->dType() == criterion.to.object->dType());
        }
    }

    void ReadBound(Criterion& criterion, Criterion::Bound& bound)
    {
        if (!criterion.HasNamedBounds()) {
            // Such a bound has no object; its index stands in the bytes themselves.
            bound.index = m_decoder.Index(false);
            return;
        }
        const PLMCfgInObject* object = Next(m_data.getListExprCriteria());
        // Position 0 leaves the bound without an object and is no fault, unlike elsewhere: the
        // range is open at that end.
        if (const auto* value = object != nullptr ? Name<PLMCfgEeOrderedValue>(bound, object) : nullptr) {
            m_decoder.Require(IsInSeries(*value, criterion));
            criterion.isTree = Cast<PLMCfgEeSerialVarValue>(value) == nullptr;
            // The bytes hold only the position of a named bound, so its index is taken from the
            // object.
            bound.index = value->getIndex();
        }
    }

    /// Whether the value is one of the series or of the track that the range names. A context places a value only as
    /// the class that its adder makes, so this also tells a milestone from a product state or a manufacturing plan.
    static bool IsInSeries(const PLMCfgEeOrderedValue& value, const Criterion& range)
    {
        const PLMCfgEeExpressionContext* context = value.getContext();
        if (context == nullptr) {
            return false;
        }
        if (range.kind == Kind::Milestone) {
            return range.group.object != nullptr && context->IsUnder(value, *range.group.object);
        }
        const auto* model = Cast<PLMCfgEeModelDico>(range.model.object);
        // The plain series stands for the branching one too, since the context records both under
        // one kind. Milestones have been dealt with above, so what is not a product state is taken
        // for a manufacturing plan.
        const auto series =
            range.kind == Kind::ProductState ? PLMCfgEeSerialVar::ProductState : PLMCfgEeSerialVar::ManufacturingPlan;
        return model != nullptr && context->IsUnder(value, *model, series);
    }

    Decoder& m_decoder;
    const PLMCfgBinaryExprData& m_data;
};

/// Fills the map of one Read.
class DomainReader {
public:
    // No buffer or an empty one is a success with an empty map. After a failure the map may be
    // partly filled, and ReadDomains drops it with the reader.
    HRESULT Read(const PLMCfgBinaryExprData& data)
    {
        const std::string_view bytes = data.m_pCompiledBuffer ? data.m_pCompiledBuffer->Bytes() : std::string_view();
        if (bytes.empty()) {
            return S_OK;
        }
        // The tag also settles the class of the expressions that Put makes. Bytes without the tag
        // of an applicability are opened as an effectivity.
        m_isChange = Decoder::HasTag(bytes, FormTag::LinkedApplicability);
        Decoder decoder(bytes, m_isChange ? FormTag::LinkedApplicability : FormTag::LinkedEffectivity);
        LinkedCriteria criteria(decoder, data);
        // The count comes from the bytes, so the loop also ends at the first fault and does not
        // run a wrong count to its end.
        for (std::size_t left = decoder.Count(); left > 0 && decoder.IsSound(); --left) {
            const ZAVCfgDiversityDomain domain = decoder.Domain();
            // A domain may come only once; a second would compete for the same place in the map.
            decoder.Require(!m_expressions->ContainsKey(domain));
            Put(domain, decoder.ReadFormula([&] { return criteria.Read(); }));
        }
        return decoder.Finish();
    }

    // Runs after Read and may add to its map. If either half is there the answer is Decoupled, and
    // a whole that came with it is left as it was, not rebuilt from the halves.
    DecouplingStatus Decouple()
    {
        const PLMCfgEeExpression* whole = m_expressions->Get(CfgDomain_ConfigChange);
        if (m_expressions->ContainsKey(CfgDomain_ConfigChange_Evolution) ||
            m_expressions->ContainsKey(CfgDomain_ConfigChange_Variant)) {
            if (whole == nullptr) {
                JoinHalves();
            }
            return PLMCfgBinaryExprParser::Decoupled;
        }
        return whole != nullptr ? Split(whole->getGlobalCriteria()) : PLMCfgBinaryExprParser::NoConfigChange;
    }

    // Gives the map up to the caller, so nothing else may be asked of the reader afterwards.
    PLMCfgDomainExpressions* HandOut() { return m_expressions.release(); }

private:
    /// What the criteria under a node are about, as bits.
    enum Topic : unsigned { kEvolution = 1, kVariant = 2, kBoth = kEvolution | kVariant };

    // Operands come before their users, so one pass upwards is enough. An Or of a date, 1, and an
    // option, 2, gets 3, which is kBoth; a constant gets 0.
    static std::vector<unsigned> TopicsOf(const Formula& formula)
    {
        std::vector<unsigned> topics(formula.Size());
        for (Formula::Id node = 0; node < formula.Size(); ++node) {
            if (formula.OpOf(node) == Formula::Op::Leaf) {
                const Criterion& leaf = formula.CriterionOf(node);
                // An inherited effectivity is only a reference here, and what it refers to may be
                // about either, so it counts as both.
                topics[node] = leaf.kind == Kind::Inherited ? kBoth : leaf.IsOption() ? kVariant : kEvolution;
            }
            // Leaves are not skipped: one that has a definition takes on the topics of that too.
            for (const Formula::Id operand : formula.OperandsOf(node)) {
                topics[node] |= topics[operand];
            }
        }
        return topics;
    }

    // Shares out the parts of the top And. And(date, option A, option B) gives the date as
    // evolution and And(option A, option B) as variant, while And(date, Or(date, option)) is
    // Undecouplable because of its second part. The whole stays in the map beside its halves.
    DecouplingStatus Split(const Formula& whole)
    {
        const std::vector<unsigned> topics = TopicsOf(whole);
        const Formula::Id root = whole.Root();
        std::vector<Formula::Id> evolution;
        std::vector<Formula::Id> variant;
        // A root that is no And is treated as a conjunction of one part, so an Or over options
        // alone still goes whole into the variant half.
        for (const auto part : whole.OpOf(root) == Formula::Op::And ? whole.OperandsOf(root) : Formula::Ids(&root, 1)) {
            // Returns before anything is put, so the map stays as it was read. Of the other parts,
            // those with topic 0, such as a constant, go to evolution.
            if (topics[part] == kBoth) {
                return PLMCfgBinaryExprParser::Undecouplable;
            }
            (topics[part] == kVariant ? variant : evolution).push_back(part);
        }
        // Each call works on its own copy of the whole, because it trims the formula to its half.
        // A half without parts is not put, so a Decouplable change may have only one of the two
        // domains.
        PutConjunction(CfgDomain_ConfigChange_Evolution, whole, evolution);
        PutConjunction(CfgDomain_ConfigChange_Variant, whole, variant);
        return PLMCfgBinaryExprParser::Decouplable;
    }

    void JoinHalves()
    {
        Formula whole;
        std::vector<Formula::Id> halves;
        for (const auto domain : {CfgDomain_ConfigChange_Evolution, CfgDomain_ConfigChange_Variant}) {
            if (const PLMCfgEeExpression* half = m_expressions->Get(domain)) {
                // Import gives the root of the half as numbered in the joined formula, which is
                // the id that the conjunction needs.
                halves.push_back(whole.Import(half->getGlobalCriteria()));
            }
        }
        PutConjunction(CfgDomain_ConfigChange, std::move(whole), halves);
    }

    void PutConjunction(ZAVCfgDiversityDomain domain, Formula formula, Formula::Ids parts)
    {
        if (!parts.empty()) {
            // The ids in parts must be those of this formula. With a single part Add returns that
            // part and makes no node; SetRoot then drops whatever the chosen parts do not reach,
            // such as the nodes of the other half.
            formula.SetRoot(formula.Add(Formula::Op::And, parts));
            Put(domain, std::move(formula));
        }
    }

    void Put(ZAVCfgDiversityDomain domain, Formula formula)
    {
        if (m_isChange) {
            m_expressions->Put(domain, std::make_unique<PLMCfgEeChangeExpression>(std::move(formula)));
        } else {
            m_expressions->Put(domain, std::make_unique<PLMCfgEeEffectivityExpression>(std::move(formula)));
        }
    }

    std::unique_ptr<PLMCfgDomainExpressions> m_expressions = std::make_unique<PLMCfgDomainExpressions>();
    bool m_isChange = false;
};

// A null decoupling means that the caller did not ask, and the map then holds just the domains of
// the form. If reading fails, neither the expressions nor the decoupling gets a result from the
// reader.
HRESULT ReadDomains(const PLMCfgBinaryExprData& data, PLMCfgDomainExpressions*& expressions,
                    DecouplingStatus* decoupling)
{
    if (const auto fault = platform::Checkpoint(expressions, "PLMCfgBinaryExprParser::Read")) {
        return *fault;
    }
    DomainReader reader;
    if (const HRESULT status = reader.Read(data); FAILED(status)) {
        return status;
    }
    if (decoupling != nullptr) {
        *decoupling = reader.Decouple();
    }
    // Comes last because Decouple still adds to the map that is given away here.
    expressions = reader.HandOut();
    return S_OK;
}

} // namespace

PLMCfgInString PLMCfgBinaryExprData::toString() const
{
    // The pairs refer to the lists and do not copy them.
    const std::initializer_list<std::pair<const char*, const List&>> lists = {{"models", m_models},
                                                                              {"criteria", m_criteria},
                                                                              {"impacting", m_impactingCriteria},
                                                                              {"inherited", m_inherited},
                                                                              {"inherited models", m_inheritedModels}};
    std::string text = std::to_string(m_pCompiledBuffer ? m_pCompiledBuffer->GetLength() : 0) + " bytes";
    for (const auto& [title, list] : lists) {
        text.append("; ").append(title).append(":");
        for (const PLMCfgInObject* object : list) {
            const auto* named = Cast<PLMCfgEeDicoObject>(object);
            // An entry that is no dictionary object shows as a question mark, so the count of
            // names still matches the list. Two models, the second of them unnamed in this way,
            // read "; models: A ?".
            text.append(" ").append(named != nullptr ? named->getName().View() : "?");
        }
    }
    return text;
}

HRESULT PLMCfgBinaryExprParser::Read(const PLMCfgBinaryExprData& data, PLMCfgDomainExpressions*& expressions)
{
    return ReadDomains(data, expressions, nullptr);
}

// Unlike the other overload, this one can return a map with domains that the bytes did not hold:
// the halves of a whole, or the whole of its halves.
HRESULT PLMCfgBinaryExprParser::Read(const PLMCfgBinaryExprData& data, PLMCfgDomainExpressions*& expressions,
                                     PLMCfgEffectivityDecouplingStatus& decoupling)
{
    return ReadDomains(data, expressions, &decoupling);
}
