#include "harness/EffectivityReads.h"

namespace {

using namespace platform::authoring;

/// The sample product line, with a second model and a second track on the first.
struct RefusedLinks : testing::Test, sample::ProductLine {
    RefusedLinks()
    {
        // A milestone on two tracks is on each of them.
        repository.Relate(tooling, rel_ConfigurationItem, catalogue.designFreeze);
    }

    const ZAVPLMID& bike = catalogue.model;
    const ZAVPLMID trike = sample::AddModel(repository, "Trike");
    const ZAVPLMID trikeState = sample::AddProductState(repository, trike, "Trike 2024", "A", {1, "1"});
    const ZAVPLMID tooling = sample::AddTrack(repository, bike, "Tooling");
    const ZAVPLMID toolsReady = sample::AddMilestone(repository, tooling, "Tools ready", "1");
};

/// Bytes that name an object as what it is not read as no expression, however well the object itself fits the list
/// it is linked in.
TEST_F(RefusedLinks, WhereTheBytesNameAnotherFeatureKindModelOrTrackTheReadFails)
{
    using Kind = SeriesKind;
    const struct {
        Expression where;
        HRESULT status;
        std::string outline;
    } cases[] = {
        {Option(catalogue.frame.id, catalogue.lights.id), E_UNABLE_TO_READ_COMPILED_FORM, ""},
        {Value(bike, Kind::ProductState, catalogue.pilotLine), E_UNABLE_TO_READ_COMPILED_FORM, ""},
        {Value(bike, Kind::ManufacturingPlan, catalogue.state2024), E_UNABLE_TO_READ_COMPILED_FORM, ""},
        {Value(trike, Kind::ProductState, catalogue.state2024), E_UNABLE_TO_READ_COMPILED_FORM, ""},
        {Milestones(bike, catalogue.gates, catalogue.state2025, {}), E_UNABLE_TO_READ_COMPILED_FORM, ""},
        {Milestones(bike, tooling, catalogue.launch, {}), E_UNABLE_TO_READ_COMPILED_FORM, ""},
        {Milestones(trike, catalogue.gates, {}, {}), E_UNABLE_TO_READ_COMPILED_FORM, ""},
        {Value(trike, Kind::ProductState, trikeState) && Milestones(bike, tooling, catalogue.designFreeze, toolsReady),
         S_OK, "And(ProductState Trike 2024, Milestone Design freeze..Tools ready)"},
    };
    // Fetched with the sample's parts, so that the cache knows every object that the bytes name.
    ZAVListValZAVPLMID instances = assembly.instances;
    std::vector<ZAVPLMID> parts;
    for (const auto& row : cases) {
        parts.push_back(sample::AddInstance(repository, assembly.bike, ZAVPLMID_Null, "Part"));
        sample::SetExpression(repository, sample::AddBareEffectivity(repository, assembly.bike, parts.back()),
                              CompileLinked({{CfgDomain_ConfigChange, row.where}}));
        instances.Append(parts.back());
    }
    const Cache cache = Fetch(instances);
    for (std::size_t row = 0; row < std::size(cases); ++row) {
        const Reading reading(*cache, parts[row]);
        EXPECT_EQ(reading.status, cases[row].status) << "row " << row;
        EXPECT_EQ(reading.status == S_OK ? reading.Outline() : "", cases[row].outline) << "row " << row;
    }
}

} // namespace
