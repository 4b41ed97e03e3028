#include "harness/Harness.h"

#include "ZAVCfgModelServices.h"
#include "identity/host/Dictionary.h"

namespace {

using namespace sample;
using Elements = std::vector<ZAVCfgDictionaryInfo>;
using Filters = std::map<PLMCfgInString, std::vector<PLMCfgInString>>;

ZAVCfgDictionaryInfo ElementOf(const ZAVPLMID& model)
{
    ZAVCfgDictionaryInfo element;
    element.plmid = model;
    return element;
}

PLMCfgInString KeyOf(const ZAVPLMID& model)
{
    return PLMCfgInString(model.GetPhysicalId().ToString().View());
}

ZAVPLMID ModelOfAnEarlierRepository()
{
    Repository earlier;
    return AddModel(earlier, "Gone");
}

class ModelServices : public testing::Test {
protected:
    ModelServices()
    {
        FreezeFilters(repository, bike, "version", "plan", "unit");
        FreezeFilters(repository, trailer, "trailer version", "", "");
    }

    const ZAVPLMID gone = ModelOfAnEarlierRepository();
    Repository repository;
    const ZAVPLMID bike = AddModel(repository, "Bike");
    const ZAVPLMID trailer = AddModel(repository, "Trailer");
    const ZAVPLMID unfrozen = AddModel(repository, "Unfrozen");
    const ZAVPLMID noModel = AddReference(repository, "Part");

    const Filters::value_type bikeEntry = {KeyOf(bike), {"version", "plan", "unit"}};
    const Filters::value_type trailerEntry = {KeyOf(trailer), {"trailer version", "", ""}};
    const TraceCapture trace;
};

} // namespace

TEST_F(ModelServices, AttributesAreAppendedToEveryElementOfTheirModel)
{
    Elements elements = {ElementOf(bike), ElementOf(trailer), ElementOf(gone), ElementOf(bike)};
    const platform::CallProbe probe;
    ASSERT_EQ(ZAVCfgModelServices::GetAttributes({A_CurrentState}, elements), S_OK);
    ASSERT_EQ(ZAVCfgModelServices::GetAttributes({A_name, A_MarketingName}, elements), S_OK);

    EXPECT_THAT(elements[0].attributeNames, ElementsAre(A_CurrentState, A_name, A_MarketingName));
    EXPECT_THAT(elements[0].attributeValues, ElementsAre("Active", "Bike", "Bike"));
    EXPECT_THAT(elements[1].attributeValues, ElementsAre("Active", "Trailer", "Trailer"));
    EXPECT_THAT(elements[2].attributeNames, IsEmpty());
    EXPECT_EQ(elements[3].toString(), elements[0].toString());
    EXPECT_EQ(probe.Count("Query"), 2);
}

TEST_F(ModelServices, TheAttributeNamesMayBeThoseOfAnElement)
{
    Elements elements = {ElementOf(bike), ElementOf(trailer)};
    ASSERT_EQ(ZAVCfgModelServices::GetAttributes({A_name}, elements), S_OK);
    ASSERT_EQ(ZAVCfgModelServices::GetAttributes(elements[0].attributeNames, elements), S_OK);
    EXPECT_THAT(elements[1].attributeValues, ElementsAre("Trailer", "Trailer"));
}

TEST_F(ModelServices, AListEndsWithItsFilledElementsOrAsItWas)
{
    ZAVListValZAVCfgDictionaryInfo list;
    list.Append(ElementOf(trailer));
    list.Append(ElementOf(bike));
    EXPECT_EQ(ZAVCfgModelServices::GetAttributes({A_name, "Absent"}, list), E_FAIL);
    EXPECT_THAT(trace.Errors(), ElementsAre("ERROR: pTemp is a NULL pointer", "ERROR: GetAttributes failed"));

    ASSERT_EQ(ZAVCfgModelServices::GetAttributes({A_name}, list), S_OK);
    ASSERT_EQ(list.Size(), 2);
    EXPECT_THAT(list[1].attributeValues, ElementsAre("Trailer"));
    EXPECT_THAT(list[2].attributeValues, ElementsAre("Bike"));
}

TEST_F(ModelServices, BadInputIsRefusedBeforeAnyQuery)
{
    Elements none;
    Elements mixed = {ElementOf(bike), ElementOf(noModel)};
    Filters filters;
    ZAVRawCollint kinds;
    const platform::CallProbe probe;
    for (const HRESULT status :
         {ZAVCfgModelServices::GetAttributes({}, none), ZAVCfgModelServices::GetAttributes({}, mixed),
          ZAVCfgModelServices::GetAttributes({A_name}, mixed), ZAVCfgModelServices::GetFilters({}, filters),
          ZAVCfgModelServices::GetFilters({bike, noModel}, filters),
          ZAVCfgModelServices::GetModelCriteria(ZAVPLMID_Null, kinds)}) {
        EXPECT_EQ(status, E_INVALIDARG);
    }
    const char* notAModel = "the PLMID is not from a Model";
    EXPECT_THAT(trace.Errors(), ElementsAre("ERROR: no Models given", "ERROR: no attributes given", notAModel,
                                            "ERROR: no Models given", notAModel, notAModel));
    EXPECT_EQ(probe.Count("Query"), 0);
}

TEST_F(ModelServices, FiltersAreReadOnceWhateverKindsWereAskedFor)
{
    const platform::CallProbe probe;
    Filters filters;
    ASSERT_EQ(ZAVCfgModelServices::GetFilters({bike, trailer, unfrozen}, filters, {CfgCriteria_ManufPlan, 99}), S_OK);
    EXPECT_EQ(filters, (Filters{{KeyOf(bike), {"", "plan", ""}}}));
    EXPECT_EQ(probe.Count("Query"), 1);

    FreezeFilters(repository, bike, "later", "later", "later");
    filters.clear();
    ASSERT_EQ(ZAVCfgModelServices::GetFilters({bike, trailer, unfrozen}, filters), S_OK);
    EXPECT_EQ(filters, (Filters{bikeEntry, trailerEntry}));
    EXPECT_EQ(probe.Count("Query"), 1);
}

TEST_F(ModelServices, OnlyNewModelsAreQueriedAndTheCallersEntriesStay)
{
    Filters filters;
    ASSERT_EQ(ZAVCfgModelServices::GetFilters({bike}, filters, {CfgCriteria_Unit}), S_OK);

    const platform::CallProbe probe;
    ASSERT_EQ(ZAVCfgModelServices::GetFilters({bike, trailer}, filters), S_OK);
    EXPECT_EQ(filters, (Filters{{KeyOf(bike), {"", "", "unit"}}, trailerEntry}));
    EXPECT_EQ(probe.Count("AddObjectToTreat"), 1);

    filters.clear();
    EXPECT_EQ(ZAVCfgModelServices::GetFilters({bike, bike, noModel, trailer}, filters), E_INVALIDARG);
    EXPECT_EQ(filters, Filters{bikeEntry});
}

TEST_F(ModelServices, AModelWhoseExtensionCannotBeReadIsAskedForAgain)
{
    repository.MarkUnreadable(bike, "Locked");
    const platform::CallProbe probe;
    for (int call = 1; call <= 2; ++call) {
        Filters filters;
        EXPECT_EQ(ZAVCfgModelServices::GetFilters({bike, trailer}, filters), S_OK);
        EXPECT_EQ(filters, Filters{trailerEntry});
        EXPECT_EQ(probe.Count("Query"), call);
    }
}

TEST_F(ModelServices, WithoutTheExtensionTypeNotEvenCachedFiltersAreGiven)
{
    Filters filters;
    ASSERT_EQ(ZAVCfgModelServices::GetFilters({bike}, filters, {}), S_OK);
    platform::Dictionary::Get().LeaveOut(ext_CfgPreComputedInformation);
    EXPECT_EQ(ZAVCfgModelServices::GetFilters({bike}, filters), S_FALSE);
    EXPECT_THAT(filters, IsEmpty());
}

TEST_F(ModelServices, CriteriaAreTheKindsThatAModelHasInAFixedOrder)
{
    ZAVRawCollint kinds = {99};
    const ZAVPLMID master = AddPlanMaster(repository, bike, "Plans");
    EXPECT_EQ(ZAVCfgModelServices::GetModelCriteria(bike, kinds), S_FALSE);
    EXPECT_EQ(ZAVCfgModelServices::GetModelCriteria(gone, kinds), S_FALSE);

    AddFeature(repository, AddProductState(repository, bike, "State", "A", {1, "1"}), "Frame", Selection::Single);
    AddBuild(repository, bike, "First");
    AddBuild(repository, bike, "Second");
    EXPECT_EQ(ZAVCfgModelServices::GetModelCriteria(bike, kinds), S_OK);
    EXPECT_THAT(kinds, ElementsAre(99, IncludeBuilds, IncludeProductStates, IncludeVariant));

    kinds = {};
    repository.Relate(master, rel_SeriesMaster, trailer);
    AddPlan(repository, master, "Plan", "A", {1, "1"});
    EXPECT_EQ(ZAVCfgModelServices::GetModelCriteria(trailer, kinds), S_OK);
    EXPECT_THAT(kinds, ElementsAre(IncludeMP));
}
