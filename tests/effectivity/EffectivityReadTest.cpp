/*
 * Checks what reading the effectivity of an instance yields, against a repository filled by the
 * sample product line and by the test itself. A test adds parts, changes or links, fetches a cache
 * for the instances it wants, and compares a reading's outline, status, names, kind flags or sync
 * flag with fixed expectations. The repository has to be filled before the fetch, because readings
 * are answered from the cache. Some tests spoil a call or count calls through a probe, which they
 * make after the fetch so that it sees the reading alone. Where decoupling changes the result, the
 * expected text is chosen by IsDecouplingOn(), so the tests hold with the switch on or off.
 */
#include "harness/EffectivityReads.h"
#include "harness/SmallStack.h"

#include "ZAVCfgChangeNavServices.h"
#include "core/Conversions.h"
#include "system/LiveObject.h"

#include <sstream>

namespace {

using namespace platform::authoring;
using sample::AddChange;
using sample::SetExpression;
using testing::Contains;
using testing::HasSubstr;
using testing::StartsWith;
using Access = ZAVCfgFilterableAccess;
using SynchroStatus = ZAVPLMSemanticRelationData::SynchroStatus;

constexpr auto kSource = CfgEffectivityView_Source;
constexpr auto kCurrent = CfgEffectivityView_Current;
constexpr auto kProjected = CfgEffectivityView_Projected;
constexpr auto kSubstitute = Access::InheritedEffs_SubstituteByCriteria;
// Typed as int because they go into lists of transformations next to plain numbers such as 7.
constexpr int kDevelop = Access::Transformation_Develop;
constexpr int kSimplify = Access::Transformation_Simplify;

/// The sample product line, with room for further parts.
struct Effectivity : testing::Test, sample::ProductLine {
    // Tests fetch and read by the instance, while Inherited() and SetExpression take the
    // effectivity, so both ids are kept.
    struct Part {
        ZAVPLMID instance;
        ZAVPLMID effectivity;
    };

    // The effectivity is left without an expression. That lets a test store damaged bytes in it,
    // or name it in another part's expression before its own is set, as a cycle needs.
    Part AddBarePart(const ZAVUnicodeString& name)
    {
        const ZAVPLMID instance = sample::AddInstance(repository, assembly.bike, ZAVPLMID_Null, name);
        return {instance, sample::AddBareEffectivity(repository, assembly.bike, instance)};
    }

    // Takes one expression per domain and stores them as one compiled form. Reading a domain that
    // is not among them gives S_FALSE.
    Part AddPart(const std::vector<DomainExpression>& expressions, const ZAVUnicodeString& name = "Part")
    {
        Part part = AddBarePart(name);
        SetExpression(repository, part.effectivity, CompileLinked(expressions));
        return part;
    }

    Part AddPart(const Expression& where, const ZAVUnicodeString& name = "Part")
    {
        return AddPart({{CfgDomain_ConfigChange, where}}, name);
    }

    // These are built from the catalogue of the base class, which C++ constructs before the
    // members here.
    const Expression steel = Option(catalogue.frame.id, catalogue.steel.id);
    const Expression aluminium = Option(catalogue.frame.id, catalogue.aluminium.id);
    const Expression lights = MultipleOption(catalogue.equipment.id, catalogue.lights.id);
    const Expression rack = MultipleOption(catalogue.equipment.id, catalogue.rack.id);
    const Expression firstUnits = Units(catalogue.model, 1, 9);
    // Constructed with the fixture, so it is in place before a test body runs.
    const TraceCapture trace;
};

/// The flags that are set, without their "has".
std::string FlagsOf(const ZAVCfgFilterableEffKind& kind)
{
    std::string flags;
    std::istringstream lines(std::string(kind.toString().View()));
    // Takes three words at a time: name, sign and value. With "Evolution" already found, "hasBuild
    // = TRUE" makes "Evolution Build". The flags keep the order of toString(), so expected texts
    // must follow it. A set flag needs a name of at least three characters, or substr throws.
    for (std::string flag, equals, value; lines >> flag >> equals >> value;) {
        flags += value == "TRUE" ? (flags.empty() ? "" : " ") + flag.substr(3) : "";
    }
    return flags;
}

TEST_F(Effectivity, IsWrittenInTheAskedModeAndView)
{
    // With decoupling a change stands for its evolution half alone.
    const std::string since = "Date 2025-06-01T00:00:00Z..";
    const std::string rackLights = IsDecouplingOn() ? since : "And(Rack, " + since + ")";
    // The dynamo rows show the modes. By default the inherited term stays and is named;
    // DeleteCriteria drops it and leaves Unit 1..500; substitution puts the headlamp's own
    // expression in its place, so the headlamp's change is then listed as a criterion. The disc
    // brake rows show the views: its change stands by name in the source, counts as False in the
    // current view and gives its applicability in the projected one. For the rim brake, Not(False)
    // becomes True once kSimplify is in the list.
    const struct {
        ZAVPLMID instance;
        ReadOptions options;
        std::string outline;
        std::string inherited;
        std::string criteria;
    } cases[] = {
        {assembly.steelFrame, {}, "And(Steel, ProductState ..City Bike 2025)"},
        {assembly.alloyFrame, {}, "And(Aluminium, ManufacturingPlan Series line, Milestone Launch..)"},
        {assembly.headlamp, {}, "Or(Lights, Change Lights on racks)", "", "Lights on racks"},
        {assembly.headlamp, {.view = kCurrent}, "Or(Lights, " + rackLights + ")"},
        {assembly.discBrake, {}, "Change Disc brakes", "", "Disc brakes applicability"},
        {assembly.discBrake, {.view = kCurrent}, "False"},
        {assembly.discBrake, {.view = kProjected}, "ProductState City Bike 2026.."},
        {assembly.dynamo, {}, "And(Inherited Headlamp.1, Unit 1..500)", "Headlamp.1"},
        {assembly.dynamo, {.mode = Access::InheritedEffs_DeleteCriteria}, "Unit 1..500"},
        {assembly.dynamo,
         {.mode = kSubstitute},
         "And(Or(Lights, Change Lights on racks), Unit 1..500)",
         "",
         "Lights on racks"},
        {assembly.dynamo, {.view = kCurrent, .mode = kSubstitute}, "And(Or(Lights, " + rackLights + "), Unit 1..500)"},
        {assembly.rimBrake, {.view = kCurrent, .transformations = {7}}, "Not(False)"},
        {assembly.rimBrake, {.view = kCurrent, .transformations = {7, kSimplify}}, "True"},
    };
    // One cache serves every case, so a reading must not depend on the instances, views and modes
    // read before it.
    const Cache cache = Fetch(assembly.instances);
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.outline);
        const Reading reading(*cache, expected.instance, expected.options);
        EXPECT_EQ(reading.status, S_OK);
        EXPECT_EQ(reading.name, repository.NameOf(expected.instance));
        EXPECT_EQ(reading.Outline(), expected.outline);
        EXPECT_EQ(Names(reading.inherited), expected.inherited);
        EXPECT_EQ(Names(reading.criteria), expected.criteria);
        EXPECT_EQ(reading.sync, Access::FilteringCache_Synchronised);
    }
}

TEST_F(Effectivity, ViewReplacesTheChangesThatChangesNameToo)
{
    // Inner is unpublished and Outer, which is officialized, negates it. Both views replace Outer,
    // but Inner counts as False in the current view and as Unit 1..9 in the projected one, hence
    // Not(False) against Not(Unit 1..9).
    const auto inner = AddChange(repository, "Inner", PublicationStatus::Unpublished, firstUnits);
    const auto outer = AddChange(repository, "Outer", PublicationStatus::Officialized, !inner.reference);
    const ZAVPLMID alone = AddPart(outer.reference).instance;
    // Names Outer itself and inherits from a part that names Inner, so with substitution the view
    // has to reach into the inherited expression as well.
    const ZAVPLMID heir = AddPart(outer.reference && Inherited(AddPart(inner.reference).effectivity)).instance;
    const Cache cache = Fetch({alone, heir});

    EXPECT_EQ(Reading(*cache, alone, {.view = kCurrent}).Outline(), "Not(False)");
    const Reading projected(*cache, alone, {.view = kProjected});
    EXPECT_EQ(projected.Outline(), "Not(Unit 1..9)");
    // Once the changes are replaced, none is left to be listed. The source view below lists Outer
    // and not Inner, which is named only inside Outer.
    EXPECT_EQ(Names(projected.criteria), "");
    EXPECT_EQ(Reading(*cache, heir, {.view = kProjected, .mode = kSubstitute}).Outline(),
              "And(Not(Unit 1..9), Unit 1..9)");
    EXPECT_EQ(Names(Reading(*cache, alone).criteria), "Outer applicability");
}

TEST_F(Effectivity, ReadKindAndComparisonAgreeOnAChangeThatAChangeNames)
{
    // Outer leads to Inner and Inner to the units, both officialized. Reading, kind and comparison
    // must each follow both steps, and the current and projected views must agree.
    const auto inner = AddChange(repository, "Inner", PublicationStatus::Officialized, firstUnits);
    const auto outer = AddChange(repository, "Outer", PublicationStatus::Officialized, inner.reference);
    const auto fit = [&](const Expression& where) {
        const ZAVPLMID instance = sample::AddInstance(repository, assembly.bike, ZAVPLMID_Null, "Part");
        sample::AddEffectivity(repository, assembly.bike, instance, where);
        return instance;
    };
    const ZAVPLMID part = fit(outer.reference);
    const ZAVPLMID units = fit(firstUnits);
    // The units part is not fetched: CompareEffectivity is given no cache and gets both instances
    // by id.
    const Cache cache = Fetch({part});
    for (const auto view : {kCurrent, kProjected}) {
        EXPECT_EQ(Reading(*cache, part, {.view = view}).Outline(), "Unit 1..9");
        ZAVCfgFilterableEffKind kind;
        EXPECT_EQ(Access::GetEffectivityKind(*cache, part, {}, kind, CfgDomain_ConfigChange, view), S_OK);
        EXPECT_EQ(FlagsOf(kind), "Evolution Build");
        ZAVRawCollint equal;
        EXPECT_EQ(Access::CompareEffectivity(Access::ComparisonTest_Equal, units, {part}, equal, view, view), S_OK);
        // One entry for the one instance in the list, with 1 for equal: the chain of changes
        // compares like the bare units it leads to.
        EXPECT_THAT(equal, ElementsAre(1));
    }
}

TEST_F(Effectivity, NamesWhatHasSeveralWaysToItsModelsOrNoBounds)
{
    const ZAVPLMID other = sample::AddModel(repository, "Other");
    // After these links the 2025 state hangs on two models, on Other through rel_Products and on
    // the catalogue's model through rel_MainProduct. The outline must still name it once and
    // plainly.
    repository.Relate(other, rel_Products, catalogue.state2025);
    repository.Relate(other, rel_ConfigurationCriteria, catalogue.gates);
    repository.Relate(catalogue.model, rel_MainProduct, catalogue.state2025);
    repository.Relate(catalogue.plans, rel_ManagedRoot, catalogue.pilotLine);
    const Expression state = Value(other, SeriesKind::ProductState, catalogue.state2025);
    const Expression plan = Value(catalogue.model, SeriesKind::ManufacturingPlan, catalogue.pilotLine);
    // The milestones have neither a start nor an end, so they are written by model and track, as
    // Milestone(Model, Track), where a bounded one reads like "Milestone Launch..".
    const ZAVPLMID part = AddPart(state && plan && Milestones(other, catalogue.gates, {}, {})).instance;
    EXPECT_EQ(Reading(*Fetch({part}), part).Outline(),
              "And(ProductState City Bike 2025, ManufacturingPlan Pilot line, Milestone(Model, Track))");
}

TEST_F(Effectivity, IsNotFetchedFromAnIncompleteAnswer)
{
    // The report stays set for both fetches below, the one by instances and the one by changes.
    // Each has to fail as a whole and hand out no cache, not one with gaps.
    repository.SetReport("cut short");
    Cache cache;
    EXPECT_EQ(Access::FetchEffectivityData(assembly.instances, Out(cache), 0), E_FAIL);
    EXPECT_EQ(ZAVCfgChangeNavServices::FetchApplicabilityData({effectivities.discBrakes.id}, Out(cache)), E_FAIL);
    EXPECT_EQ(cache, nullptr);
}

TEST_F(Effectivity, KnowsWhichOptionsExcludeEachOther)
{
    // Developing gives Or(And(Steel, Aluminium, Lights), And(Rack, Aluminium, Lights)). Steel and
    // aluminium are single options of the same feature, the frame, so the first branch cannot hold
    // and is dropped. Rack and lights also share a feature, but as multiple options they can hold
    // together.
    const ZAVPLMID part = AddPart((steel || rack) && aluminium && lights).instance;
    EXPECT_EQ(Reading(*Fetch({part}), part, {.transformations = {kDevelop, kSimplify}}).Outline(),
              "And(Rack, Aluminium, Lights)");
}

// Adds one level of nesting per negation. An even count leaves the meaning as it was, and zero
// returns the expression itself.
Expression Negated(Expression expression, int times)
{
    for (int level = 0; level < times; ++level) {
        expression = !std::move(expression);
    }
    return expression;
}

TEST_F(Effectivity, TooDeepForTheWriterIsWrittenInItsNormalForm)
{
    // Substitution joins the two halves into 1200 negations around Steel. That is more than the
    // writer takes, so the read falls back to the normal form; 1200 is even, so Steel remains.
    const ZAVPLMID part = AddPart(Negated(Inherited(AddPart(Negated(steel, 600)).effectivity), 600)).instance;
    EXPECT_EQ(Reading(*Fetch({part}), part, {.mode = kSubstitute}).Outline(), "Steel");
}

TEST_F(Effectivity, TooDeepForTheWriterFailsOnlyWhenTheSecondWriteFails)
{
    // Each half fits in a compiled form, and the two together not in XML.
    const ZAVPLMID part = AddPart(Negated(Inherited(AddPart(Negated(steel, 600)).effectivity), 600)).instance;
    const ReadOptions substituted = {.mode = kSubstitute};
    // Makes a trial reading and returns the index of the given occurrence of a call among all the
    // calls recorded, which is the index a second probe then spoils. Occurrences count from 1.
    const auto indexOf = [&](const std::string& call, int occurrence) {
        // The trial and the spoilt reading each start from a cache of their own. A cache that has
        // been read may have less work left, and the index would then point at another call.
        const Cache cache = Fetch({part});
        const platform::CallProbe probe;
        EXPECT_EQ(Reading(*cache, part, substituted).status, S_OK);
        for (std::size_t index = 0; index < probe.Calls().size(); ++index) {
            occurrence -= probe.Calls()[index].name == call ? 1 : 0;
            if (occurrence == 0) {
                return index;
            }
        }
        // ADD_FAILURE does not leave the lambda, so an index has to be returned even when the call
        // was not found.
        ADD_FAILURE() << call << " is not made";
        return std::size_t{0};
    };
    struct Case {
        const char* spoilt;
        int occurrence;
        HRESULT status;
        const char* outline;
    };
    // The first write is the one that meets the 1200 levels. A failure in develop or simplify on
    // the way to the second write still ends in Steel; a failure of the second write is what the
    // caller gets to see, with its own status.
    for (const Case& spoilt : {Case{"develop", 1, S_OK, "Steel"}, Case{"simplify", 1, S_OK, "Steel"},
                               Case{"ZAVCfgXMLExprParser::Write", 2, platform::kInjectedFailure, "no XML"}}) {
        SCOPED_TRACE(spoilt.spoilt);
        const std::size_t victim = indexOf(spoilt.spoilt, spoilt.occurrence);
        const Cache cache = Fetch({part});
        const platform::CallProbe probe(victim, platform::Fault::Failure);
        const Reading reading(*cache, part, substituted);
        EXPECT_EQ(reading.status, spoilt.status);
        EXPECT_EQ(reading.Outline(), spoilt.outline);
    }
}

TEST_F(Effectivity, CountsTheAttachedModelsOnlyInTheConfigChangeDomains)
{
    // The units count on a model that this test adds and does not attach to the bike. In the KPR
    // domain they are written as Unit 5..6, in the ConfigChange domain they come to False.
    const Expression elsewhere = Units(sample::AddModel(repository, "Other"), 5, 6);
    const Expression change = AddChange(repository, "Change", PublicationStatus::Officialized, elsewhere).reference;
    const sample::Change review = AddChange(repository, "Review", PublicationStatus::Officialized, elsewhere);
    // Replaces the compiled bytes alone: the same expression as given to AddChange, now held in
    // the KPR domain and no longer in ConfigChange.
    repository.Set(review.applicability, A_Y_Expression, CompileLinkedChange({{CfgDomain_KPR, elsewhere}}).bytes);
    const ZAVPLMID part = AddPart({{CfgDomain_ConfigChange, change}, {CfgDomain_KPR, review.reference}}).instance;
    const Cache cache = Fetch({part});
    EXPECT_EQ(Reading(*cache, part, {.domain = CfgDomain_KPR, .view = kCurrent}).Outline(), "Unit 5..6");
    // With decoupling the review, which lacks this domain, ends the restitution after the change.
    EXPECT_EQ(Reading(*cache, part, {.view = kCurrent}).Outline(), "False");
}

TEST_F(Effectivity, FallsIntoHalvesOnlyWithDecoupling)
{
    // The applicability has a variant term and no evolution term. It reads as Rack with the switch
    // on or off, whereas Rack joined with units loses the Rack under decoupling, as the next test
    // expects.
    const Expression variant = AddChange(repository, "Change", PublicationStatus::Officialized, rack).reference;
    const ZAVPLMID part = AddPart(variant).instance;
    const Cache cache = Fetch({assembly.steelFrame, part});
    // The frame's source is And(Steel, ProductState ..City Bike 2025). Under decoupling the
    // variant domain holds its Steel half; otherwise there is no such domain to write.
    EXPECT_EQ(Reading(*cache, assembly.steelFrame, {.domain = CfgDomain_ConfigChange_Variant}).Outline(),
              IsDecouplingOn() ? "Steel" : "no XML");
    EXPECT_EQ(Reading(*cache, part, {.view = kCurrent}).Outline(), "Rack");
}

TEST_F(Effectivity, ReadsByTheDecouplingSwitchAsItWasAtLoadWhateverItSaysLater)
{
    constexpr auto kSwitch = "BREVANTA_DECOUPLING";
    // Asked before the variable is turned, since both the restoring and the expected outline go by
    // this value.
    const bool atLoad = IsDecouplingOn();
    const Expression change =
        AddChange(repository, "Change", PublicationStatus::Officialized, rack && firstUnits).reference;
    const ZAVPLMID part = AddPart(change).instance;
    const Cache cache = Fetch({part});
    // Turned before the first read of its process: the read and the restitution of the change still agree.
    atLoad ? unsetenv(kSwitch) : setenv(kSwitch, "1", 1);
    const Reading reading(*cache, part, {.view = kCurrent});
    // Put back before the check, because the environment belongs to the whole process and later
    // tests run in it.
    atLoad ? setenv(kSwitch, "1", 1) : unsetenv(kSwitch);
    EXPECT_EQ(reading.Outline(), atLoad ? "Unit 1..9" : "And(Rack, Unit 1..9)");
}

TEST_F(Effectivity, SetsOnlyTheOutputsThatItReaches)
{
    const ZAVPLMID plain = AddPart(steel).instance;
    const Part cut = AddBarePart("Cut");
    repository.Set(cut.effectivity, A_Y_Expression, ZAVBinary("cut"));
    // The rows show the order in which a read checks its input. The saddle, and the part in a
    // domain it lacks, give S_FALSE although the view is unset, so a missing effectivity or domain
    // is noticed before a bad view. The name is set once the effectivity is found, even if the
    // read fails afterwards; "untouched" marks an output that was never written.
    const struct {
        ZAVPLMID instance;
        ReadOptions options;
        HRESULT status;
        const char* name;
        const char* xml;
    } cases[] = {
        {assembly.saddle, {.view = CfgEffectivityView_Unset}, S_FALSE, "untouched", "untouched"},
        {ZAVPLMID_Null, {}, E_INVALIDARG, "untouched", "untouched"},
        {plain, {.domain = CfgDomain_KPR, .view = CfgEffectivityView_Unset}, S_FALSE, "Part", ""},
        {plain, {.view = CfgEffectivityView_Unset}, E_INVALIDARG, "Part", "untouched"},
        {plain, {.mode = Access::InheritedEffectivitiesMode{3}}, E_FAIL, "Part", "untouched"},
        {cut.instance, {}, E_UNABLE_TO_READ_COMPILED_FORM, "Cut", "untouched"},
    };
    const Cache cache = Fetch({assembly.saddle, plain, cut.instance});
    for (const auto& expected : cases) {
        const Reading reading(*cache, expected.instance, expected.options);
        EXPECT_EQ(reading.status, expected.status);
        EXPECT_EQ(reading.name.View(), expected.name);
        EXPECT_EQ(reading.xml.View(), expected.xml);
        // The sync flag goes with the XML: it says Synchronised in the cases whose XML was set to
        // empty, and not where the XML was left alone.
        EXPECT_EQ(reading.sync == Access::FilteringCache_Synchronised, reading.xml.IsEmpty());
    }
    // A default-made cache is an error, while a cache fetched for no instances merely does not
    // know the part and gives S_FALSE.
    EXPECT_EQ(Reading(ZAVCfgExpressionCache(), plain).status, E_FAIL);
    EXPECT_EQ(Reading(*Fetch({}), plain).status, S_FALSE);
}

TEST_F(Effectivity, IsDescribedOnRequest)
{
    // Holds markup characters, both kinds of quotes and letters outside ASCII. The XML has to
    // escape them so that parsing gives back the same text.
    const char* awkward = "<Stahl> & \"Eisen\" 'ä' 鋼";
    repository.Set(catalogue.aluminium.id, A_DisplayName, awkward);
    // Not a pure number: the leading digits count, so the attribute reads 7, and the check at the
    // end expects no error to be traced for it.
    repository.Set(catalogue.aluminium.relation, A_SequenceOrder, "7b");
    repository.Set(catalogue.seriesLine, A_Title, "Line two");
    repository.Set(catalogue.state2025, A_MarketingName, "The new one");
    // The second argument asks for descriptions at fetch time. Without it a reading with
    // descriptions is refused, as the next test shows, unless the environment asks for them.
    const Cache cache = Fetch(assembly.instances, true);
    const auto attribute = [&](const ZAVPLMID& instance, const char* path, bool withDescription = true) {
        pugi::xml_document xml;
        xml.load_string(Reading(*cache, instance, {.withDescription = withDescription}).xml.ConvertToChar());
        // For a path that matches nothing pugixml yields a null attribute with an empty value, so
        // a missing attribute shows up in the comparison and does not crash.
        return std::string(xml.select_node(path).attribute().value());
    };
    EXPECT_EQ(attribute(assembly.alloyFrame, "//Option/@displayName"), awkward);
    EXPECT_EQ(attribute(assembly.alloyFrame, "//Option/@displayName", false), "");
    EXPECT_EQ(attribute(assembly.alloyFrame, "//Option/@sequenceOrder"), "7");
    EXPECT_EQ(attribute(assembly.headlamp, "//Feature/@displayName"), "Equipment");
    EXPECT_EQ(attribute(assembly.headlamp, "//Feature/@sequenceOrder"), "2");
    EXPECT_EQ(attribute(assembly.alloyFrame, "//ManufacturingPlan/Value/@displayName"), "Line two");
    EXPECT_EQ(attribute(assembly.alloyFrame, "//Model/@currentState"), "Active");
    EXPECT_EQ(attribute(assembly.steelFrame, "//To/@marketingName"), "The new one");
    EXPECT_EQ(attribute(assembly.steelFrame, "//To/@revision"), "B");
    EXPECT_THAT(trace.Errors(), IsEmpty());
}

TEST_F(Effectivity, HasDescriptionsUnaskedOnlyByTheEnvironment)
{
    // Either variable is enough. With one of them set, descriptions are there although the fetch
    // did not ask; with neither, the reading is refused and its XML has no displayName.
    const bool isSet = ZAVGetEnv("WNZ_FillDescriptionInEffXML") || ZAVGetEnv("WNZ_FillDescriptionInEffXML_WithHP");
    const Reading reading(*Fetch({assembly.steelFrame}), assembly.steelFrame, {.withDescription = true});
    EXPECT_EQ(reading.status, isSet ? S_OK : E_INVALIDARG);
    EXPECT_EQ(reading.xml.View().find("displayName") != std::string_view::npos, isSet);
}

TEST_F(Effectivity, IsOutOfSyncWhenAnyLinkToAnApplicabilityOrEffectivityIs)
{
    struct Link {
        ZAVPLMID target;
        const char* role;
        SynchroStatus status;
    };
    const Link sound = {effectivities.discBrakes.applicability, SR_Role_ExpressionImpactingCriteria,
                        SynchroStatus::Synchronised};
    // A link counts if it leads to an applicability or to an inherited effectivity, and any status
    // but Synchronised, Unknown included, sets the flag. The bad link stands before the sound one,
    // so a later sound link must not clear the flag. The last two rows point at a change itself
    // and at an option, which do not count.
    const std::pair<std::vector<Link>, int> cases[] = {
        {{sound}, 0},
        {{{sound.target, sound.role, SynchroStatus::OutOfSync}, sound}, 1},
        {{{effectivities.headlamp.id, SR_Role_InheritedEffectivities, SynchroStatus::Unknown}, sound}, 1},
        {{{effectivities.rackLights.id, sound.role, SynchroStatus::OutOfSync}}, 0},
        {{{catalogue.lights.id, SR_Role_ExpressionCriteria, SynchroStatus::OutOfSync}}, 0},
    };
    for (const auto& [links, flag] : cases) {
        // True() names nothing, so the links that matter are those added below.
        const Part part = AddPart(True());
        for (const Link& link : links) {
            repository.PointAt(part.effectivity, link.target, {.role = link.role, .status = link.status});
        }
        EXPECT_EQ(Reading(*Fetch({part.instance}), part.instance).sync, flag);
    }
}

TEST_F(Effectivity, TakesItsLinksByPositionAndThoseOfEqualPositionAsListed)
{
    const std::vector<DomainExpression> any = {{CfgDomain_ConfigChange, steel || lights || rack || aluminium}};
    // The targets in form.criteria serve the change and the action too, because their bytes are
    // compiled from the same expression.
    const LinkedForm form = CompileLinked(any);
    const ZAVBinary changeBytes = CompileLinkedChange(any).bytes;
    const Part part = AddBarePart("Part");
    const auto change = AddChange(repository, "Change", PublicationStatus::Officialized, True());
    const auto action = sample::AddChangeAction(repository, "Action", PublicationStatus::Officialized, True());
    repository.Set(part.effectivity, A_Y_Expression, form.bytes);
    repository.Set(change.applicability, A_Y_Expression, changeBytes);
    // An action keeps its expression as text in an extension and its criteria as paths, where the
    // change has bytes and links, so the order is tested on both kinds of storage.
    repository.Extend(action.id, ext_ApplicabilityExpression,
                      {{A_MasterExpression, ZAVCfgTypesConversionServices::ConvertBinaryToString(changeBytes)}});
    // Added in the order 3, 1, 2, 0. By position 0 comes first with 2, then 1 and 2, which share 5
    // and keep their listed order, then 3. UINT32_MAX must sort as the largest number, not as -1.
    // Any other order would put the options in the wrong places of the outline.
    for (const auto& [index, position] : {std::pair{3, UINT32_MAX}, {1, 5U}, {2, 5U}, {0, 2U}}) {
        const platform::Semantics link = {.role = SR_Role_ExpressionCriteria, .position = position};
        repository.PointAt(part.effectivity, form.criteria[index], link);
        repository.PointAt(change.applicability, form.criteria[index], link);
        repository.AddPath(action.id, path_ExpressionCriteria, form.criteria[index], position);
    }
    for (const ZAVPLMID& instance :
         {part.instance, AddPart(change.reference).instance, AddPart(action.reference).instance}) {
        EXPECT_EQ(Reading(*Fetch({instance}), instance, {.view = kCurrent}).Outline(),
                  "Or(Steel, Lights, Rack, Aluminium)");
    }
}

TEST_F(Effectivity, FailsForChangesInACycle)
{
    const auto first = AddChange(repository, "First", PublicationStatus::Officialized, True());
    const auto second = AddChange(repository, "Second", PublicationStatus::Officialized, first.reference);
    // First has to exist before Second can name it, so the cycle is closed afterwards by replacing
    // First's expression.
    SetExpression(repository, first.applicability, CompileLinkedChange({{CfgDomain_ConfigChange, second.reference}}));
    const ZAVPLMID part = AddPart(first.reference).instance;
    const Cache cache = Fetch({part});

    // The fetch still hands out a cache; the cycle shows when the part is read, even with default
    // options, which otherwise leave changes standing by name.
    EXPECT_EQ(Reading(*cache, part).status, E_FAIL);
    EXPECT_THAT(trace.Errors(), Contains(StartsWith("ERROR: cycle of changes through")));
}

TEST_F(Effectivity, TheDeepestChainIsReadOnASmallThreadAndTheNextRefused)
{
    constexpr std::size_t kDeepestChain = 1000; // inherited effectivities, one below the other
    std::vector<Part> chain = {AddPart(steel)};
    // chain[0] inherits nothing, so chain[n] has n effectivities below it. The loop ends with 1002
    // parts: chain[1000] is the deepest that is read, and the last, chain[1001], is one too deep.
    while (chain.size() <= kDeepestChain + 1) {
        chain.push_back(AddPart(Inherited(chain.back().effectivity)));
    }
    const Part& deepest = chain[kDeepestChain];
    const Cache cache = Fetch({deepest.instance, chain.back().instance});
    // Following a thousand levels must not use stack in step with the depth beyond what this small
    // thread has.
    RunOnSmallStack([&] {
        const Reading reading(*cache, deepest.instance);
        EXPECT_EQ(reading.status, S_OK);
        EXPECT_EQ(reading.Outline(),
                  "Inherited " + std::string(repository.NameOf(chain[kDeepestChain - 1].instance).View()));
        EXPECT_EQ(Reading(*cache, chain.back().instance).status, E_FAIL);
        // Read from the same cache right after the refused one, so that refusal must not spoil the
        // parts further down the chain.
        const Reading substituted(*cache, deepest.instance, {.mode = kSubstitute});
        EXPECT_EQ(substituted.status, S_OK);
        EXPECT_EQ(substituted.Outline(), "Steel");
    });
    EXPECT_THAT(trace.Errors(), Contains(StartsWith("ERROR: chain of inherited effectivities too deep")));
}

TEST_F(Effectivity, FailsForInheritanceInACycleOrTooDeep)
{
    const Part first = AddBarePart("First");
    // First is bare until here because the part it inherits from must itself name First.
    SetExpression(
        repository, first.effectivity,
        CompileLinked({{CfgDomain_ConfigChange, Inherited(AddPart(Inherited(first.effectivity)).effectivity)}}));
    std::vector<Part> chain = {AddPart(steel)};
    while (chain.size() < 5000) {
        chain.push_back(AddPart(Inherited(chain.back().effectivity)));
    }
    const Cache cache = Fetch({first.instance, chain.back().instance});

    EXPECT_EQ(Reading(*cache, first.instance).status, E_FAIL);
    EXPECT_THAT(trace.Errors(), Contains(StartsWith("ERROR: cycle of inherited effectivities")));
    EXPECT_EQ(Reading(*cache, chain.back().instance).status, E_FAIL);
    EXPECT_THAT(trace.Errors(), Contains(StartsWith("ERROR: chain of inherited effectivities too deep")));
    // Part of the chain that has just been refused, but with exactly 1000 levels below it, so it
    // is still read down to Steel.
    EXPECT_EQ(Reading(*cache, chain[1000].instance, {.mode = kSubstitute}).Outline(), "Steel");
}

TEST_F(Effectivity, InheritedAlongManyWaysIsParsedOnce)
{
    constexpr int kLayers = 40;
    Expression both = steel;
    for (int layer = 0; layer < kLayers; ++layer) {
        // Both parts of a layer inherit from both parts of the layer below, so the ways down
        // double with each layer, to 2^40 in the end. Anything that walks each way separately
        // would not finish.
        both = Inherited(AddPart(both).effectivity) && Inherited(AddPart(both).effectivity);
    }
    const ZAVPLMID top = AddPart(both).instance;
    const Cache cache = Fetch({top});

    const platform::CallProbe probe;
    EXPECT_EQ(Reading(*cache, top, {.mode = kSubstitute, .transformations = {kSimplify}}).Outline(), "Steel");
    // Two parts in each of 40 layers and the top one make 81 compiled forms, each parsed once
    // however many ways lead to it.
    EXPECT_EQ(probe.Count("PLMCfgBinaryExprParser::Read"), 2 * kLayers + 1);
}

TEST_F(Effectivity, ReadsAsFromAFreshCacheWhateverWasReadBefore)
{
    const auto inner = AddChange(repository, "Inner", PublicationStatus::Officialized, firstUnits);
    const auto outer = AddChange(repository, "Outer", PublicationStatus::Officialized, inner.reference);
    const Expression both = inner.reference && Inherited(AddPart(steel).effectivity);
    // The first part has the same expression in two domains; the second has none in KPR, so a read
    // that finds no domain is compared as well.
    const ZAVListValZAVPLMID parts = {AddPart({{CfgDomain_ConfigChange, both}, {CfgDomain_KPR, both}}).instance,
                                      AddPart(outer.reference).instance};
    const Cache used = Fetch(parts);
    for (const ZAVPLMID& part : parts) {
        for (const auto domain : {CfgDomain_KPR, CfgDomain_ConfigChange}) {
            // Indexes of this list start at 1: parts[1] is the part holding both terms, as its
            // outline shows. Reading it before each comparison leaves traces in the used cache,
            // which must not show in the next result. An assertion, since the comparison says
            // nothing if this read fails.
            ASSERT_EQ(Reading(*used, parts[1], {.view = kCurrent, .mode = kSubstitute}).Outline(),
                      "And(Unit 1..9, Steel)");
            const ReadOptions options = {.domain = domain, .view = kCurrent, .mode = kSubstitute};
            EXPECT_EQ(Reading(*used, part, options), Reading(*Fetch(parts), part, options));
        }
    }
}

TEST_F(Effectivity, KindTellsWhatTheExpressionIsMadeOf)
{
    const ZAVPLMID dated = AddPart(Dates(ZAVTime(0), {})).instance;
    ZAVListValZAVPLMID instances = assembly.instances;
    instances.Append(dated);
    const Cache cache = Fetch(instances);
    // The dynamo's own expression has units and an inheritance; Variant and Change come from the
    // headlamp it inherits from, so the kind looks through inherited effectivities even in the
    // source view.
    const struct {
        ZAVPLMID instance;
        ZAVCfgEffectivityView view;
        HRESULT status;
        const char* flags;
    } cases[] = {
        {assembly.steelFrame, kSource, S_OK, "Evolution Variant State"},
        {assembly.alloyFrame, kSource, S_OK, "Evolution Variant Manuf Milestone"},
        {assembly.dynamo, kSource, S_OK, "Evolution Variant Change Build"},
        {dated, kSource, S_OK, "Evolution"},
        {assembly.rimBrake, kCurrent, S_OK, "True"},
        {assembly.rimBrake, kProjected, S_OK, "Evolution State"},
        {assembly.saddle, kSource, S_FALSE, "noEff"},
        {assembly.dynamo, CfgEffectivityView_Unset, E_INVALIDARG, "noEff"},
    };
    // Shared by all cases, so each call has to clear what the last one set: the saddle must give
    // noEff straight after "Evolution State".
    ZAVCfgFilterableEffKind kind;
    for (const auto& expected : cases) {
        EXPECT_EQ(Access::GetEffectivityKind(*cache, expected.instance, {kSimplify}, kind, CfgDomain_ConfigChange,
                                             expected.view),
                  expected.status);
        EXPECT_EQ(FlagsOf(kind), expected.flags);
    }

    // This overload gets no transformations and no view. It answers as the current view does,
    // where the disc brakes' change comes to False.
    EXPECT_EQ(Access::GetEffectivityKind(*cache, assembly.discBrake, kind, CfgDomain_ConfigChange), S_OK);
    EXPECT_EQ(FlagsOf(kind), "False");
    EXPECT_EQ(Access::GetEffectivityKind(*cache, assembly.discBrake, kind, CfgDomain_KPR), S_FALSE);
    EXPECT_EQ(FlagsOf(kind), "noEff");
    EXPECT_EQ(Access::GetEffectivityKind(ZAVCfgExpressionCache(), dated, kind, CfgDomain_KPR), E_FAIL);
    ZAVListValZAVCfgFilterableEffKind kinds;
    EXPECT_EQ(Access::GetEffectivityKind(instances, kinds), E_NOTIMPL);
}

TEST_F(Effectivity, OfAChangeIsItsApplicabilityAsStored)
{
    // The changes it names must come out by name: an applicability is given as stored, with no
    // view applied.
    const auto follower = AddChange(repository, "Follower", PublicationStatus::Rejected,
                                    effectivities.discBrakes.reference && effectivities.rackLights.reference && steel);
    const auto blank = AddChange(repository, "Blank", PublicationStatus::Unpublished, True());
    repository.Set(blank.applicability, A_Y_Expression, ZAVBinary());
    const auto misplaced = AddChange(repository, "Misplaced", PublicationStatus::Unpublished, True());
    // The bytes are sound but hold no ConfigChange domain. That is an error and is traced, while
    // the blank change above is merely without a result and gives S_FALSE.
    repository.Set(misplaced.applicability, A_Y_Expression, CompileLinkedChange({{CfgDomain_KPR, True()}}).bytes);
    Cache cache;
    ASSERT_EQ(ZAVCfgChangeNavServices::FetchApplicabilityData({follower.id, blank.id, misplaced.id}, Out(cache)), S_OK);

    // The disc brakes' change was not asked for, yet it can be read because Follower names it. An
    // applicability's own id is not accepted in place of its change.
    const std::tuple<ZAVPLMID, HRESULT, const char*> cases[] = {
        {follower.id, S_OK, "And(Change Disc brakes, Change Lights on racks, Steel)"},
        {effectivities.discBrakes.id, S_OK, "ProductState City Bike 2026.."},
        {blank.id, S_FALSE, "no XML"},
        {misplaced.id, E_FAIL, "no XML"},
        {follower.applicability, E_NO_APPLICABILITY, "no XML"},
        {effectivities.rackLights.id, E_NO_APPLICABILITY, "no XML"},
    };
    ZAVUnicodeString xml;
    for (const auto& [change, status, outline] : cases) {
        // Emptied for each case, so that XML left from the case before cannot pass for a result.
        xml = {};
        EXPECT_EQ(ZAVCfgChangeNavServices::GetApplicabilityData(*cache, change, 0, xml), status);
        EXPECT_EQ(Outline(xml), outline);
    }
    EXPECT_THAT(trace.Errors(), ElementsAre("Retrieved expression isn't a PLMCfgEeChangeExpression"));
    // With 1 in place of 0 the XML carries display names, from the same cache.
    EXPECT_EQ(ZAVCfgChangeNavServices::GetApplicabilityData(*cache, follower.id, 1, xml), S_OK);
    EXPECT_THAT(std::string(xml.View()), HasSubstr("displayName=\"Steel\""));
    EXPECT_EQ(ZAVCfgChangeNavServices::GetApplicabilityData(ZAVCfgExpressionCache(), follower.id, 0, xml), E_FAIL);
}

TEST_F(Effectivity, CacheHasOneOwnerAndIsFreedWithIt)
{
    static_assert(!std::is_copy_constructible_v<ZAVCfgExpressionCache> &&
                  !std::is_copy_assignable_v<ZAVCfgExpressionCache>);
    // Its owner has no context, so the cache gets a feature and no model.
    const ZAVPLMID owner = sample::AddReference(repository, "Loose");
    const ZAVPLMID part = sample::AddInstance(repository, owner, ZAVPLMID_Null, "Part");
    sample::AddEffectivity(repository, owner, part, steel);

    // Counted once the repository is filled, so a difference at the end comes from the fetches and
    // the reading.
    const long liveBefore = platform::LiveObject::Count();
    {
        ZAVCfgExpressionCache handle = std::move(*Fetch(assembly.instances));
        // Assigning over a filled handle has to free its first contents, or the count at the end
        // would stay too high.
        handle = std::move(*Fetch({part}));
        // Renamed after the fetch: the reading must still say Steel, because the cache keeps the
        // name it was fetched with.
        repository.Set(catalogue.steel.id, A_name, "Renamed since");
        EXPECT_EQ(Reading(handle, part).Outline(), "Steel");
    }
    EXPECT_EQ(platform::LiveObject::Count(), liveBefore);
}

} // namespace
