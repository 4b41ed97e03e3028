/*
 * Checks which objects one query brings back from a product configuration, either its selections
 * or its composition matrix, and how selected options lead to variants and parameters. The fixture
 * builds a small tree: a parent model, a model with two levels of sub-models, a product state with
 * two features, and a configuration that selects from them. Reached runs the query and returns the
 * identifiers found. Two environment variables change how far the selections are followed, so that
 * expected list is put together at run time. The last two tests take types out of the dictionary.
 */
#include "harness/Harness.h"

#include "ZAVCfgRetrieveModelContentFromEntity.h"
#include "identity/host/Dictionary.h"

// These tests also run in a process of their own for each setting of the two switches.

namespace {

using namespace sample;
using Retrieve = ZAVCfgRetrieveModelContentFromEntity;
using testing::UnorderedElementsAreArray;

constexpr unsigned char kSelections = 0;
constexpr unsigned char kCompositionMatrix = 1;

class ConfigurationContent : public testing::Test {
protected:
    // Adds neighbours that no expected list contains: the model above, an option that nothing
    // selects, and a pointer of another category.
    ConfigurationContent()
    {
        repository.Relate(AddModel(repository, "Parent"), rel_ModelTemplate, model);
        MakeInstanceOf(repository, steel.relation, steel.id);
        AddOption(repository, frame.id, "Aluminium");
        // No instance of it, so not to be followed.
        repository.PointAt(steelChosen, AddOption(repository, frame.id, "Carbon").relation, {.category = "Other"});
    }

    ZAVListValZAVPLMID Reached(unsigned char content) const
    {
        RecordSetPtr records;
        const platform::CallProbe probe;
        EXPECT_EQ(Retrieve::RunNavigateFromProdConf(configuration.id, Out(records), content), S_OK);
        EXPECT_EQ(probe.Count("Query"), 1);
        return records ? IdsOf(*records) : ZAVListValZAVPLMID();
    }

    // Members are initialised in the order declared, and those below use the repository or an
    // earlier identifier, so the order must stay.
    Repository repository;
    const ZAVPLMID model = AddModel(repository, "Model");
    const Offered subModel = AddRelated(repository, model, rel_ModelTemplate, entity_Model, "Sub-model");
    const Offered subSubModel = AddRelated(repository, subModel.id, rel_ModelTemplate, entity_Model, "Sub-sub-model");
    const Offered state = AddRelated(repository, model, rel_Products, entity_Products, "State");
    const ZAVPLMID binary = repository.Relate(state.id, rel_ChildCompositionBinary, ZAVPLMID_Null);
    const Offered frame = AddFeature(repository, state.id, "Frame", Selection::Single);
    const Offered steel = AddOption(repository, frame.id, "Steel");
    const Offered bell = AddFeature(repository, state.id, "Bell", Selection::Single);
    const ZAVPLMID size = repository.Add(entity_VariantParameter, "Size");

    const Offered configuration =
        AddRelated(repository, state.id, rel_ProductConfiguration, entity_ProductConfiguration, "Configuration");
    const ZAVPLMID criteria = repository.Relate(configuration.id, rel_ConfigurationFilterCriteria, ZAVPLMID_Null);
    const ZAVPLMID bellChosen = SelectOption(repository, configuration.id, bell);
    const ZAVPLMID steelChosen = SelectOption(repository, configuration.id, steel);
    const ZAVPLMID sizeChosen = SelectParameter(repository, configuration.id, size);
};

} // namespace

TEST_F(ConfigurationContent, TheSwitchesDecideHowFarSelectedOptionsAreFollowed)
{
    ZAVListValZAVPLMID expected = {
        configuration.id, configuration.relation, state.id, criteria, bellChosen, steelChosen, sizeChosen};
    // Neither switch, or the second alone, leaves 7 identifiers; the first adds 4 to make 11, and
    // also the size, making 12, unless the second is set.
    if (ZAVGetEnv("WNZ_NoSplitQuery") != nullptr) {
        expected.Append({bell.relation, steel.relation, frame.id, steel.id});
        if (ZAVGetEnv("WNZ_NoVariantParameter") == nullptr) {
            expected.Append(size);
        }
    }
    EXPECT_THAT(Reached(kSelections), UnorderedElementsAreArray(expected));
}

TEST_F(ConfigurationContent, TheCompositionMatrixGoesDownTheTemplatesWhateverTheSwitches)
{
    // The path climbs from the state to its model and then goes down both levels of sub-models;
    // the parent above the model is not reached.
    EXPECT_THAT(Reached(kCompositionMatrix),
                UnorderedElementsAre(configuration.id, configuration.relation, state.id, binary, state.relation, model,
                                     subModel.relation, subModel.id, subSubModel.relation, subSubModel.id));
}

TEST_F(ConfigurationContent, SelectedOptionsLeadToTheirVariantsAndParameters)
{
    const ZAVListValZAVPLMID chosen = {bellChosen, steelChosen, sizeChosen};
    const platform::CallProbe probe;
    ZAVListValZAVPLMID ids = {model};
    EXPECT_EQ(Retrieve::GetVariantsFromSelectedOptions({}, ids), S_FALSE);
    EXPECT_THAT(probe.Calls(), IsEmpty());

    EXPECT_EQ(Retrieve::GetVariantsFromSelectedOptions(chosen, ids), S_OK);
    // The results are added behind the model already in the list. The bell was selected as a
    // feature and gives its relation alone, while the steel option gives its relation, its feature
    // and itself.
    EXPECT_THAT(ids, ElementsAre(model, bellChosen, steelChosen, sizeChosen, bell.relation, steel.relation, frame.id,
                                 steel.id));
    ids = {};
    EXPECT_EQ(Retrieve::GetVariantParametersFromSelectedOptions(chosen, ids), S_OK);
    EXPECT_THAT(ids, ElementsAre(bellChosen, steelChosen, sizeChosen, size));
    EXPECT_EQ(probe.Count("Query"), 2);
}

TEST_F(ConfigurationContent, WithoutAnOptionalTypeTheQueryRunsWithoutPaths)
{
    // Leaving the relation type out is no error: the configuration alone comes back, and the
    // matrix, which does not follow selections, still reaches the lowest sub-model.
    platform::Dictionary::Get().LeaveOut(rel_SelectedOptions);
    EXPECT_THAT(Reached(kSelections), ElementsAre(configuration.id));
    EXPECT_THAT(Reached(kCompositionMatrix), testing::Contains(subSubModel.id));
    ZAVListValZAVPLMID ids;
    EXPECT_EQ(Retrieve::GetVariantsFromSelectedOptions({steelChosen}, ids), S_OK);
    EXPECT_EQ(Retrieve::GetVariantParametersFromSelectedOptions({sizeChosen}, ids), S_OK);
    EXPECT_THAT(ids, IsEmpty());

    platform::Dictionary::Get().LeaveOut(entity_ProductConfiguration);
    EXPECT_THAT(Reached(kCompositionMatrix), IsEmpty());
}

TEST_F(ConfigurationContent, ARequiredTypeIsMissedAlsoByTheContentThatDoesNotUseIt)
{
    platform::Dictionary::Get().LeaveOut(entity_VariantParameter);
    const TraceCapture trace;
    RecordSetPtr records;
    // The matrix has no use for variant parameters and fails all the same, so a caller cannot
    // avoid this check by the content it asks for.
    EXPECT_EQ(Retrieve::RunNavigateFromProdConf(configuration.id, Out(records), kCompositionMatrix), E_FAIL);
    EXPECT_THAT(trace.Errors(), ElementsAre("pPLMType_VariantParameter is a NULL pointer"));
}
