/*
 * Compiles filters and composition rules, completes a filter with the rules level by level, and
 * checks both what it then selects and which damaged forms are refused. Complete reads a compiled
 * filter, prepares it for each level with the rules held in matrices, and writes it back into the
 * same form; rules are read only on this way, so their damage shows there. The tests of damaged
 * bytes cut, lengthen, alter or splice valid forms and expect an error code and no object. The
 * last tests go the other way round and turn XML into a compiled filter. Because matrices lives as
 * long as one test, a test that swaps rules has to empty it first.
 */
#include "platform/CoreFixture.h"

#include "core/FilterConfig.h"

namespace core_test {
namespace {

using platform::Out;
using Conversions = ZAVCfgTypesConversionServices;
using Level = PLMCfgInListVal<PLMCfgInGuid>;

class Filters : public Core {
protected:
    void AddRules(const ZAVPLMID& model, const ZAVBinary& binary)
    {
        // Rules are kept as text, in a list for each model, so a second call adds to the first
        // one's rules and does not replace them.
        matrices[KeyOf(model)].PutBack(Conversions::ConvertString(Conversions::ConvertBinaryToString(binary)));
    }

    HRESULT Complete(ZAVBinary& form, const std::vector<Level>& levels) const
    {
        std::unique_ptr<PLMCfgInObject> object;
        // When reading or a level fails, the function returns early and the caller's form keeps
        // its old bytes.
        if (const HRESULT status = PLMCfgCompiledBinaryParser::Read(PLMCfgBioBuffer(form.Bytes()), Out(object));
            FAILED(status)) {
            return status;
        }
        auto& filter = *platform::Cast<PLMCfgFltFilter>(object.get());
        // The loop has to go by reference: the first level is recognised by its address, and a
        // copy would never match the start of the vector.
        for (const Level& level : levels) {
            const HRESULT status = PLMCfgPrivateFilteringServices::prepareFilterForContext(filter, level, matrices,
                                                                                           &level == levels.data());
            if (FAILED(status)) {
                return status;
            }
        }
        PLMCfgBioBufferOut buffer;
        const HRESULT status = PLMCfgCompiledBinaryParser::Write(filter, buffer);
        form = Conversions::ConvertBinary(buffer);
        return status;
    }

    /// The product state with this sequence number.
    Expression State(const ZAVPLMID& model, unsigned number)
    {
        // Takes numbers 0 to 2, and at() throws beyond that. The ids are the same for all models,
        // so only the model tells bike's state 1 from wheel's.
        return Value(model, Series::ProductState, {states.at(number), number});
    }

    // Rules by the key of the model whose selection they start from.
    PLMCfgCompositionMatrices matrices;
    const std::vector<ZAVPLMID> states = {NewId(), NewId(), NewId()};
};

TEST_F(Filters, RulesCarryASelectionDownTheHierarchy)
{
    const ZAVPLMID wheel = NewId(), hub = NewId();
    AddRules(bike,
             CompileComposition({{State(bike, 1), wheel, State(wheel, 1)}, {State(bike, 2), wheel, State(wheel, 2)}}));
    // A rule may also select in its own model: unit 7 of the bike stands for the bike's state 2,
    // which the rules above then carry on to the wheel.
    AddRules(bike, CompileComposition({{Units(bike, 7, 7), bike, State(bike, 2)}}));
    AddRules(wheel, CompileComposition({{State(wheel, 1), hub, State(hub, 0)}, {State(wheel, 2), hub, State(hub, 1)}}));

    // Open at the upper end, this range takes in the states 1 and 2.
    const Expression both = Range(bike, Series::ProductState, {states[1], 1}, {});
    // Traced for units 5 to 9: they contain unit 7, which gives bike state 2, then wheel state 2,
    // then hub state 1. Removing state 1 from the range leaves state 2 and the same result. Red
    // alone and bike state 0 meet no rule, so nothing reaches the hub.
    const std::vector<std::pair<Expression, std::optional<Expression>>> cases = {
        {State(bike, 1) && Red, State(hub, 0)}, {State(bike, 1) || Red, State(hub, 0)},
        {both, State(hub, 0) || State(hub, 1)}, {both && !State(bike, 1), State(hub, 1)},
        {Units(bike, 5, 9), State(hub, 1)},     {Red, std::nullopt},
        {State(bike, 0), std::nullopt},
    };
    for (const auto& [selected, expected] : cases) {
        ZAVBinary form = CompileFilter({{bike, selected}});
        // The wheel is listed twice in its level and must still be completed once. In the rows
        // where no rule reaches the wheel and the hub, naming them is no error.
        ASSERT_EQ(Complete(form, {{KeyOf(bike)}, {KeyOf(wheel), KeyOf(wheel)}, {KeyOf(hub)}}), S_OK);
        const FilterReader completed(form);
        // Bike, wheel and hub when the rules apply, otherwise just the bike that was there from
        // the start.
        EXPECT_EQ(completed.Models().size(), expected ? 3 : 1);
        EXPECT_TRUE(expected ? completed.SelectsExactly(hub, *expected) : completed.Selected(hub).empty());
    }
}

TEST_F(Filters, ARuleThatIsNoHexIsRefusedAndAnEmptyOneIsNone)
{
    ZAVBinary form = CompileFilter({{bike, State(bike, 1) && !Red}});
    // An empty text counts as no rules at all, so the selection comes through unchanged.
    matrices[KeyOf(bike)].PutBack("");
    EXPECT_EQ(Complete(form, {{KeyOf(bike)}}), S_OK);
    EXPECT_THAT(FilterReader(form).Selected(bike), testing::ElementsAre(states[1].Target().physicalId));
    // The filter selects nothing for the trike. A model of the first level must already be in the
    // filter, unlike the models further down.
    EXPECT_EQ(Complete(form, {{KeyOf(trike)}}), E_INVALIDARG);
    // Added behind the empty text, so the reader has to get past that one before it meets a text
    // that is no hex.
    matrices[KeyOf(bike)].PutBack("rules");
    EXPECT_EQ(Complete(form, {{KeyOf(bike)}}), E_UNABLE_TO_READ_COMPILED_FORM);
}

TEST_F(Filters, AFailedCompletionLeavesTheFilterAsItWas)
{
    // The bike's rules select in the bike itself and in a new model before the next model of the level fails.
    const ZAVPLMID wheel = NewId(), hub = NewId();
    AddRules(bike,
             CompileComposition({{Units(bike, 7, 7), bike, State(bike, 2)}, {State(bike, 2), wheel, State(wheel, 1)}}));
    matrices[KeyOf(trike)].PutBack("rules");
    // The trike is in the filter, so it passes the check of the first level and fails at its
    // rules; the hub is not in it and fails at the check. The two errors thus arise at different
    // points, both with the bike ahead in the level.
    const ZAVBinary form = CompileFilter({{bike, Units(bike, 5, 9)}, {trike, Red}});
    for (const auto& [failing, status] :
         {std::pair(trike, E_UNABLE_TO_READ_COMPILED_FORM), std::pair(hub, E_INVALIDARG)}) {
        // Works on the object directly, because Complete writes nothing back after a failure and
        // would hide a half-changed filter.
        std::unique_ptr<PLMCfgInObject> object;
        ASSERT_EQ(PLMCfgCompiledBinaryParser::Read(PLMCfgBioBuffer(form.Bytes()), Out(object)), S_OK);
        auto& filter = *platform::Cast<PLMCfgFltFilter>(object.get());
        PLMCfgBioBufferOut before, after;
        // Compares two writings of the same object, so that any difference comes from the
        // completion and not from reading the form.
        ASSERT_EQ(PLMCfgCompiledBinaryParser::Write(filter, before), S_OK);
        EXPECT_EQ(PLMCfgPrivateFilteringServices::prepareFilterForContext(filter, {KeyOf(bike), KeyOf(failing)},
                                                                          matrices, true),
                  status);
        ASSERT_EQ(PLMCfgCompiledBinaryParser::Write(filter, after), S_OK);
        EXPECT_EQ(Conversions::ConvertBinary(after), Conversions::ConvertBinary(before)) << status;
    }
}

/// `use` must take the form, refuse each cut or lengthened copy, and survive each altered one.
template <class Use>
void Damage(const ZAVBinary& form, Use use)
{
    const std::string bytes(form.Bytes());
    ASSERT_EQ(use(form), S_OK);
    // One byte too many must be refused as well: a reader has to use up the whole form and not
    // merely find enough in it.
    ASSERT_EQ(use(ZAVBinary(bytes + '\0')), E_UNABLE_TO_READ_COMPILED_FORM);
    for (std::size_t position = 0; position < bytes.size(); ++position) {
        // Position 0 is altered but not cut, since cutting there would leave an empty form, for
        // which nothing is asserted.
        if (position > 0) {
            ASSERT_EQ(use(ZAVBinary(bytes.substr(0, position))), E_UNABLE_TO_READ_COMPILED_FORM) << position;
        }
        // A value can equal the byte already there or give another valid form, so S_OK is allowed
        // next to the two errors. What is tested is that each attempt returns with one of these
        // results.
        for (const int value : {0, 1, 2, 3, 4, 5, 7, 8, 0x7F, 0xFF}) {
            std::string altered = bytes;
            altered[position] = static_cast<char>(value);
            ASSERT_THAT(use(ZAVBinary(altered)), testing::AnyOf(S_OK, E_UNABLE_TO_READ_COMPILED_FORM, E_INVALIDARG));
        }
    }
}

using DamagedBytes = Filters;

TEST_F(DamagedBytes, OfALinkedForm)
{
    LinkedForm form = CompileLinked({{CfgDomain_ConfigChange, EveryKind()}, {CfgDomain_KPR, !Blue}});
    // The lambda assigns to form.bytes on each call, so the intact bytes are passed as an object
    // of their own.
    Damage(ZAVBinary(form.bytes), [&](const ZAVBinary& bytes) {
        form.bytes = bytes;
        std::unique_ptr<PLMCfgDomainExpressions> domains;
        PLMCfgBinaryExprParser::PLMCfgEffectivityDecouplingStatus decoupling{};
        const HRESULT status = PLMCfgBinaryExprParser::Read(*Link(form), Out(domains), decoupling);
        EXPECT_EQ(domains == nullptr, FAILED(status));
        // Whatever still reads must also bear the later operations, with its altered content. The
        // conditional yields a value that the loop keeps alive, and after a failed read that value
        // is empty.
        for (const auto& [domain, expression] : domains ? std::move(*domains) : PLMCfgDomainExpressions()) {
            EXPECT_EQ(expression->develop(), S_OK);
            EXPECT_EQ(expression->simplify(), S_OK);
            EXPECT_NE(Xml(*expression), "");
        }
        return status;
    });
}

TEST_F(DamagedBytes, OfTheSelfContainedForms)
{
    const ZAVBinary effectivity = CompileEffectivity(EveryKind());
    // Compares the damaged form with the intact one, so the damage meets the reader of the first
    // argument only.
    Damage(effectivity, [&](const ZAVBinary& bytes) {
        ZAVListValZAVBoolean results;
        return ZAVCfgExpressionComparisonServices::IsEqual(bytes, {effectivity}, View::Current, View::Source, results);
    });

    // Both the filter and the rule use this branch, so the rule meets a selection it applies to
    // and is not just read.
    const Expression branch = Value(bike, Series::TreeManufacturingPlan, plan);
    const ZAVBinary filter = CompileFilter({{bike, branch && Units(bike, 1, 5) && !Red}});
    Damage(CompileComposition({{branch, trike, Bell || Dates(ZAVTime(1), {})}}), [&](const ZAVBinary& bytes) {
        matrices = {};
        AddRules(bike, bytes);
        // Complete writes into its argument, so each attempt needs a fresh copy of the filter.
        ZAVBinary form = filter;
        return Complete(form, {{KeyOf(bike)}});
    });
    // Now the roles change: the rules are intact and the filter is damaged.
    matrices = {};
    AddRules(bike, CompileComposition({{branch, trike, Bell}}));
    Damage(filter, [&](ZAVBinary bytes) { return Complete(bytes, {{KeyOf(bike)}}); });
}

/// A form cut anywhere is refused, wherever it ends: each row ends in another field of the codec.
TEST_F(DamagedBytes, CutAnywhereAreRefused)
{
    const Expression change = Change(AddChange("ECA-1", Status::Officialized), Status::Officialized);
    const std::vector<std::pair<const char*, Expression>> effectivities = {
        {"an option's key", Red},
        {"a multiple-selection option's key", Bell},
        {"the key of a range's end", Range(bike, Series::ProductState, {}, state)},
        {"an open end", Range(bike, Series::ProductState, state, {})},
        {"the key of a branch", Value(bike, Series::TreeManufacturingPlan, plan)},
        {"the key of a milestone", Milestones(bike, track, {}, milestone)},
        {"a unit", Units(bike, 1, 500)},
        {"a date", Dates({}, ZAVTime(86400))},
        {"a change's status", change},
        {"an inherited effectivity's key", Inherited(AddEffectivity("Frame.1"))},
        {"an operand", !Red},
        {"an operator", True()},
    };
    // Reads the whole form first, as a cut proves nothing about a form that was never readable.
    // Then each shorter length is tried, from one byte up to all but the last.
    const auto refusesEveryCut = [](const std::string& bytes, const auto& read) {
        EXPECT_EQ(read(bytes), S_OK);
        for (std::size_t length = 1; length < bytes.size(); ++length) {
            EXPECT_EQ(read(bytes.substr(0, length)), E_UNABLE_TO_READ_COMPILED_FORM) << length << " bytes";
        }
    };
    const auto readCompiled = [](const std::string& bytes) {
        std::unique_ptr<PLMCfgInObject> object;
        return PLMCfgCompiledBinaryParser::Read(PLMCfgBioBuffer(bytes), Out(object));
    };
    for (const auto& [end, expression] : effectivities) {
        SCOPED_TRACE(end);
        refusesEveryCut(std::string(CompileEffectivity(expression).Bytes()), readCompiled);
        LinkedForm form = CompileLinked({{CfgDomain_ConfigChange, expression}});
        // Only the bytes are cut here; the links that go with them stay complete, so the refusal
        // must come from the bytes.
        refusesEveryCut(std::string(form.bytes.Bytes()), [&](const std::string& bytes) {
            form.bytes = ZAVBinary(bytes);
            std::unique_ptr<PLMCfgDomainExpressions> domains;
            return PLMCfgBinaryExprParser::Read(*Link(form), Out(domains));
        });
    }
    SCOPED_TRACE("a selection's last literal");
    refusesEveryCut(std::string(CompileFilter({{bike, Red && !Blue}}).Bytes()), readCompiled);
    SCOPED_TRACE("a rule's selection");
    const ZAVBinary filter = CompileFilter({{bike, Red}});
    // Rules are read during a completion, so the filter selects Red, the criterion of the rule,
    // and each cut starts again from empty matrices and an uncompleted filter.
    refusesEveryCut(std::string(CompileComposition({{Red, trike, Bell}}).Bytes()), [&](const std::string& bytes) {
        matrices = {};
        AddRules(bike, ZAVBinary(bytes));
        ZAVBinary form = filter;
        return Complete(form, {{KeyOf(bike)}});
    });
}

/// A filter that selects the one criterion in the model, written as it is, without being developed first.
ZAVBinary Selecting(const Expression& criterion, const ZAVPLMID& model,
                    ZAVCfgDiversityDomain domain = CfgDomain_ConfigChange)
{
    auto dnf = std::make_unique<PLMCfgEeDnf>();
    // Makes one term with one literal. The root itself must be a criterion: Red will do, but not
    // Red && Blue, whose root is an operator. Skipping the development lets a test write a filter
    // that should not be readable.
    dnf->Add({{criterion.formula.CriterionOf(criterion.formula.Root())}});
    PLMCfgFltFilter filter(View::Current, PLMCfgFltFilter::SelectionMode::Strict);
    filter.setDnf(domain, KeyOf(model), std::move(dnf));
    PLMCfgBioBufferOut buffer;
    EXPECT_EQ(PLMCfgCompiledBinaryParser::Write(filter, buffer), S_OK);
    return Conversions::ConvertBinary(buffer);
}

/// A compiled filter holds no more than its XML form can, and a composition binary no more than a filter.
TEST_F(DamagedBytes, OfAFilterThatTheXmlFormRefuses)
{
    // Header, view, mode and the number of domains; then the domain, the number of models, and the first model's key.
    constexpr std::size_t kDomainCount = 6, kDomain = 7, kModelCount = 8;
    const std::string first(CompileFilter({{bike, Red}}).Bytes());
    const std::string sameModel(CompileFilter({{bike, Blue}}).Bytes());
    const std::string otherModel(CompileFilter({{trike, Blue}}).Bytes());
    const std::string otherDomain(CompileFilter({{bike, Blue, CfgDomain_KPR}}).Bytes());
    // Splices two forms into one domain with two models: bytes 0 to 7 of the first, a 2 in place
    // of its model count at 8, the rest of the first, and then the second from byte 9 on, where
    // its model's key begins.
    const auto twoModels = [&](const std::string& second) {
        return first.substr(0, kModelCount) + '\2' + first.substr(kModelCount + 1) + second.substr(kModelCount + 1);
    };
    // Does the same one level up: the 2 replaces the domain count at byte 6, and the second form
    // follows from its domain at byte 7.
    const auto twoDomains = [&](const std::string& second) {
        return first.substr(0, kDomainCount) + '\2' + first.substr(kDomainCount + 1) + second.substr(kDomainCount + 1);
    };
    // Confirms the position of the domain before the splices below rely on it.
    ASSERT_EQ(otherDomain[kDomain], CfgDomain_KPR);
    const std::string unset(Selecting(Red, bike, CfgDomain_Unset).Bytes());
    const Expression change = Change(AddChange("ECA-1", Status::Officialized), Status::Officialized);
    const Expression inherited = Inherited(AddEffectivity("Frame.1"));
    // Open at both ends, such a range limits nothing; the list has one for each kind of criterion
    // that takes a range. The next list closes one end of each, which is enough to be accepted.
    const Expression noEnd[] = {Range(bike, Series::ProductState, {}, {}),
                                Range(bike, Series::TreeManufacturingPlan, {}, {}), Milestones(bike, track, {}, {}),
                                Units(bike, {}, {}), Dates({}, {})};
    const Expression oneEnd[] = {Range(bike, Series::ProductState, {}, state),
                                 Range(bike, Series::TreeManufacturingPlan, plan, {}),
                                 Milestones(bike, track, {}, milestone), Units(bike, 1, {}), Dates({}, ZAVTime(1))};

    // Two entries may not share a domain, nor two models of one domain a key; with a different
    // model or domain the same splice is read. A change or an inherited effectivity cannot be
    // selected, even though the writer lets both through.
    std::vector<std::pair<std::string, HRESULT>> cases = {
        {twoModels(sameModel), E_UNABLE_TO_READ_COMPILED_FORM},
        {twoDomains(sameModel), E_UNABLE_TO_READ_COMPILED_FORM},
        {twoModels(otherModel), S_OK},
        {twoDomains(otherDomain), S_OK},
        {twoDomains(unset), E_UNABLE_TO_READ_COMPILED_FORM},
        {std::string(Selecting(change, bike).Bytes()), E_UNABLE_TO_READ_COMPILED_FORM},
        {std::string(Selecting(inherited, bike).Bytes()), E_UNABLE_TO_READ_COMPILED_FORM},
    };
    for (const Expression& range : noEnd) {
        cases.emplace_back(Selecting(range, bike).Bytes(), E_UNABLE_TO_READ_COMPILED_FORM);
    }
    for (const Expression& range : oneEnd) {
        cases.emplace_back(Selecting(range, bike).Bytes(), S_OK);
    }
    for (std::size_t row = 0; row < cases.size(); ++row) {
        const auto& [bytes, expected] = cases[row];
        std::unique_ptr<PLMCfgInObject> object;
        EXPECT_EQ(PLMCfgCompiledBinaryParser::Read(PLMCfgBioBuffer(bytes), Out(object)), expected) << "row " << row;
        // An object comes back exactly when reading succeeds, so a caller never gets a half-read
        // one.
        EXPECT_EQ(object != nullptr, expected == S_OK) << "row " << row;
    }

    // A rule's criterion is held to the same, and so is what it selects.
    const Expression state1 = State(bike, 1);
    // The first row breaks the criterion of the rule, the next two its selection, and the third
    // hides the inherited effectivity under a negation beside a valid option. The last row differs
    // from the first by one closed end and is accepted.
    const std::vector<std::pair<Rule, HRESULT>> rules = {
        {{noEnd[0], trike, Bell}, E_UNABLE_TO_READ_COMPILED_FORM},
        {{state1, trike, change}, E_UNABLE_TO_READ_COMPILED_FORM},
        {{state1, trike, Bell && !inherited}, E_UNABLE_TO_READ_COMPILED_FORM},
        {{oneEnd[0], trike, Bell}, S_OK},
    };
    for (const auto& [rule, expected] : rules) {
        matrices = {};
        AddRules(bike, CompileComposition({rule}));
        // The rules rejected here are refused while being read: the first one has a criterion that
        // differs from the selected state 1, and it fails all the same.
        ZAVBinary form = CompileFilter({{bike, state1}});
        EXPECT_EQ(Complete(form, {{KeyOf(bike)}}), expected);
    }
}

TEST_F(DamagedBytes, OfALinkedFormWhoseLinksDoNotFitIt)
{
    // Gives one option key to two features and one state key to two models, so that a key can be
    // right under more than one owner.
    const ZAVPLMID shared = NewId(), gears = NewId();
    const SeriesValue sharedState{NewId(), 2}, gear{NewId(), "1"};
    context.AddConfigFeatureOption("Shared", KeyOf(shared), Get(colour));
    context.AddConfigFeatureOption("Shared", KeyOf(shared), Get(extras));
    for (const ZAVPLMID& model : {bike, trike}) {
        context.AddRevision(Get<PLMCfgEeModelDico>(model), Series::ProductState, KeyOf(sharedState.id), "S2", "A", 2);
    }
    // A second track of the bike, with a milestone of its own, to be mixed up with the first
    // track's.
    context.AddMilestonesTrack(Get<PLMCfgEeModelDico>(bike), KeyOf(gears), "Gears", "Design");
    context.AddMilestone(Get<PLMCfgEeMilestonesVar>(gears), KeyOf(gear.id), "G1", gear.index);

    // Each refused row links objects that exist but do not belong together: an option under the
    // other feature, a plan as a product state, the bike's state under the trike, a milestone from
    // the other track. The accepted rows use the shared keys, or both tracks, with each object
    // under an owner that has it.
    const std::vector<std::pair<Expression, HRESULT>> cases = {
        {Option(extras, red), E_UNABLE_TO_READ_COMPILED_FORM},
        {Option(colour, bell), E_UNABLE_TO_READ_COMPILED_FORM},
        {Option(colour, shared) && Option(extras, shared), S_OK},
        {Value(bike, Series::ManufacturingPlan, state), E_UNABLE_TO_READ_COMPILED_FORM},
        {Value(bike, Series::TreeProductState, plan), E_UNABLE_TO_READ_COMPILED_FORM},
        {Value(bike, Series::ProductState, milestone), E_UNABLE_TO_READ_COMPILED_FORM},
        {Value(trike, Series::ProductState, state), E_UNABLE_TO_READ_COMPILED_FORM},
        {Range(trike, Series::ProductState, {}, state), E_UNABLE_TO_READ_COMPILED_FORM},
        {Value(bike, Series::ProductState, sharedState) && Value(trike, Series::ProductState, sharedState), S_OK},
        {Milestones(bike, track, state, {}), E_UNABLE_TO_READ_COMPILED_FORM},
        {Milestones(bike, gears, milestone, {}), E_UNABLE_TO_READ_COMPILED_FORM},
        {Milestones(bike, track, {}, gear), E_UNABLE_TO_READ_COMPILED_FORM},
        {Milestones(trike, track, {}, {}), E_UNABLE_TO_READ_COMPILED_FORM},
        {Milestones(bike, track, milestone, {}) && Milestones(bike, gears, {}, gear), S_OK},
    };
    for (std::size_t row = 0; row < cases.size(); ++row) {
        const auto& [expression, expected] = cases[row];
        std::unique_ptr<PLMCfgDomainExpressions> domains;
        // Links are made from the expression as it is, so the mismatch is there for the reader to
        // find.
        EXPECT_EQ(PLMCfgBinaryExprParser::Read(*Link(CompileLinked({{CfgDomain_KPR, expression}})), Out(domains)),
                  expected)
            << "row " << row;
        EXPECT_EQ(domains != nullptr, expected == S_OK) << "row " << row;
    }
}

using FilterXml = Core;

std::string Id(const ZAVPLMID& object)
{
    // Begins with a space, so that the result can follow a tag name or another attribute directly.
    return " id='" + object.Target().physicalId.ToString() + "'";
}

TEST_F(FilterXml, IsCompiled)
{
    const std::string model = "<Model" + Id(bike) + "/>";
    // Varies what the reader must not depend on: single quotes, line breaks between elements, and
    // the id before or after other attributes. The second selection names a domain but no model.
    const std::string xml =
        "<?xml version='1.0'?>\n<Filter>\n<Selection model='" + bike.Target().physicalId.ToString() + "'><And>" +
        "<Not><Option" + Id(red) + "><Feature" + Id(colour) + "/></Option></Not>" + "<Option" + Id(bell) +
        "><Feature selection='Multiple'" + Id(extras) + "/></Option>" + "<Or><ProductState>" + model +
        "<Value number='1'" + Id(state.id) + "/></ProductState>" + "<ManufacturingPlan>" + model + "<From index='2.1'" +
        Id(plan.id) + "/></ManufacturingPlan>" + "<Milestone>" + model + "<Track" + Id(track) + "/><To index='1'" +
        Id(milestone.id) + "/></Milestone>" + "<Unit>" + model + "<From number='3'/><To number='4'/></Unit>" +
        "<Date><To date='1970-01-02T00:00:00Z'/></Date></Or></And></Selection>" +
        "<Selection domain='KPR'><True/></Selection></Filter>\n";
    ZAVOmxSR<ZAVIPLMFilterConfig> filter;
    ASSERT_EQ(ZAVCfgXMLFilterParser::Read(xml, Out(filter)), S_OK);

    // The plan has an index, 2.1, and therefore becomes part of a tree although its element is the
    // plain ManufacturingPlan. The second of January 1970 is 86400 seconds after the start of the
    // epoch.
    const Expression when = Value(bike, Series::ProductState, state) ||
                            Range(bike, Series::TreeManufacturingPlan, plan, {}) ||
                            Milestones(bike, track, {}, milestone) || Units(bike, 3, 4) || Dates({}, ZAVTime(86400));
    EXPECT_TRUE(FilterReader(filter->GetCompiledForm()).SelectsExactly(bike, !Red && Bell && when));
    // A selection without a model is found under the empty key.
    EXPECT_TRUE(FilterReader(filter->GetCompiledForm(), CfgDomain_KPR).SelectsExactly({}, True()));
    // The text comes back whole, line breaks and the other domain's selection included, although
    // only one domain is asked for.
    EXPECT_EQ(filter->GetXMLExpression(CfgDomain_KPR).View(), xml);
}

TEST_F(FilterXml, ThatIsMalformedGivesNoFilter)
{
    const auto selecting = [](const std::string& what) {
        return "<Filter><Selection>" + what + "</Selection></Filter>";
    };
    std::string deep;
    // Opens 100,000 negations and then closes them all, which keeps the tags balanced. A reader
    // that called itself for each level would need as many stack frames, so the depth has to be
    // refused before that.
    for (const char* tag : {"<Not>", "</Not>"}) {
        for (int level = 0; level < 100'000; ++level) {
            deep += tag;
        }
    }
    // Besides broken markup the list holds well-formed XML with the wrong content: an And without
    // operands, a Not with two, two selections for the same place, text where none belongs, an
    // option with a child too many, a change in a filter, a number with a letter behind it, and
    // the thirtieth of February.
    const std::vector<std::string> texts = {
        "",
        "<Filter>",
        "<Filter/><Filter/>",
        "<Filter/>text",
        "<Other/>",
        "<Filter view='Future'/>",
        selecting(""),
        selecting("text"),
        selecting("<And/>"),
        selecting("<Not><True/><True/></Not>"),
        selecting("<True/></Selection><Selection><True/>"),
        selecting("<Option id='12'><Feature" + Id(colour) + "/></Option>"),
        selecting("<Option" + Id(red) + Id(blue) + "><Feature" + Id(colour) + "/></Option>"),
        selecting("<Option" + Id(red) + "><Feature" + Id(colour) + "><Not/></Feature></Option>"),
        selecting("<Unit><Model" + Id(bike) + "/><From number='1'>5</From></Unit>"),
        selecting("<True note='\xE9'/>"),
        selecting("<Change" + Id(red) + "/>"),
        selecting("<Unit><Model" + Id(bike) + "/><From number='1x'/></Unit>"),
        selecting("<Unit><Model" + Id(bike) + "/><From number='1'/><Until number='2'/></Unit>"),
        selecting("<Date><To date='2024-02-30T00:00:00Z'/></Date>"),
        selecting(deep),
    };
    for (const std::string& text : texts) {
        // A plain pointer, so that the test sees directly that nothing was handed out.
        ZAVIPLMFilterConfig* filter = nullptr;
        // Shows 200 characters at most, because the deeply nested text is more than a million
        // long.
        EXPECT_EQ(ZAVCfgXMLFilterParser::Read(text, filter), E_INVALIDARG) << text.substr(0, 200);
        EXPECT_EQ(filter, nullptr);
    }
}

} // namespace
} // namespace core_test
