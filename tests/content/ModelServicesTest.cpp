/*
 * Checks ZAVCfgModelServices, which fills elements with model attributes, reads frozen filters and
 * lists the kinds of criteria a model has. The filters are cached across calls, so several tests
 * count queries with a CallProbe and depend on which models have been read before. To make one
 * given platform call fail, a test first finds its position with PositionOf on another model and
 * then repeats the operation under a probe with a fault. The fixture supplies models with filters,
 * one without, an identifier from a repository that is gone, and an object that is no model.
 */
#include "harness/Harness.h"

#include "ZAVCfgModelServices.h"
#include "identity/host/Dictionary.h"

#include <algorithm>
#include <functional>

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

/// The position of the first call of that name that the work makes, counted from 0.
std::size_t PositionOf(std::string_view name, const std::function<void()>& work)
{
    const platform::CallProbe probe;
    work();
    const auto& calls = probe.Calls();
    const auto found = std::find_if(calls.begin(), calls.end(),
                                    [&](const platform::CallProbe::Call& call) { return call.name == name; });
    EXPECT_NE(found, calls.end()) << name;
    return static_cast<std::size_t>(found - calls.begin());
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
        // The bike has all three filters and the trailer the first alone; in an entry they stand
        // as version, plan, unit, and a missing one is an empty string.
        FreezeFilters(repository, bike, "version", "plan", "unit");
        FreezeFilters(repository, trailer, "trailer version", "", "");
    }

    // Declared before the repository, so that the earlier one is gone before this one becomes the
    // repository of the process.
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
    // The bike stands here twice, and both elements are filled alike. The element of the lost
    // model stays empty without failing the call, and each call makes one query for all four.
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
    // The names passed in are a list that this call itself extends; the growing list must not
    // disturb the reading, and each element gets just one more value.
    ASSERT_EQ(ZAVCfgModelServices::GetAttributes(elements[0].attributeNames, elements), S_OK);
    EXPECT_THAT(elements[1].attributeValues, ElementsAre("Trailer", "Trailer"));
}

TEST_F(ModelServices, AListEndsWithItsFilledElementsOrAsItWas)
{
    ZAVListValZAVCfgDictionaryInfo list;
    list.Append(ElementOf(trailer));
    list.Append(ElementOf(bike));
    // "Absent" makes the call fail after a name that exists, and nothing of it may remain: the
    // next call leaves one value in each element.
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
    // The calls run in the order written, which the expected messages rely on. An empty element
    // list is reported before missing attributes, and missing attributes before an object that is
    // no model.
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

    // A change to the stored filters after the first read is not seen: all three were cached then,
    // though the plan was the one known kind asked for.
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
    // The models are taken in order: the bike is entered from the cache, noModel stops the call,
    // and the trailer behind it is left out although it is cached too.
    EXPECT_EQ(ZAVCfgModelServices::GetFilters({bike, bike, noModel, trailer}, filters), E_INVALIDARG);
    EXPECT_EQ(filters, Filters{bikeEntry});
}

TEST_F(ModelServices, AModelWhoseExtensionCannotBeReadFailsTheCallAndIsAskedForAgain)
{
    repository.MarkUnreadable(bike, "Locked");
    const platform::CallProbe probe;
    for (int call = 1; call <= 2; ++call) {
        Filters filters;
        EXPECT_EQ(ZAVCfgModelServices::GetFilters({trailer, bike}, filters), E_ACCESSDENIED);
        EXPECT_EQ(filters, Filters{trailerEntry});
        EXPECT_EQ(probe.Count("Query"), call);
    }
    // The first call asks for both models, the second for the bike alone, since the trailer was
    // cached in spite of the failure: 2 + 1 = 3.
    EXPECT_EQ(probe.Count("AddObjectToTreat"), 3);
}

TEST_F(ModelServices, AnExtensionReaderMissingOnceHidesNoFilters)
{
    // The position is found on the trailer so that the bike is still uncached when the fault
    // strikes.
    const std::size_t reader = PositionOf("GetExtensionAttributeAccess", [&] {
        Filters filters;
        ZAVCfgModelServices::GetFilters({trailer}, filters);
    });
    Filters filters;
    {
        const platform::CallProbe probe(reader, platform::Fault::NullResult);
        // A missing reader must not be cached as a model without filters, or the next call would
        // give none.
        EXPECT_EQ(ZAVCfgModelServices::GetFilters({bike}, filters), E_FAIL);
    }
    EXPECT_THAT(filters, IsEmpty());
    EXPECT_THAT(trace.Errors(), ElementsAre("ERROR: pExtensionAccess is a NULL pointer"));

    EXPECT_EQ(ZAVCfgModelServices::GetFilters({bike}, filters), S_OK);
    EXPECT_EQ(filters, Filters{bikeEntry});
}

// Each operation is tried on a model of its own to find the call, and then on the bike with the fault.
TEST_F(ModelServices, ARecordThatCannotBeReadFailsTheCallInsteadOfBeingPassedOver)
{
    struct Case {
        const char* call;
        platform::Fault fault;
        HRESULT status;
        const char* message;
    };
    const Case cases[] = {
        {"GetPLMID", platform::Fault::Failure, platform::kInjectedFailure, "ERROR: GetPLMID FAILED."},
        {"Next", platform::Fault::NullResult, E_FAIL, "ERROR: NULL pointer"},
    };
    Elements elements;
    Filters filters;
    ZAVRawCollint kinds;
    // The operations write to the shared outputs above. The one that fills elements has to stay
    // first, because the checks read elements[0] after the others as well.
    const std::function<HRESULT(const ZAVPLMID&)> operations[] = {
        [&](const ZAVPLMID& model) {
            elements = {ElementOf(model)};
            return ZAVCfgModelServices::GetAttributes({A_name}, elements);
        },
        [&](const ZAVPLMID& model) { return ZAVCfgModelServices::GetFilters({model}, filters); },
        [&](const ZAVPLMID& model) { return ZAVCfgModelServices::GetModelCriteria(model, kinds); },
    };
    for (const Case& test : cases) {
        for (std::size_t operation = 0; operation < std::size(operations); ++operation) {
            SCOPED_TRACE(testing::Message() << test.call << ", operation " << operation);
            const auto& run = operations[operation];
            // A new model for each round has no cached filters, so the trial makes the same calls
            // that the bike will; the bike stays uncached because its runs fail.
            const ZAVPLMID tried = AddModel(repository, "Tried");
            FreezeFilters(repository, tried, "version", "", "");
            const std::size_t victim = PositionOf(test.call, [&] { run(tried); });
            filters.clear();
            kinds = {};
            const TraceCapture faulted;
            {
                const platform::CallProbe probe(victim, test.fault);
                EXPECT_EQ(run(bike), test.status);
            }
            EXPECT_THAT(faulted.Errors(), ElementsAre(test.message));
            EXPECT_THAT(elements[0].attributeValues, IsEmpty());
            EXPECT_THAT(filters, IsEmpty());
            EXPECT_THAT(kinds, IsEmpty());
        }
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
    // A plan master without a plan does not count as a kind, and a lost model has no kinds either;
    // both calls leave the list alone.
    const ZAVPLMID master = AddPlanMaster(repository, bike, "Plans");
    EXPECT_EQ(ZAVCfgModelServices::GetModelCriteria(bike, kinds), S_FALSE);
    EXPECT_EQ(ZAVCfgModelServices::GetModelCriteria(gone, kinds), S_FALSE);

    AddFeature(repository, AddProductState(repository, bike, "State", "A", {1, "1"}), "Frame", Selection::Single);
    AddBuild(repository, bike, "First");
    AddBuild(repository, bike, "Second");
    EXPECT_EQ(ZAVCfgModelServices::GetModelCriteria(bike, kinds), S_OK);
    // The 99 from the caller stays in front. The two builds give one entry, and builds come first
    // although the state was added earlier.
    EXPECT_THAT(kinds, ElementsAre(99, IncludeBuilds, IncludeProductStates, IncludeVariant));

    kinds = {};
    repository.Relate(master, rel_SeriesMaster, trailer);
    AddPlan(repository, master, "Plan", "A", {1, "1"});
    EXPECT_EQ(ZAVCfgModelServices::GetModelCriteria(trailer, kinds), S_OK);
    EXPECT_THAT(kinds, ElementsAre(IncludeMP));
}
