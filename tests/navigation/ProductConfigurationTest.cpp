/*
 * Checks how the models above a product configuration are found, through the product state that
 * holds it and, with branching, through the main product relation. The fixture supplies one such
 * chain and a second model without a state, and the tests pass its list as the output.
 */
#include "harness/Harness.h"

#include "ZAVCfgProductConfigurationAccess.h"

using namespace sample;

namespace {

struct GetModel : testing::Test {
    Repository repository;
    ZAVPLMID model = AddModel(repository, "Model");
    ZAVPLMID state = AddProductState(repository, model, "State", "A", {1, "1"});
    ZAVPLMID configuration = AddProductConfiguration(repository, state, "Configuration");
    ZAVPLMID otherModel = AddModel(repository, "Other model");
    ZAVListValZAVPLMID models;
};

} // namespace

TEST_F(GetModel, AppendsOnlyTheModelsAboveTheConfiguration)
{
    AddProductConfiguration(repository, AddProductState(repository, otherModel, "Other", "A", {1, "1"}), "Other");
    // The list already holds model and receives it again: the call neither empties the list nor
    // drops duplicates.
    models = {model};

    EXPECT_EQ(ZAVCfgProductConfigurationAccess::GetModel(configuration, models), S_OK);
    EXPECT_THAT(models, ElementsAre(model, model));

    // No model holds the loose product, so nothing is appended and the size stays 2.
    const ZAVPLMID orphan = AddProductConfiguration(repository, repository.Add(entity_Products, "Loose"), "Orphan");
    EXPECT_EQ(ZAVCfgProductConfigurationAccess::GetModel(orphan, models), S_FALSE);
    EXPECT_EQ(models.Size(), 2);
}

TEST_F(GetModel, FollowsTheMainProductOnlyWithBranching)
{
    // The state now has two models, its own and one by relation; with branching the second follows
    // the first.
    repository.Relate(otherModel, rel_MainProduct, state);

    EXPECT_EQ(ZAVCfgProductConfigurationAccess::GetModel(configuration, models), S_OK);
    EXPECT_EQ(models, IsBranchingOn() ? ZAVListValZAVPLMID({model, otherModel}) : ZAVListValZAVPLMID({model}));
}

TEST_F(GetModel, RefusesAnotherKindOfObjectAndAnIncompleteAnswer)
{
    const TraceCapture trace;
    EXPECT_EQ(ZAVCfgProductConfigurationAccess::GetModel(model, models), E_FAIL);
    repository.SetReport("Timed out");
    EXPECT_EQ(ZAVCfgProductConfigurationAccess::GetModel(configuration, models), E_FAIL);

    EXPECT_THAT(models, IsEmpty());
    EXPECT_THAT(trace.Errors(), ElementsAre("ERROR: Check if input PLMID is of Product Configuration type FAILED.",
                                            "ERROR: CheckResults FAILED."));
    // All captured lines, not just the errors, must name this source file.
    for (const platform::TraceLine& line : trace.Lines()) {
        EXPECT_EQ(line.file, "ZAVCfgProductConfigurationAccess.cpp");
    }
}
