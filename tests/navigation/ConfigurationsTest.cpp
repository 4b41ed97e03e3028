/*
 * Checks the functions that find the configurations of an entity together with the product
 * configurations of the models attached to it. The fixture builds a small repository with decoys,
 * and the tests ask for the answer as a set, as a list of records, or as identifiers with values.
 * The list forms append to what they are given, which many of the expectations rely on.
 */
#include "navigation/Answers.h"

#include "ZAVCfgConfiguredEntityAccess.h"
#include "ZAVCfgConfiguredEntityPrivateAccess.h"
#include "identity/host/Dictionary.h"

using namespace sample;
using Access = ZAVCfgConfiguredEntityAccess;
using PrivateAccess = ZAVCfgConfiguredEntityPrivateAccess;

namespace {

// The entries at one index form one test: attribute, operator and value. Operators and values
// beyond the number of attributes are ignored, but too few are refused.
struct Tests {
    ZAVListValZAVString attributes;
    ZAVListValZAVUnicodeString operators;
    ZAVListValZAVUnicodeString values;
};

struct GetConfigurations : testing::Test {
    GetConfigurations()
    {
        // The two objects named "Red of another ..." are decoys that no answer may contain. One
        // belongs to a model that the context points at in the criteria role alone, the other to a
        // different entity.
        const ZAVPLMID otherModel = AddModel(repository, "Other model");
        const ZAVPLMID context = AttachModels(repository, entity, {model});
        repository.PointAt(context, otherModel, {SR_Category_CriteriaModels, SR_Role_CriteriaModels});
        AddFiltering(AddProductState(repository, otherModel, "Other state", "A", {1, "1"}), "Red of another model");
        AddConfiguration(repository, other, "Red of another entity");
        repository.Set(red, A_Title, "Bright");
    }

    ZAVPLMID AddFiltering(const ZAVPLMID& productState, const char* name)
    {
        ZAVPLMID configuration = AddProductConfiguration(repository, productState, name);
        // A compiled form is what lets a product configuration appear in the lists. The one called
        // Uncompiled has none and appears in the set alone.
        repository.Set(configuration, A_FilterCompiledForm, "00");
        return configuration;
    }

    // The first tests apply to the entity's own configurations, the second to the product
    // configurations. No attributes are asked for, so the records show the name.
    HRESULT Filter(const Tests& first, const Tests& second, bool caseSensitive, int orMode, OwnedRecords& found) const
    {
        return Access::GetConfigurations(entity, {}, first.attributes, first.operators, first.values, {},
                                         second.attributes, second.operators, second.values, caseSensitive, orMode,
                                         found);
    }

    // Declared first, so that it is there while the members below fill the repository.
    TraceCapture trace;
    Repository repository;
    ZAVPLMID entity = AddReference(repository, "Entity");
    ZAVPLMID other = AddReference(repository, "Other");
    ZAVPLMID red = AddConfiguration(repository, entity, "Red");
    ZAVPLMID blue = AddConfiguration(repository, entity, "Blue");
    ZAVPLMID model = AddModel(repository, "Model");
    ZAVPLMID state = AddProductState(repository, model, "State", "A", {1, "1"});
    ZAVPLMID basic = AddFiltering(state, "Basic");
    ZAVPLMID luxury = AddFiltering(state, "Luxury");
    ZAVPLMID uncompiled = AddProductConfiguration(repository, state, "Uncompiled");

    RecordSetPtr set;
    OwnedRecords records;
    ZAVListValZAVPLMID ids;
    OwnedValues values;
};

} // namespace

TEST_F(GetConfigurations, TheSetHoldsAllAndTheListThoseThatCanFilter)
{
    EXPECT_EQ(Access::GetConfigurations(entity, {}, {}, Out(set)), S_OK);
    EXPECT_THAT(IdsOf(*set), ElementsAre(red, blue, basic, luxury, uncompiled));

    // The first list names the attributes of configurations, the second those of product
    // configurations, and an empty list stands for the name. So the first call shows no name for
    // Red and Blue, and the second none for Basic and Luxury.
    EXPECT_EQ(Access::GetConfigurations(entity, {A_Title}, {}, records), S_OK);
    EXPECT_EQ(Access::GetConfigurations(entity, {}, {A_Title}, records), S_OK);
    EXPECT_THAT(records.Ids(), ElementsAre(red, blue, basic, luxury, red, blue, basic, luxury));
    EXPECT_THAT(records.Texts(A_name), ElementsAre("-", "-", "Basic", "Luxury", "Red", "Blue", "-", "-"));
    EXPECT_EQ(records.Texts(A_Title)[1], "Bright");
}

TEST_F(GetConfigurations, IdentifiersComeWithOneValueForEachAttribute)
{
    EXPECT_EQ(Access::GetConfigurations(entity, {A_Title, A_name}, ids, values), S_OK);
    EXPECT_EQ(Access::GetConfigurations(entity, {}, ids, values), S_OK);
    EXPECT_THAT(ids, ElementsAre(red, blue, red, blue));
    // Blue has no title and gives an empty value. The second call asks for no attributes and adds
    // an empty list for each of its two identifiers.
    EXPECT_EQ(values.Text(), "(Bright)(Red)/()(Blue)///");
}

TEST_F(GetConfigurations, NothingFoundIsSFalseOnlyWhileTheListIsEmpty)
{
    const ZAVPLMID bare = AddReference(repository, "Bare");
    // The first pass finds the lists empty. It then fills them from the other entity, so the
    // second pass gives S_OK although the bare entity still adds nothing.
    for (const HRESULT status : {S_FALSE, S_OK}) {
        EXPECT_EQ(Access::GetConfigurations(bare, {}, {}, records), status);
        EXPECT_EQ(Access::GetConfigurations(bare, {}, ids, values), status);
        Access::GetConfigurations(entity, {}, {}, records);
        Access::GetConfigurations(entity, {}, ids, values);
    }
}

TEST_F(GetConfigurations, AComplexIdentifierKeepsTheConfigurationsThatPointAtIt)
{
    const ZAVPLMID instance = AddInstance(repository, entity, other, "Other.1");
    const ZAVPLMID occurrence = ZAVPLMID::Through({entity}, instance);
    // Red points at the bare instance and at the same instance through another parent, neither of
    // which is the occurrence asked for. Blue points at the occurrence, and at a model besides.
    repository.PointAt(red, instance);
    repository.PointAt(red, ZAVPLMID::Through({other}, instance));
    repository.PointAt(blue, model);
    repository.PointAt(blue, occurrence);

    EXPECT_EQ(PrivateAccess::GetConfigurations(entity, {}, {}, records, instance), S_FALSE);
    EXPECT_EQ(PrivateAccess::GetConfigurations(entity, {}, {}, records, occurrence), S_OK);
    EXPECT_THAT(records.Ids(), ElementsAre(blue));
    EXPECT_EQ(PrivateAccess::GetConfigurations(entity, {}, ids, values, occurrence), S_OK);
    EXPECT_THAT(ids, ElementsAre(blue));
    // The set is not narrowed as the lists are: Red stays in it beside Blue.
    EXPECT_EQ(PrivateAccess::GetConfigurations(entity, {}, {}, Out(set), occurrence), S_OK);
    EXPECT_THAT(IdsOf(*set), ElementsAre(red, blue));
}

TEST_F(GetConfigurations, TheMainProductCountsOnlyWithBranchingAndIsTestedToo)
{
    const ZAVPLMID mainProduct = repository.Add(entity_Products, "Main product");
    repository.Relate(model, rel_MainProduct, mainProduct);
    AddFiltering(mainProduct, "Main");
    AddFiltering(mainProduct, "Spare");

    Access::GetConfigurations(entity, {}, {}, records);
    // Basic, Luxury, Red and Blue make four. Main and Spare join them when branching is on.
    EXPECT_EQ(records.Size(), IsBranchingOn() ? 6 : 4);
    OwnedRecords filtered;
    Filter({}, {{A_name}, {"EQ"}, {"Main"}}, true, 0, filtered);
    EXPECT_EQ(filtered.Texts(A_name), IsBranchingOn() ? ZAVListValZAVUnicodeString({"Red", "Blue", "Main"})
                                                      : ZAVListValZAVUnicodeString({"Red", "Blue"}));
}

// With the model type missing from the dictionary the product configurations drop out, but the
// calls still succeed. Two calls on one list give Red and Blue twice.
TEST_F(GetConfigurations, WithoutTheModelTypeConfigurationsComeAlone)
{
    platform::Dictionary::Get().LeaveOut(entity_Model);
    EXPECT_EQ(Access::GetConfigurations(entity, {}, {}, records), S_OK);
    EXPECT_EQ(Filter({}, {}, true, 0, records), S_OK);
    EXPECT_THAT(records.Ids(), ElementsAre(red, blue, red, blue));
}

TEST_F(GetConfigurations, EachKindHasItsOwnTests)
{
    // Joined by "and", neither this pair nor the next can be met by anything here. Joined by "or",
    // this one takes Red and Blue, and the next one Basic and Luxury, as each differs from one of
    // the two names. Any mode but 0 means "or", as 5 shows.
    const Tests redAndBlue = {{A_name, A_name}, {"EQ", "like"}, {"Red", "B*"}};
    const Tests notBasicAndLuxury = {{A_name, A_name}, {"NE", "NE", "unused"}, {"Basic", "Luxury", "unused"}};
    // Matches Blue and Basic when case is ignored, and nothing otherwise.
    const Tests lowerCase = {{A_name}, {"like"}, {"b*"}};
    const struct {
        Tests onConfigurations;
        Tests onProductConfigurations;
        bool caseSensitive;
        int orMode;
        ZAVListValZAVPLMID expected;
    } cases[] = {
        {{}, {}, true, 0, {red, blue, basic, luxury}},
        {{{A_Title}, {"EQ"}, {"Bright"}}, {}, true, 0, {red, basic, luxury}},
        {{}, {{A_name}, {"GT"}, {"C"}}, true, 1, {red, blue, luxury}},
        {redAndBlue, notBasicAndLuxury, true, 0, {}},
        {redAndBlue, notBasicAndLuxury, true, 5, {red, blue, basic, luxury}},
        {lowerCase, lowerCase, true, 0, {}},
        {lowerCase, lowerCase, false, 0, {blue, basic}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        OwnedRecords found;
        EXPECT_EQ(Filter(test.onConfigurations, test.onProductConfigurations, test.caseSensitive, test.orMode, found),
                  test.expected.IsEmpty() ? S_FALSE : S_OK);
        EXPECT_EQ(found.Ids(), test.expected);
    }
}

TEST_F(GetConfigurations, ATestWithoutOperatorOrValueIsRefusedBeforeAnyPlatformCall)
{
    const platform::CallProbe probe;
    // The first has two attributes but one operator, the second an attribute without a value. Each
    // is tried in both places, which makes the four errors counted below.
    for (const Tests& incomplete : {Tests{{A_name, A_Title}, {"EQ"}, {"a", "b"}}, Tests{{A_name}, {"EQ"}, {}}}) {
        EXPECT_EQ(Filter(incomplete, {}, true, 0, records), E_INVALIDARG);
        EXPECT_EQ(Filter({}, incomplete, true, 0, records), E_INVALIDARG);
    }
    EXPECT_THAT(probe.Calls(), IsEmpty());
    EXPECT_EQ(trace.Errors().size(), 4U);
}

TEST_F(GetConfigurations, RefusesAnotherKindOfObjectAndHandsOverAnIncompleteSet)
{
    // Takes the place of the fixture's capture until the test ends, so the lines have to be looked
    // for here.
    const TraceCapture details(Tracing::On);
    ids = {red};
    EXPECT_EQ(Access::GetConfigurations(model, {}, ids, values), E_FAIL);
    EXPECT_THAT(details.Errors(), ElementsAre("ERROR: Check if input PLMID is of PLMCoreReference type FAILED."));
    // The count is written twice and is 1 both times: the identifier put in beforehand stays, and
    // the refused call adds none.
    EXPECT_EQ(std::ranges::count(details.Lines(), "nb conf = 1", &platform::TraceLine::text), 2);

    // The repository now reports a problem with its answer. The call fails, yet the set is still
    // handed to the caller.
    repository.SetReport("Timed out");
    EXPECT_EQ(Access::GetConfigurations(entity, {}, {}, Out(set)), E_FAIL);
    EXPECT_TRUE(set);
}
