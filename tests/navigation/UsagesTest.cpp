/*
 * Checks navigation between configurations, the instances and ports that use them, and the
 * entities that own them. The fixture holds one entity with two configurations, a product
 * configuration of a separate model, and an owner with four instances, three of which already use
 * something. Tests add links of their own and then ask in one direction or the other. Outputs are
 * often filled beforehand, because some lists are emptied by a call and others are extended, and
 * callers that reuse them depend on which.
 */
#include "navigation/Answers.h"

#include "ZAVCfgConfigurationNavServices.h"
#include "ZAVCfgConfiguredEntityAccess.h"
#include "ZAVCfgConfiguredEntityUsageAccess.h"
#include "identity/host/Dictionary.h"

using namespace sample;
using NavServices = ZAVCfgConfigurationNavServices;
using UsageAccess = ZAVCfgConfiguredEntityUsageAccess;

namespace {

struct Usages : testing::Test {
    // The body runs after all member initialisers, so the ids declared further down already exist.
    // The instance named plain is left out on purpose and uses no configuration until a test links
    // it.
    Usages()
    {
        UseConfiguration(repository, usesRed, red);
        UseConfiguration(repository, usesBlue, blue);
        UseConfiguration(repository, usesBasic, basic);
    }

    HRESULT GetUsages(const ZAVPLMID& configuration)
    {
        // The four lists are members and keep their content between calls, so a second request
        // also shows whether the first answer is cleared.
        return NavServices::GetConfigurationUsages(configuration, instances, instanceLabels, ports, portLabels);
    }

    /// An instance configuration with just these semantic relations.
    void Link(const ZAVListValZAVPLMID& targets)
    {
        // Takes the targets as they come, including pairs that make no sense, and so also serves
        // to build faulty links.
        const ZAVPLMID link = AddCore(repository, owner, WKMCfgInstanceConfigurationName, "Link");
        for (const ZAVPLMID& target : targets) {
            repository.PointAt(link, target);
        }
    }

    TraceCapture trace;
    Repository repository;
    ZAVPLMID entity = AddReference(repository, "Entity");
    ZAVPLMID red = AddConfiguration(repository, entity, "Red");
    ZAVPLMID blue = AddConfiguration(repository, entity, "Blue");
    ZAVPLMID model = AddModel(repository, "Model");
    ZAVPLMID basic =
        AddProductConfiguration(repository, AddProductState(repository, model, "State", "A", {1, "1"}), "Basic");

    ZAVPLMID owner = AddReference(repository, "Owner");
    ZAVPLMID usesRed = AddInstance(repository, owner, entity, "Red.1");
    ZAVPLMID usesBlue = AddInstance(repository, owner, entity, "Blue.1");
    ZAVPLMID usesBasic = AddInstance(repository, owner, entity, "Basic.1");
    ZAVPLMID plain = AddInstance(repository, owner, entity, "Plain.1");

    // Old content in all four lists, which a request has to remove even if it finds nothing or is
    // refused.
    ZAVListValZAVPLMID instances = {plain};
    ZAVListValZAVUnicodeString instanceLabels = {"old"};
    ZAVListValZAVPLMID ports = {plain};
    ZAVListValZAVUnicodeString portLabels = {"old"};
};

} // namespace

TEST_F(Usages, EachUserOfAConfigurationIsListedOnceWithItsLabel)
{
    const ZAVPLMID missing(ZAVPLMID_Simple{{{1}}, ZAVPLMTypeId_CoreInstance.Info()});
    // The fixture has already linked usesRed to red, so this second link must not list it twice.
    // In the last link the configuration comes second, and the order of the targets makes no
    // difference.
    Link({red, usesRed});
    Link({red, plain});
    Link({missing, red});

    // A port type with three identifying attributes. The label joins their values in this order:
    // the title "Power", no revision, and "Left" give "PowerLeft".
    platform::Dictionary::Get().Define("Socket", PLMPortName, {A_Title, A_revision, A_PLM_ExternalID});
    const ZAVPLMID socket = AddUser(repository, owner, "Socket", "Left", red);
    repository.Set(socket, A_Title, "Power");
    const ZAVPLMID cable = AddUser(repository, owner, PLMConnectionName, "Cable", red);
    // Neither of these two may show up: the port uses blue, and the model that points at red is
    // neither an instance configuration nor a port or connection.
    AddUser(repository, owner, PLMPortName, "Port of another configuration", blue);
    repository.PointAt(model, red);

    EXPECT_EQ(GetUsages(red), S_OK);
    EXPECT_THAT(instances, ElementsAre(usesRed, plain, missing));
    EXPECT_THAT(instanceLabels, ElementsAre("Red.1", "Plain.1", ""));
    EXPECT_THAT(ports, ElementsAre(cable, socket));
    EXPECT_THAT(portLabels, ElementsAre("Cable", "PowerLeft"));
}

TEST_F(Usages, AnOccurrenceIsListedAsSuchWithTheLabelOfItsInstance)
{
    const ZAVPLMID here = ZAVPLMID::Through({usesBlue}, plain);
    const ZAVPLMID there = ZAVPLMID::Through({usesBasic}, plain);
    const ZAVPLMID alsoListedItself = ZAVPLMID::Through({usesBlue}, usesRed);
    // The occurrence named here is linked twice and listed once. The two occurrences of plain
    // differ in their path and stay separate, and the occurrence of usesRed is listed beside
    // usesRed itself.
    for (const ZAVPLMID& occurrence : {here, there, alsoListedItself, here}) {
        Link({occurrence, red});
    }

    // Asking for red through an instance gives the same answer as asking for red directly.
    for (const ZAVPLMID& configuration : {red, ZAVPLMID::Through({usesRed}, red)}) {
        EXPECT_EQ(GetUsages(configuration), S_OK);
        EXPECT_THAT(instances, ElementsAre(usesRed, here, there, alsoListedItself));
        EXPECT_THAT(instanceLabels, ElementsAre("Red.1", "Plain.1", "Plain.1", "Red.1"));
    }
    EXPECT_THAT(trace.Errors(), IsEmpty());
}

TEST_F(Usages, TheListsAreEmptiedWhenThereIsNoUserOrNoConfiguration)
{
    // A product configuration is refused here, but the lists are emptied all the same, as the sum
    // of the sizes shows.
    EXPECT_EQ(GetUsages(basic), E_INVALIDARG);
    EXPECT_EQ(instances.Size() + instanceLabels.Size() + ports.Size() + portLabels.Size(), 0);
    EXPECT_EQ(GetUsages(AddConfiguration(repository, entity, "Unused")), S_FALSE);
}

TEST_F(Usages, ALinkThatMakesNoSenseIsAFailure)
{
    // Two different configurations on one link do not tell which one the instance uses.
    Link({red, blue});
    EXPECT_EQ(GetUsages(red), E_FAIL);

    // A new configuration for each faulty case, since red keeps its bad link and would go on
    // failing for that reason.
    const ZAVPLMID dangling = AddConfiguration(repository, entity, "Dangling");
    Link({dangling, ZAVPLMID_Null});
    EXPECT_EQ(GetUsages(dangling), E_FAIL);

    const ZAVPLMID pointedAt = AddConfiguration(repository, entity, "Pointed at");
    // A configuration that itself points at another is no user of it, and is reported as an error
    // instead of being passed over.
    repository.PointAt(blue, pointedAt);
    EXPECT_EQ(GetUsages(pointedAt), E_FAIL);

    EXPECT_THAT(trace.Errors(), ElementsAre("ERROR: UNEXPECTED pointed object.", "ERROR: NULL PLMID.",
                                            "UNEXPECTED: should be the same object."));
}

TEST_F(Usages, AProductConfigurationLeadsToTheEntitiesOfItsModel)
{
    AttachModels(repository, entity, {model});
    AttachModels(repository, owner, {model});
    repository.Set(owner, A_Title, "Top");
    const ZAVPLMID context =
        AttachModels(repository, AddReference(repository, "Other"), {AddModel(repository, "Other")});
    // This context belongs to another reference and has the model as a criteria model only. That
    // must not make Other an entity of the model.
    repository.PointAt(context, model, {SR_Category_CriteriaModels, SR_Role_CriteriaModels});

    ZAVListValZAVPLMID entities;
    OwnedValues values;
    // S_FALSE comes back although two entities are found, so a caller has to look at the list and
    // not at the status to know whether there are any.
    EXPECT_EQ(NavServices::GetConfiguredEntities(basic, {A_Title, A_name}, entities, values), S_FALSE);
    EXPECT_EQ(values.Text(), "()(Entity)/(Top)(Owner)/");

    // The list of values is emptied without deleting what it held: the borrowed entry is gone, and
    // "//" stands for two entities without values. Deleting it would free it twice, as values
    // still owns it. The entities, by contrast, are appended to, so the four ids no longer match
    // the two entries by position.
    OwnedValues none;
    none.Append(values[1]); // still the other list's to delete
    EXPECT_EQ(NavServices::GetConfiguredEntities(basic, {}, entities, none), S_FALSE);
    EXPECT_EQ(none.Text(), "//");
    EXPECT_THAT(entities, ElementsAre(entity, owner, entity, owner));

    OwnedValues unused;
    EXPECT_EQ(NavServices::GetConfiguredEntities(red, {}, entities, unused), E_INVALIDARG);
}

TEST_F(Usages, WithBranchingAProductConfigurationOfAMainProductLeadsBackToTheEntitiesThatListIt)
{
    AttachModels(repository, entity, {model});
    const ZAVPLMID mainProduct = repository.Add(entity_Products, "Main product");
    // The main product is reached by this relation alone, not held by the model as a product state
    // is. Both directions must agree on it: with branching the entity lists main and main leads
    // back to the entity, otherwise neither happens.
    repository.Relate(model, rel_MainProduct, mainProduct);
    const ZAVPLMID main = AddProductConfiguration(repository, mainProduct, "Main");

    RecordSetPtr set;
    EXPECT_EQ(ZAVCfgConfiguredEntityAccess::GetConfigurations(entity, {}, {}, Out(set)), S_OK);
    EXPECT_EQ(IdsOf(*set),
              IsBranchingOn() ? ZAVListValZAVPLMID({red, blue, basic, main}) : ZAVListValZAVPLMID({red, blue, basic}));

    ZAVListValZAVPLMID entities;
    OwnedValues values;
    EXPECT_EQ(NavServices::GetConfiguredEntities(main, {A_name}, entities, values), S_FALSE);
    EXPECT_EQ(entities, IsBranchingOn() ? ZAVListValZAVPLMID({entity}) : ZAVListValZAVPLMID());
    EXPECT_EQ(values.Text(), IsBranchingOn() ? "(Entity)/" : "");

    // A product state that is also the main product leads to each entity once.
    const ZAVPLMID both = AddProductState(repository, model, "Both", "B", {2, "1.1"});
    // Two roads now lead from the state to the same model, which must not list the entity twice.
    repository.Relate(model, rel_MainProduct, both);
    ZAVListValZAVPLMID throughBoth;
    OwnedValues noValues;
    EXPECT_EQ(NavServices::GetConfiguredEntities(AddProductConfiguration(repository, both, "Of both"), {}, throughBoth,
                                                 noValues),
              S_FALSE);
    EXPECT_THAT(throughBoth, ElementsAre(entity));
}

TEST_F(Usages, AConfigurationLeadsToItsOwner)
{
    ZAVPLMID found;
    ZAVListValZAVUnicodeString values = {"old"};
    EXPECT_EQ(NavServices::GetConfiguredEntity(red, {A_Title, A_name}, found, values), S_OK);
    EXPECT_EQ(found, entity);
    EXPECT_THAT(values, ElementsAre("", "Entity"));

    EXPECT_EQ(NavServices::GetConfiguredEntity(AddConfiguration(repository, owner, "Top"), {}, found, values), S_OK);
    // The last two requests leave found as the second one set it, so it still is owner at the end.
    // After S_FALSE or a refusal a caller must not read it as a new result.
    EXPECT_EQ(NavServices::GetConfiguredEntity(AddConfiguration(repository, {}, "Loose"), {}, found, values), S_FALSE);
    EXPECT_EQ(NavServices::GetConfiguredEntity(basic, {}, found, values), E_INVALIDARG);
    EXPECT_EQ(found, owner);
    EXPECT_THAT(values, IsEmpty());
}

TEST_F(Usages, InstancesLeadToTheKindsOfConfigurationWhoseAttributesAreRequested)
{
    // Two of the instances asked about share red, which tells the two forms apart: the set holds
    // each configuration once, while the records have one for each instance that has a
    // configuration, giving "Red", "Basic", "Red". The instance plain adds nothing to either.
    const ZAVPLMID alsoRed = AddInstance(repository, owner, entity, "Red.2");
    UseConfiguration(repository, alsoRed, red);
    const ZAVListValZAVPLMID asked = {usesRed, plain, usesBasic, alsoRed};
    const struct {
        ZAVListValZAVString ofConfigurations;
        ZAVListValZAVString ofProductConfigurations;
        ZAVListValZAVPLMID inSet;
        ZAVListValZAVUnicodeString namesInList;
    } cases[] = {
        {{A_name}, {A_name}, {red, basic}, {"Red", "Basic", "Red"}},
        {{A_name}, {}, {red}, {"Red", "Red"}},
        {{}, {A_name}, {basic}, {"Basic"}},
        {{A_Title}, {A_name}, {red, basic}, {"-", "Basic", "-"}},
    };
    // One set serves all rows. The second row expects red alone after the first gave red and
    // basic, so a call replaces what the set held.
    RecordSetPtr set;
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        // An empty attribute list leaves that kind of configuration out altogether. In the last
        // row the title is requested instead of the name, so the red records exist but show "-"
        // for a name.
        EXPECT_EQ(UsageAccess::GetConfigurations(asked, test.ofConfigurations, test.ofProductConfigurations, Out(set)),
                  S_OK);
        EXPECT_EQ(IdsOf(*set), test.inSet);
        OwnedRecords records;
        EXPECT_EQ(UsageAccess::GetConfigurations(asked, test.ofConfigurations, test.ofProductConfigurations, records),
                  S_OK);
        EXPECT_EQ(records.Texts(A_name), test.namesInList);
    }

    ZAVListValZAVString attributes = {A_name};
    EXPECT_EQ(UsageAccess::GetConfiguration(asked, attributes, Out(set)), S_OK);
    EXPECT_THAT(IdsOf(*set), ElementsAre(red));
}

TEST_F(Usages, ARefusedOrIncompleteRequestAppendsNoRecord)
{
    OwnedRecords records;
    RecordSetPtr set;
    ZAVListValZAVString none;
    EXPECT_EQ(UsageAccess::GetConfigurations({usesBlue}, {A_name}, {}, records), S_OK);
    // An instance without a configuration is no error; it simply adds no record.
    EXPECT_EQ(UsageAccess::GetConfigurations({plain}, {A_name}, {}, records), S_OK);

    EXPECT_EQ(UsageAccess::GetConfiguration({usesRed}, none, Out(set)), E_INVALIDARG);
    EXPECT_EQ(UsageAccess::GetConfigurations({usesRed}, none, none, Out(set)), E_INVALIDARG);
    EXPECT_EQ(UsageAccess::GetConfigurations({usesRed}, none, none, records), E_INVALIDARG);
    EXPECT_THAT(trace.Errors(), testing::AllOf(testing::SizeIs(3), testing::Each("ERROR: No attribute requested!")));

    // The entity is not an instance, and the whole request fails: usesRed gets no record either,
    // though it is valid and comes first.
    EXPECT_EQ(UsageAccess::GetConfigurations({usesRed, entity}, {A_name}, {}, records), E_FAIL);
    repository.SetReport("Timed out");
    EXPECT_EQ(UsageAccess::GetConfigurations({usesRed}, {A_name}, {}, records), E_FAIL);
    EXPECT_THAT(records.Ids(), ElementsAre(blue));
}

TEST_F(Usages, EveryPositionOfAnInstanceGetsItsFlag)
{
    const ZAVPLMID missing(ZAVPLMID_Simple{{{1}}, ZAVPLMTypeId_CoreInstance.Info()});
    ZAVListValZAVBoolean flags = {1};
    // The same instance seen through its owner. The configuration belongs to usesRed itself, so
    // the occurrence gets 0 where usesRed gets 1.
    const ZAVPLMID occurrence = ZAVPLMID::Through({owner}, usesRed);
    // Six ids give six flags in the same order. Repeating usesRed repeats its flag, an id the
    // repository does not hold gets 0 and not an error, and the old content of the list is
    // dropped.
    EXPECT_EQ(UsageAccess::HasConfiguration({missing, usesRed, plain, usesRed, usesBasic, occurrence}, flags), S_OK);
    EXPECT_THAT(flags, ElementsAre(0, 1, 0, 1, 1, 0));

    // A single unreadable instance denies the whole request and empties the flags, so the 1 due to
    // usesRed is not returned either.
    repository.MarkUnreadable(plain, "Locked");
    EXPECT_EQ(UsageAccess::HasConfiguration({usesRed, plain}, flags), E_ACCESSDENIED);
    EXPECT_THAT(flags, IsEmpty());
    EXPECT_EQ(UsageAccess::HasConfiguration({usesRed, red}, flags), E_FAIL);
    EXPECT_EQ(UsageAccess::HasConfiguration({}, flags), S_OK);
}
