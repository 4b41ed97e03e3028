/*
 * Checks the operations that start from an entity or a change, find the models bound to it, and
 * give their identifiers or content. The sample product line supplies the data: the bike's context
 * leads to the model, and the disc brakes' applicability does the same for a change. Content is
 * compared with ContentOf, which asks the model directly. The connection found on the way, a
 * context or an applicability, comes back through a reference argument. The last tests cover
 * refused input and sets whose report holds an error.
 */
#include "content/RecordsOf.h"

#include "ZAVCfgRetrieveModelContentFromEntity.h"

namespace {

using namespace sample;
using Retrieve = ZAVCfgRetrieveModelContentFromEntity;

class BoundModels : public testing::Test, protected ProductLine {
protected:
    static ZAVListValZAVPLMID ContentOf(const ZAVPLMID& model, const ZAVRawCollint& options)
    {
        RecordSetPtr records;
        Retrieve::RunNavigateFromModel(model, options, Out(records));
        return IdsOf(*records);
    }
};

} // namespace

TEST_F(BoundModels, AnEntityGivesTheModelsOfAllItsContextsAndTheFirstContext)
{
    const ZAVPLMID second = AttachModels(repository, assembly.bike, {composition.hub});
    ZAVPLMID context;
    // Starts with one entry to show that the models are appended: the result keeps Drivetrain in
    // front.
    ZAVListValZAVPLMID models = {composition.drivetrain};
    EXPECT_EQ(Retrieve::GetModelsFromEntity(assembly.bike, context, models), S_OK);
    EXPECT_EQ(Names(models), "Drivetrain, City Bike, Rear hub");
    EXPECT_EQ(context, assembly.context);

    // A context that comes in already set is kept, instead of being replaced by the first one as
    // the null context was above.
    context = second;
    EXPECT_EQ(Retrieve::GetModelsFromEntity(assembly.bike, context, models), S_OK);
    EXPECT_EQ(context, second);
}

TEST_F(BoundModels, AnEntityLeadsToTheChosenContentAndAChangeToAFixedOne)
{
    ZAVPLMID context;
    RecordSetPtr records;
    ASSERT_EQ(Retrieve::RunNavigateFromEntity(assembly.bike, {IncludeBuilds}, context, Out(records)), S_OK);
    EXPECT_EQ(IdsOf(*records), ContentOf(catalogue.model, {IncludeBuilds}));
    EXPECT_EQ(context, assembly.context);

    ZAVPLMID applicability;
    ASSERT_EQ(Retrieve::RunNavigateFromChange(effectivities.discBrakes.id, applicability, Out(records)), S_OK);
    // The change operation takes no options; its content equals that of options 1 to 5.
    EXPECT_EQ(IdsOf(*records), ContentOf(catalogue.model, {1, 2, 3, 4, 5}));
    EXPECT_EQ(applicability, effectivities.discBrakes.applicability);
}

TEST_F(BoundModels, WithoutAContextOrAnApplicabilityTheContentIsEmpty)
{
    ZAVPLMID connection;
    RecordSetPtr records;
    // The change has no context and the bike has no applicability, so both calls succeed with an
    // empty set and leave the connection null.
    ASSERT_EQ(Retrieve::RunNavigateFromEntity(effectivities.discBrakes.id, {IncludeBuilds}, connection, Out(records)),
              S_OK);
    EXPECT_THAT(IdsOf(*records), IsEmpty());
    ASSERT_EQ(Retrieve::RunNavigateFromChange(assembly.bike, connection, Out(records)), S_OK);
    EXPECT_THAT(IdsOf(*records), IsEmpty());
    EXPECT_TRUE(connection.IsNull());
}

TEST_F(BoundModels, ExtractionListsEveryRecordAndTheModelsAttachedToContexts)
{
    const ZAVPLMID second = AttachModels(repository, assembly.bike, {composition.hub, catalogue.model});
    // Neither of these two pointers may count: the first has another category and role, the second
    // starts at the entity and not at a context. Drivetrain is therefore missing from the expected
    // names.
    repository.PointAt(second, composition.drivetrain, {SR_Category_CriteriaModels, SR_Role_CriteriaModels});
    repository.PointAt(assembly.bike, composition.drivetrain, {SR_Category_AttachedModel, SR_Role_AttachedModel});
    const RecordSetPtr records = RecordsOf({assembly.context, assembly.bike, second});

    ZAVListValZAVPLMID ids;
    ZAVListValZAVPLMID models;
    // The second round gives the same lists, so the call replaces what they held and can read the
    // set again from its start. City Bike stays twice, once for each context.
    for (int reading = 0; reading < 2; ++reading) {
        EXPECT_EQ(Retrieve::ExtractAllIDsWithPointedDictionaries(*records, ids, models), S_OK);
        EXPECT_THAT(ids, ElementsAre(assembly.context, assembly.bike, second));
        EXPECT_EQ(Names(models), "City Bike, Rear hub, City Bike");
    }
}

TEST_F(BoundModels, DependenciesAreAskedOnlyOfChangeActions)
{
    const TraceCapture trace;
    const platform::CallProbe probe;
    ZAVListValZAVPLMID models;
    ZAVListValZAVPLMID criteria;
    EXPECT_EQ(Retrieve::GetDependenciesFromChanges({}, models, criteria), S_FALSE);
    EXPECT_EQ(Retrieve::GetDependenciesFromChanges({effectivities.rackLights.id, effectivities.discBrakes.id}, models,
                                                   criteria),
              E_INVALIDARG);
    EXPECT_THAT(trace.Errors(), ElementsAre("ERROR: not a Change Action"));
    EXPECT_THAT(probe.Calls(), IsEmpty());
}

TEST_F(BoundModels, ASetWhoseReportHoldsAnErrorIsReadByNoOperationAndHandedOutUnchecked)
{
    repository.SetReport("Timed out");
    const TraceCapture trace;
    ZAVPLMID connection;
    ZAVListValZAVPLMID ids;
    RecordSetPtr records;
    EXPECT_EQ(Retrieve::GetModelsFromEntity(assembly.bike, connection, ids), E_FAIL);
    EXPECT_EQ(Retrieve::GetModelsFromChange(effectivities.discBrakes.id, connection, ids), E_FAIL);
    EXPECT_EQ(Retrieve::RunNavigateFromEntity(assembly.bike, {IncludeBuilds}, connection, Out(records)), E_FAIL);
    EXPECT_EQ(Retrieve::GetVariantsFromSelectedOptions({content.steelChosen}, ids), E_FAIL);
    EXPECT_EQ(Retrieve::GetVariantParametersFromSelectedOptions({content.frameSizeChosen}, ids), E_FAIL);
    EXPECT_THAT(ids, IsEmpty());
    EXPECT_TRUE(connection.IsNull());
    EXPECT_FALSE(records);
    const char* checked = "ERROR: CheckResults FAILED.";
    // Five failed calls give six messages: RunNavigateFromEntity relies on GetModelsFromEntity,
    // whose check fails first, and then adds its own.
    EXPECT_THAT(trace.Errors(),
                ElementsAre(checked, checked, checked, "ERROR: GetModelsFromEntity failed", checked, checked));

    // The caller checks a set that it receives.
    ASSERT_EQ(Retrieve::RunNavigateFromModel(catalogue.model, {IncludeBuilds}, Out(records)), S_OK);
    EXPECT_EQ(Brevanta::CheckResults(records.get()), E_FAIL);
    ASSERT_EQ(Retrieve::RunNavigateFromProdConf(catalogue.commuter, Out(records), 0), S_OK);
    EXPECT_EQ(Brevanta::CheckResults(records.get()), E_FAIL);
}
