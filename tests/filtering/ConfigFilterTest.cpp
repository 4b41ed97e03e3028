/*
 * These tests build filters from configurations and for engineering activation, then check three
 * things: the status, the identifier and the compiled form. A configuration with nothing stored
 * still gives a filter, but an empty one, whereas unsuitable or unreadable input gives an error
 * and no filter. The expected forms are either read back with `FilterReader` or compiled afresh
 * and compared.
 */
#include "harness/Harness.h"

#include "ZAVCfgFilterNavServices.h"

using namespace sample;
using platform::authoring::FilterReader;
using platform::authoring::Option;

namespace {

// Deriving from `ProductLine` lets the tests name its parts directly. The filter, as a member, is
// released before that base is destroyed.
struct ConfigFilter : testing::Test, ProductLine {
    ZAVOmxSR<ZAVIPLMFilterConfig> filter;
};

} // namespace

TEST_F(ConfigFilter, CarriesTheFormOfEitherKindOfConfiguration)
{
    // The first pair fixes the element type, which lets the second be bare braces. On the second
    // turn `filter` still holds the first result, so the call relies on `Out` to present it as
    // null.
    for (const auto& [configuration, frame] :
         {std::pair(configurations.touring, catalogue.steel.id), {catalogue.commuter, catalogue.aluminium.id}}) {
        ASSERT_EQ(ZAVCfgFilterNavServices::BuildConfigFilter(configuration, Out(filter)), S_OK);
        EXPECT_EQ(filter->GetPLMID(), configuration);
        EXPECT_TRUE(
            FilterReader(filter->GetCompiledForm()).SelectsExactly(catalogue.model, Option(catalogue.frame.id, frame)));
    }
}

TEST_F(ConfigFilter, IsEmptyWithoutARecordOrAStoredBinary)
{
    // The identifier is well formed and has the type of a real product configuration, so only the
    // record is absent. `sport` covers the other case, a record without a stored form.
    const ZAVPLMID missing({*platform::PhysicalId::FromString(std::string(32, 'E')), catalogue.commuter.Target().type});
    for (const ZAVPLMID& configuration : {missing, configurations.sport}) {
        ASSERT_EQ(ZAVCfgFilterNavServices::BuildConfigFilter(configuration, Out(filter)), S_OK);
        EXPECT_EQ(filter->GetPLMID(), configuration);
        EXPECT_TRUE(filter->GetCompiledForm().IsEmpty());
    }
}

TEST_F(ConfigFilter, IsRefusedForWhatHasNoReadableForm)
{
    repository.MarkUnreadable(configurations.touring, "Locked");
    const std::string physicalId(catalogue.model.GetPhysicalId().ToString().View());
    // The product configuration added here fails with E_FAIL, unlike `sport` above, which succeeds
    // with an empty form.
    const struct {
        ZAVPLMID object;
        HRESULT status;
        std::string message;
    } cases[] = {
        {ZAVPLMID_Null, E_INVALIDARG, "ERROR: input id config filter is null."},
        {catalogue.model, E_INVALIDARG, "ERROR: input is Model physical id = " + physicalId},
        {AddProductConfiguration(repository, catalogue.state2024, "Uncompiled"), E_FAIL, "ERROR: NULL pointer"},
        {configurations.touring, E_ACCESSDENIED, "ERROR: GetAttributeAccess FAILED."}};

    for (const auto& [object, status, message] : cases) {
        // A new capture for each case keeps earlier errors out, so `ElementsAre` demands exactly
        // one error per case.
        const TraceCapture trace;
        EXPECT_EQ(ZAVCfgFilterNavServices::BuildConfigFilter(object, Out(filter)), status);
        EXPECT_FALSE(filter);
        EXPECT_THAT(trace.Errors(), ElementsAre(message));
    }
}

TEST_F(ConfigFilter, OfEngineeringActivationIsAlwaysTrueInThatDomainAlone)
{
    ASSERT_EQ(ZAVCfgFilterNavServices::BuildEngineeringActivationFilter(Out(filter)), S_OK);

    const ZAVBinary always = platform::authoring::CompileFilter(
        {{ZAVPLMID_Null, platform::authoring::True(), CfgDomain_EngineeringActivation}});
    EXPECT_EQ(filter->GetCompiledForm(), always);
    EXPECT_THAT(filter->GetXMLExpression(CfgDomain_EngineeringActivation).View(), testing::HasSubstr("<True"));
    EXPECT_TRUE(filter->GetXMLExpression(CfgDomain_ConfigChange).IsEmpty());
}

TEST_F(ConfigFilter, NeverReplacesOneThatTheCallerHolds)
{
    ASSERT_EQ(ZAVCfgFilterNavServices::BuildEngineeringActivationFilter(Out(filter)), S_OK);
    // The plain pointer is passed without `Out`, so the operation sees a non-null argument and
    // must refuse it. Ownership stays with `filter`.
    ZAVIPLMFilterConfig* held = filter.get();
    const TraceCapture trace;

    EXPECT_EQ(ZAVCfgFilterNavServices::BuildEngineeringActivationFilter(held), E_INVALIDARG);
    EXPECT_EQ(ZAVCfgFilterNavServices::BuildConfigFilter(configurations.touring, held), E_INVALIDARG);
    EXPECT_EQ(held, filter.get());
}
