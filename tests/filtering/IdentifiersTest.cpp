/*
 * The tests look up objects by engine, physical and logical identifier through one service object
 * shared by the whole process. They pin down how each form treats its output: some append, some
 * replace, and the map forms fill in values by key. They also fix what an unknown or empty request
 * answers, and how long a result is remembered between `UseMap` and `ResetMap`. Features are
 * stored with known logical identifiers, so that a text such as "size" can be resolved.
 */
#include "harness/Harness.h"

#include "ZAVCfgFilteringNavServices.h"

using namespace sample;

namespace {

using IdentifierMap = ZAVCfgFilteringNavServices::IdentifierMap;

PLMCfgInGuid EngineIdOf(const ZAVPLMID& object)
{
    return object.Target().physicalId.bytes;
}

ZAVPLMID_Any Key(const char* text)
{
    ZAVPLMID_Any key;
    key.FromString(text);
    return key;
}

// The services are a singleton and outlive each test, so the destructor drops whatever was
// remembered before the next repository comes into use. Member order matters: the capture starts
// before the repository, and the repository must exist before the objects added to it.
struct Identifiers : testing::Test {
    ~Identifiers() override { services.ResetMap(); }

    ZAVPLMID AddFeatureKnownAs(const char* logicalId)
    {
        return repository.Add(entity_ConfigurationFeature, logicalId, {{ZAVPLMDicCstDef::s().logicalId, logicalId}});
    }

    ZAVCfgFilteringNavServices& services = ZAVCfgFilteringNavServices::GetSingleton();
    TraceCapture trace;
    Repository repository;
    ZAVPLMID model = AddModel(repository, "Model");
    ZAVPLMID colour = AddFeatureKnownAs("colour");
    ZAVPLMID size = AddFeatureKnownAs("size");
};

} // namespace

TEST_F(Identifiers, EngineIdentifiersAreFoundWithinTheirType)
{
    ZAVListValZAVPLMID found = {model};
    // The list already holds `model`, and the results are appended in the order asked. The model's
    // own identifier is of another type, so it is passed over without failing the call: three
    // identifiers add two results.
    EXPECT_EQ(services.GetPLMIDFromEngineUUID(entity_ConfigurationFeature,
                                              {EngineIdOf(size), EngineIdOf(model), EngineIdOf(colour)}, found),
              S_OK);
    EXPECT_THAT(found, ElementsAre(model, size, colour));

    ZAVPLMID one;
    EXPECT_EQ(services.GetPLMIDFromEngineUUID(entity_Model, EngineIdOf(model), one), S_OK);
    // With a single identifier there is nothing else to return, so a wrong or unknown type is a
    // failure, and `one` keeps its earlier value.
    EXPECT_EQ(services.GetPLMIDFromEngineUUID(entity_Model, EngineIdOf(size), one), E_FAIL);
    EXPECT_EQ(services.GetPLMIDFromEngineUUID("No such type", EngineIdOf(size), one), E_FAIL);
    EXPECT_EQ(one, model);
}

TEST_F(Identifiers, ALogicalIdentifierIsResolvedAtEachOfItsPositions)
{
    ZAVListValZAVPLMID found = {model};
    // Unlike the engine lookup, this replaces the list. "weight" is unknown and gets a null in its
    // place, and the repeated "size" is answered twice, so position n of the result belongs to
    // position n of the request.
    EXPECT_EQ(services.GetPLMIDFromLogicalID({"size", "weight", "colour", "size"}, found), S_OK);
    EXPECT_THAT(found, ElementsAre(size, ZAVPLMID_Null, colour, size));
    EXPECT_EQ(services.GetPLMIDFromLogicalID({}, found), E_INVALIDARG);
}

TEST_F(Identifiers, TheMapFormResolvesTheNullValuesUpToTheFirstUnknown)
{
    IdentifierMap map;
    map[Key("size")] = model;
    // The only entry already has a value, so there is nothing to resolve, and that is refused as
    // an invalid argument.
    EXPECT_EQ(services.GetPLMIDFromLogicalID(map), E_INVALIDARG);

    map[Key("colour")] = ZAVPLMID_Null;
    map[Key("weight")] = ZAVPLMID_Null;
    EXPECT_EQ(services.GetPLMIDFromLogicalID(map), E_INVALIDARG);
    EXPECT_EQ(trace.Errors().back(), "the  dependency weight was not found");
    // The failed call leaves its partial work in the map: "colour" has been resolved, and the
    // value given for "size" is untouched.
    EXPECT_EQ(map[Key("size")], model);
    EXPECT_EQ(map[Key("colour")], colour);
}

TEST_F(Identifiers, ATextIsAPhysicalOrElseALogicalIdentifier)
{
    const ZAVUnicodeString pid = model.GetPhysicalId().ToString();
    IdentifierMap map;
    EXPECT_EQ(services.GetPLMIDFromUUID({}, map), S_FALSE);
    // One unknown text fails the whole request, and the physical identifier that could be resolved
    // is not put in the map either.
    EXPECT_EQ(services.GetPLMIDFromUUID({pid, "weight"}, map), E_INVALIDARG);
    EXPECT_TRUE(map.IsEmpty());

    // A wrong value is planted on purpose; the lookup overwrites it, as the later check for `size`
    // shows.
    map[Key("size")] = colour;
    EXPECT_EQ(services.GetPLMIDFromUUID({pid, "size"}, map), S_OK);
    ZAVPLMID found;
    EXPECT_EQ(services.GetPLMIDFromPid(map, pid, found), S_OK);
    EXPECT_EQ(found, model);
    EXPECT_EQ(services.GetPLMIDFromPid(map, "size", found), S_OK);
    EXPECT_EQ(found, size);
    // This reads the map alone: "colour" exists in the repository but was not asked for above, so
    // the answer is an error and a null.
    EXPECT_EQ(services.GetPLMIDFromPid(map, "colour", found), E_INVALIDARG);
    EXPECT_EQ(found, ZAVPLMID_Null);
}

TEST_F(Identifiers, AreRememberedOnlyWithinOneBatch)
{
    // The map is new on each call, so an answer given without any platform call can only come from
    // what the services remember.
    const auto asksThePlatform = [&] {
        const platform::CallProbe probe;
        IdentifierMap map;
        EXPECT_EQ(services.GetPLMIDFromUUID({"size"}, map), S_OK);
        EXPECT_EQ(map[Key("size")], size);
        return !probe.Calls().empty();
    };
    services.UseMap();
    EXPECT_TRUE(asksThePlatform());
    EXPECT_FALSE(asksThePlatform());
    // Starting a new batch forgets the previous one, so the platform is asked again. After
    // `ResetMap` nothing is kept, and both of the last calls go to the platform.
    services.UseMap();
    EXPECT_TRUE(asksThePlatform());
    services.ResetMap();
    EXPECT_TRUE(asksThePlatform());
    EXPECT_TRUE(asksThePlatform());
}

TEST_F(Identifiers, OptionRelationsAreAppended)
{
    const Offered red = AddOption(repository, colour, "Red");
    AddOption(repository, colour, "Blue");
    const ZAVPLMID loose = repository.Add(entity_ConfigurationOption, "Loose");

    ZAVListValZAVPLMID relations = {model};
    // `loose` belongs to no feature and so has no relation to give; it is skipped without an
    // error, and the relation of `red` is added after the existing entry.
    EXPECT_EQ(services.GetOptionsRel({loose, red.id}, relations), S_OK);
    EXPECT_THAT(relations, ElementsAre(model, red.relation));
    EXPECT_EQ(services.GetOptionsRel({}, relations), E_INVALIDARG);
}

TEST_F(Identifiers, AnErrorInARecordOrInTheReportFailsTheLookup)
{
    ZAVListValZAVPLMID found = {model};
    repository.MarkUnreadable(size, "Locked");
    EXPECT_EQ(services.GetPLMIDFromLogicalID({"colour", "size"}, found), E_FAIL);
    repository.SetReport("Timed out");
    // Only the readable "colour" is asked for this time, so the failure comes from the report and
    // not from the locked record.
    EXPECT_EQ(services.GetPLMIDFromLogicalID({"colour"}, found), E_FAIL);

    // Neither failure touches the list, although a successful lookup would have replaced its
    // content.
    EXPECT_THAT(found, ElementsAre(model));
    EXPECT_THAT(trace.Errors(),
                ElementsAre("ERROR : pLocalError is not a null pointer", "ERROR : pGlobalError is not a null pointer"));
    EXPECT_TRUE(trace.Has("Query error: Locked") && trace.Has("Query error: Timed out"));
}
