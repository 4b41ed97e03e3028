// The host's writing of expressions over the objects of a repository, and their compiling into linked forms, the
// self-contained effectivity form, filters and composition binaries; and the reader of the selections of a filter.
#include "core/host/Authoring.h"

#include "core/src/deciding/Circuit.h"
#include "core/src/expressions/Series.h"
#include "core/src/expressions/Transformations.h"
#include "core/src/forms/Codec.h"
#include "core/src/forms/FilterForms.h"

#include <array>
#include <stdexcept>
#include <string>

namespace platform::authoring {
namespace {

using Kind = Criterion::Kind;
using Op = Formula::Op;
using List = std::vector<ZAVPLMID> LinkedForm::*;

// Builds expressions as a formula plus the links to the repository objects that its criteria name,
// then compiles them to bytes. The builders wrap one criterion in a leaf, and the operators join
// formulas and append links. LinkedCompiler writes objects as positions in the lists of links,
// while the other compile functions go through SelfContained, which works on the formula alone and
// needs each series value to carry its place. Filters and compositions further develop the formula
// to a disjunctive normal form through DnfOf, and FilterReader reads a filter back. A mistake of
// the caller throws std::invalid_argument, a limit of the solver std::runtime_error.
void Require(bool condition, const char* mistake)
{
    if (!condition) {
        throw std::invalid_argument(mistake);
    }
}

/// What work that asks a circuit gives; where the solver meets its limit, or develop refuses, it throws with the
/// bound that was met.
template <class Work>
auto Answered(Work&& work)
{
    // Only the two exceptions of the circuit are translated. An std::invalid_argument that
    // SelfContained throws inside the work passes through unchanged, so a caller can tell a wrong
    // expression from one that is too costly.
    try {
        return work();
    } catch (const Circuit::Undecided&) {
        throw std::runtime_error("a selection is left undecided: one of its questions met the solver's limit for one "
                                 "question");
    } catch (const Refused& refused) {
        // In the order of Refused::Bound.
        constexpr std::array kBounds = {
            "its normal form would have more than 10,000 terms",
            "its normal form would have more than a million criteria all told",
            "it found more than 10,000 terms before they could be reduced to a normal form",
            "it found terms of more than a million criteria all told before they could be reduced to a normal form",
            "its questions together met the solver's limit for one call",
            "the solver's work in finding the terms one by one passed its bound for one call",
        };
        // The bound's number is the index into the array, without a range check, so a bound added
        // to the enumeration needs its message at the same position here.
        throw std::runtime_error(std::string("develop of a selection is refused: ") +
                                 kBounds[static_cast<std::size_t>(refused.bound)]);
    }
}

PLMCfgInGuid KeyOf(const ZAVPLMID& object)
{
    return object.Target().physicalId.bytes;
}

Criterion::Named Name(const ZAVPLMID& object)
{
    // Subjects, groups and models have to exist, so null is refused here. The ends of a range
    // bypass this function, because a null end means that the range is open there.
    Require(!object.IsNull(), "a criterion names the null identifier");
    return {KeyOf(object)};
}

Criterion::Bound BoundAt(std::optional<std::int64_t> number)
{
    // No number gives an empty index, an open end. Zero is a number like others: it gives an index
    // of one level, {0}, and so a closed end. The key stays unset, which tells numeric bounds from
    // those that name an object.
    return {{}, number ? PLMCfgInTreeEvalIndex({*number}) : PLMCfgInTreeEvalIndex()};
}

/// Links to the null identifier are left out.
Expression Leaf(Criterion criterion, std::vector<Expression::Link> links,
                const std::optional<Expression>& definition = {})
{
    std::erase_if(links, [](const Expression::Link& link) { return link.target.IsNull(); });
    Formula formula = definition ? definition->formula : Formula();
    const Formula::Id root = formula.Root();
    // The root of the definition becomes the only operand of the new leaf; without a definition
    // the span has length zero and the leaf has no operand. The links of the definition are not
    // taken over, since the linked form leaves definitions out and the self-contained one reads no
    // links.
    formula.AddLeaf(std::move(criterion), {&root, definition ? 1U : 0U});
    return {std::move(formula), std::move(links)};
}

Expression OptionLeaf(Kind kind, const ZAVPLMID& feature, const ZAVPLMID& option, const ZAVPLMID& model)
{
    // The model goes into the links but not into the criterion, so the same option written for two
    // models gives equal criteria. A null model is accepted and just adds no link.
    return Leaf({.kind = kind, .group = Name(feature), .subject = Name(option)},
                {{&LinkedForm::models, model}, {&LinkedForm::criteria, option}});
}

Expression RangeLeaf(Criterion range, const ZAVPLMID& model, const SeriesValue& from, const SeriesValue& to)
{
    // The model is required, the two ends are not. Each end keeps both the key of its object and
    // its place: the linked form writes a position found by the key, the self-contained form needs
    // the place.
    range.model = Name(model);
    range.from = {{KeyOf(from.id)}, from.index};
    range.to = {{KeyOf(to.id)}, to.index};
    return Leaf(std::move(range),
                {{&LinkedForm::models, model}, {&LinkedForm::criteria, from.id}, {&LinkedForm::criteria, to.id}});
}

Expression Join(Op op, Expression left, const Expression& right)
{
    // The braces evaluate from left to right, so the left root is read before Import adds the
    // nodes of the right formula. Import returns the right root under its id in the left formula;
    // the id it had in its own formula would mean nothing here.
    const std::array operands{left.formula.Root(), left.formula.Import(right.formula)};
    left.formula.Add(op, operands);
    // Duplicates may stay in the links, because LinkedCompiler::Link lists an object once however
    // often it occurs.
    left.links.insert(left.links.end(), right.links.begin(), right.links.end());
    return left;
}

const Formula& Readable(const Formula& formula)
{
    // A depth of exactly kMaxDepth passes. The check comes before encoding, so that no bytes are
    // given out that a decoder would refuse for their nesting.
    Require(formula.DepthOf(formula.Root()) <= Formula::kMaxDepth,
            "an expression is nested too deeply to be read back");
    return formula;
}

// Writes the bytes and fills the lists of one linked form side by side. An instance serves for one
// Compile, which moves both the encoder's bytes and the form out; the callers use a temporary.
class LinkedCompiler {
public:
    explicit LinkedCompiler(FormTag tag) : m_encoder(tag) {}

    LinkedForm Compile(const std::vector<DomainExpression>& expressions)
    {
        m_encoder.PutNumber(expressions.size());
        for (const auto& [domain, expression] : expressions) {
            // All links of an expression are entered before its formula is encoded, since Put
            // looks up positions that must exist by then. The maps live on across the expressions,
            // so an object named in two domains keeps a single position.
            for (const auto& [list, target] : expression.links) {
                Link(list, target);
            }
            // The copy drops the operands of leaves, that is the applicability of a change and the
            // expression of an inherited effectivity. Only the object is named, and its own
            // content stays with it.
            Formula bare;
            bare.SetRoot(bare.Import(expression.formula,
                                     [&](const Criterion& leaf, Formula::Ids) { return bare.AddLeaf(leaf); }));
            m_encoder.PutEnum(domain);
            m_encoder.PutFormula(Readable(bare), [this](const Criterion& leaf) { Put(leaf); });
        }
        // With no expressions the form keeps its bytes as they were constructed, rather than
        // holding an encoded count of zero.
        if (!expressions.empty()) {
            m_form.bytes = ZAVBinary(m_encoder.Take());
        }
        return std::move(m_form);
    }

private:
    void Link(List list, const ZAVPLMID& target)
    {
        // Only a model can be in two lists, and the bytes never name it as an inherited one.
        auto& positions = list == &LinkedForm::inheritedModels ? m_inheritedModels : m_positions;
        // Positions count from 1 within each list, leaving 0 for "no object". The first model and
        // the first criterion both get 1, the second model 2; the kind of the leaf tells which
        // list a position refers to. The size is read before push_back, hence the + 1.
        if (positions.Insert(KeyOf(target), (m_form.*list).size() + 1)) {
            (m_form.*list).push_back(target);
        }
    }

    void PutPosition(const Criterion::Named& named)
    {
        const std::size_t* position = m_positions.Find(named.key);
        // An open end has no link, as Leaf dropped it, so its key is not found and 0 is written.
        m_encoder.PutNumber(position != nullptr ? *position : 0);
    }

    // The order of these writes is the layout of a leaf: kind, position, group, bounds. The kind
    // has to come first, because it decides which of the other fields follow.
    void Put(const Criterion& leaf)
    {
        m_encoder.PutEnum(leaf.kind);
        // A date range names neither a model nor a subject, so it has no position at all.
        if (leaf.kind != Kind::Date) {
            PutPosition(leaf.IsRange() ? leaf.model : leaf.subject);
        }
        if (leaf.HasGroup()) {
            // The group is written as a whole key because it may have no position: OptionLeaf
            // links the model and the option, but not the feature.
            m_encoder.PutKey(leaf.group.key);
        }
        if (leaf.HasNamedBounds()) {
            // Named bounds go in without their places on the series, so a value that has no place
            // can still be compiled into a linked form.
            PutPosition(leaf.from);
            PutPosition(leaf.to);
        } else if (leaf.IsRange()) {
            m_encoder.PutIndex(leaf.from.index);
            m_encoder.PutIndex(leaf.to.index);
        }
    }

    Encoder m_encoder;
    LinkedForm m_form;
    HashMap<PLMCfgInGuid, std::size_t> m_positions;
    HashMap<PLMCfgInGuid, std::size_t> m_inheritedModels;
};

// Gives a formula that can be evaluated without fetching its objects. The checks run before the
// substitution, on a copy, so the expression passed in stays as it was.
Formula SelfContained(const Expression& expression)
{
    Formula formula = expression.formula;
    for (const Criterion& leaf : formula.Criteria()) {
        for (const Criterion::Bound* bound : {&leaf.from, &leaf.to}) {
            // An end that names an object must say where it lies on its series. Open ends, units
            // and dates have no key and pass.
            Require(!bound->key.IsValuated() || !bound->index.IsEmpty(), "a series value lacks its place");
            // On a series without branches a place has at most one level: 7 is accepted, 7.1 is
            // refused.
            Require(leaf.isTree || bound->index.Levels().size() <= 1, "a plain series has a value on a branch");
        }
    }
    SubstituteInherited(formula);
    formula.SetRoot(formula.Root());
    return formula;
}

std::unique_ptr<PLMCfgEeDnf> DnfOf(const Expression& expression)
{
    return Answered([&] { return ToDnf(SelfContained(expression)); });
}

} // namespace

Expression operator!(Expression operand)
{
    // The operand is taken by value, so the caller's expression is unchanged, and its links stay
    // with the negated formula.
    operand.formula.AddNot(operand.formula.Root());
    return operand;
}

Expression operator&&(Expression left, const Expression& right)
{
    return Join(Op::And, std::move(left), right);
}

Expression operator||(Expression left, const Expression& right)
{
    return Join(Op::Or, std::move(left), right);
}

Expression True()
{
    return {Formula::Constant(true)};
}

Expression False()
{
    return {Formula::Constant(false)};
}

Expression Option(const ZAVPLMID& feature, const ZAVPLMID& option, const ZAVPLMID& model)
{
    return OptionLeaf(Kind::SingleOption, feature, option, model);
}

Expression MultipleOption(const ZAVPLMID& feature, const ZAVPLMID& option, const ZAVPLMID& model)
{
    return OptionLeaf(Kind::MultipleOption, feature, option, model);
}

SeriesValue::SeriesValue(ZAVPLMID value, std::string_view treeIndex)
    : id(std::move(value)), index(ParseTreeIndex(treeIndex))
{
    Require(!index.IsEmpty(), "the text is no tree index");
}

Expression Range(const ZAVPLMID& model, SeriesKind kind, const SeriesValue& from, const SeriesValue& to)
{
    // The bounds of units are plain numbers with no key, and Units writes them.
    Require(kind != PLMCfgEeSerialVar::Unit, "units are numbers, not objects");
    return RangeLeaf({.kind = CriterionKindOf(kind), .isTree = Branches(kind)}, model, from, to);
}

Expression Value(const ZAVPLMID& model, SeriesKind kind, const SeriesValue& value)
{
    // Both ends are the same value, so the range comes down to that value.
    return Range(model, kind, value, value);
}

Expression Milestones(const ZAVPLMID& model, const ZAVPLMID& track, const SeriesValue& from, const SeriesValue& to)
{
    // Milestones are marked as a tree whatever their places look like, so a place such as 2.1
    // passes the check in SelfContained.
    Expression range = RangeLeaf({.kind = Kind::Milestone, .isTree = true, .group = Name(track)}, model, from, to);
    if (from.id.IsNull() && to.id.IsNull()) {
        // A fetch comes to the track through a milestone, and here there is none.
        range.links.push_back({&LinkedForm::criteria, track});
    }
    return range;
}

Expression Units(const ZAVPLMID& model, std::optional<std::int64_t> from, std::optional<std::int64_t> to)
{
    // Units(model, 5, {}) gives from = {5} and an empty to, hence every unit from 5 on.
    return Leaf({.kind = Kind::Unit, .model = Name(model), .from = BoundAt(from), .to = BoundAt(to)},
                {{&LinkedForm::models, model}});
}

Expression Dates(std::optional<ZAVTime> from, std::optional<ZAVTime> to)
{
    // Times are compared as whole numbers of seconds, in the same one-level index that units use.
    const auto bound = [](std::optional<ZAVTime> time) { return time ? BoundAt(time->Seconds()) : BoundAt({}); };
    return Leaf({.kind = Kind::Date, .from = bound(from), .to = bound(to)}, {});
}

Expression Change(const ZAVPLMID& change, PublicationStatus status, const std::optional<Expression>& applicability)
{
    return Leaf({.kind = Kind::Change, .status = status, .subject = Name(change)},
                {{&LinkedForm::impactingCriteria, change}}, applicability);
}

Expression Inherited(const ZAVPLMID& effectivity, const ZAVPLMID& model, const std::optional<Expression>& expression)
{
    // The model goes into the list of inherited models, with positions of its own. Without an
    // expression the leaf has no operand for SubstituteInherited to put in its place.
    return Leaf({.kind = Kind::Inherited, .subject = Name(effectivity)},
                {{&LinkedForm::inheritedEffectivities, effectivity}, {&LinkedForm::inheritedModels, model}},
                expression);
}

LinkedForm CompileLinked(const std::vector<DomainExpression>& expressions)
{
    return LinkedCompiler(FormTag::LinkedEffectivity).Compile(expressions);
}

LinkedForm CompileLinkedChange(const std::vector<DomainExpression>& expressions)
{
    return LinkedCompiler(FormTag::LinkedApplicability).Compile(expressions);
}

ZAVBinary CompileEffectivity(const Expression& expression)
{
    return ZAVBinary(EncodeEffectivity(Readable(SelfContained(expression))));
}

ZAVBinary CompileFilter(const std::vector<Selection>& selections)
{
    PLMCfgFltFilter filter(PLMCfgExpressionView::Current, PLMCfgFltFilter::SelectionMode::Strict);
    for (const auto& [model, criteria, domain] : selections) {
        filter.setDnf(domain, KeyOf(model), DnfOf(criteria));
    }
    return ZAVBinary(EncodeFilter(filter));
}

ZAVBinary CompileComposition(const std::vector<Rule>& rules)
{
    std::vector<CompositionRule> compiled;
    for (const Rule& rule : rules) {
        const Formula parent = SelfContained(rule.parent);
        // The test looks at the formula after inherited effectivities were substituted, so it is
        // the result that has to be a single leaf, not what the caller wrote.
        Require(parent.OpOf(parent.Root()) == Op::Leaf, "a rule starts from a single criterion");
        compiled.push_back({parent.CriterionOf(parent.Root()), Name(rule.child).key, DnfOf(rule.selection)});
    }
    return ZAVBinary(EncodeComposition(compiled));
}

FilterReader::FilterReader(const ZAVBinary& filter, ZAVCfgDiversityDomain domain)
{
    const std::unique_ptr<PLMCfgFltFilter> read = DecodeFilter(filter.Bytes());
    Require(read != nullptr, "the bytes are no compiled filter");
    if (PLMCfgFltDomainFilter* domainFilter = read->getFilterForDomain(domain)) {
        // The criteria are moved out because the decoded filter ends with this constructor. Where
        // the filter has nothing for the domain they stay empty: Models and Selected then give
        // nothing and SelectsExactly gives false.
        m_criteria = std::move(domainFilter->getModelCriteria());
    }
}

std::vector<PhysicalId> FilterReader::Models() const
{
    std::vector<PhysicalId> models;
    for (const auto& entry : m_criteria) {
        models.push_back({entry.key.getArray()});
    }
    return models;
}

std::vector<PhysicalId> FilterReader::Selected(const ZAVPLMID& model) const
{
    std::vector<PhysicalId> selected;
    HashSet<PLMCfgInGuid> seen;
    const PLMCfgEeDnf* dnf = m_criteria.Get(KeyOf(model));
    // A model that the filter does not know gives a null normal form, and the loop ends before its
    // first pass.
    for (std::size_t term = 0; dnf != nullptr && term < dnf->Size(); ++term) {
        for (const auto& [criterion, isNegated] : (*dnf)[term]) {
            for (const PLMCfgInGuid& key : {criterion.subject.key, criterion.from.key, criterion.to.key}) {
                // Insert comes last on purpose: a negated occurrence must not mark the key as
                // seen, or a later plain one would be lost. The terms (A and not B) and (B and C)
                // give A, B, C, each once and in the order met.
                if (!isNegated && key.IsValuated() && seen.Insert(key)) {
                    selected.push_back({key.getArray()});
                }
            }
        }
    }
    return selected;
}

bool FilterReader::SelectsExactly(const ZAVPLMID& model, const Expression& expression) const
{
    const PLMCfgEeDnf* dnf = m_criteria.Get(KeyOf(model));
    if (dnf == nullptr) {
        // A model without an entry matches no expression, not even False().
        return false;
    }
    Circuit circuit;
    std::vector<Circuit::Literal> terms;
    for (std::size_t term = 0; term < dnf->Size(); ++term) {
        terms.push_back(circuit.Of((*dnf)[term]));
    }
    // Both sides are compared by meaning, so the expression may be written differently from the
    // stored terms, which are joined by Or as a disjunctive normal form requires.
    return Answered([&] { return circuit.AreEqual(circuit.Of(SelfContained(expression)), circuit.Or(terms)); });
}

} // namespace platform::authoring
