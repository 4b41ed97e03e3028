/*
 * Checks that navigation reports a platform failure instead of returning a shortened answer. A
 * helper runs an operation twice: once to find where a given platform call comes in the sequence,
 * and once with that call made to fail. The small wrappers give the operations one signature and
 * drop their outputs, as the status is what counts there. Two further cases are kept apart: a type
 * that the dictionary lacks gives an empty result, whereas an answer that the repository reports
 * as incomplete is an error.
 */
#include "navigation/Answers.h"

#include "ZAVCfgConfigurationNavServices.h"
#include "ZAVCfgConfiguredEntityAccess.h"
#include "identity/host/Dictionary.h"

#include <functional>

using namespace sample;
using Access = ZAVCfgConfiguredEntityAccess;
using NavServices = ZAVCfgConfigurationNavServices;

namespace {

using Call = std::function<HRESULT(const ProductLine&)>;

/// The status of the call when the first platform call of that spelling fails, as in "GetERPLMType(Model)".
HRESULT StatusWhenFailing(const ProductLine& line, const Call& call, const std::string& spelling)
{
    // Position in the call sequence, counted from 0. It is declared outside the block because the
    // recording probe ends there, before the failing one starts.
    std::size_t victim = 0;
    {
        const platform::CallProbe probe;
        call(line);
        const auto& calls = probe.Calls();
        // Name and subject must match exactly, so the subjects "Product Configuration" and
        // "ProductConfiguration" stand for two different lookups.
        const auto found = std::find_if(calls.begin(), calls.end(), [&](const platform::CallProbe::Call& made) {
            return made.name + '(' + made.subject + ')' == spelling;
        });
        if (found == calls.end()) {
            // ADD_FAILURE records the failure and carries on, whereas FAIL() cannot be used in a
            // function that returns a value.
            ADD_FAILURE() << spelling << " is not called";
            return S_OK;
        }
        victim = static_cast<std::size_t>(found - calls.begin());
    }
    const platform::CallProbe probe(victim, platform::Fault::Failure);
    // This hits the intended call only while both runs make the same calls up to it. The wrappers
    // help by starting from new, empty outputs.
    return call(line);
}

HRESULT Instances(const ProductLine& line)
{
    ZAVListValZAVPLMID instances;
    ZAVListValZAVBinary forms;
    return Access::GetInstances({line.assembly.bike}, 1, instances, forms);
}

HRESULT Dictionaries(const ProductLine& line)
{
    ZAVListValZAVPLMID models;
    return Access::GetDictionaries(line.assembly.bike, models);
}

HRESULT ConfigurationRecords(const ProductLine& line)
{
    OwnedRecords records;
    return Access::GetConfigurations(line.assembly.bike, {}, {}, records);
}

HRESULT FilteredConfigurations(const ProductLine& line)
{
    OwnedRecords records;
    // The empty filters serve to pick the longer overload, which must pass on the same failed type
    // lookup as the short one.
    return Access::GetConfigurations(line.assembly.bike, {}, {}, {}, {}, {}, {}, {}, {}, 0, 0, records);
}

HRESULT ConfiguredEntities(const ProductLine& line)
{
    ZAVListValZAVPLMID entities;
    OwnedValues values;
    return NavServices::GetConfiguredEntities(line.catalogue.commuter, {A_name}, entities, values);
}

} // namespace

// Each of these once gave success with less than the repository holds: an empty form, which makes an instance
// effective everywhere; no models; no product configurations; no references.
TEST(NavigationFaults, AFailingReadOrLookupIsNoPartialAnswer)
{
    const ProductLine line;
    const TraceCapture trace;
    const struct {
        const char* operation;
        Call call;
        const char* failing;
    } cases[] = {
        {"GetInstances", Instances, "GetBinaryValue(Y_EffectivityCompiledForm)"},
        {"GetDictionaries", Dictionaries, "GetERPLMType(ConfigurationContext)"},
        {"GetConfigurations", ConfigurationRecords, "GetERPLMType(Model)"},
        {"GetConfigurations, filtered", FilteredConfigurations, "GetERPLMType(Model)"},
        {"GetConfiguredEntities", ConfiguredEntities, "GetPLMTypeFromTypeId(Model)"},
        {"GetConfiguredEntities", ConfiguredEntities, "GetPLMTypeFromTypeId(Product State)"},
        {"GetConfiguredEntities", ConfiguredEntities, "GetPLMTypeFromTypeId(Products)"},
        {"GetConfiguredEntities", ConfiguredEntities, "GetPLMTypeFromTypeId(Product Configuration)"},
        {"GetConfiguredEntities", ConfiguredEntities, "GetPLMTypeFromTypeId(ProductConfiguration)"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.operation) + " with " + test.failing);
        // The injected status itself must come back, not merely some failure.
        EXPECT_EQ(StatusWhenFailing(line, test.call, test.failing), platform::kInjectedFailure);
    }
}

TEST(NavigationFaults, ATypeThatTheDictionaryLacksLeadsNowhereWithoutFailing)
{
    const ProductLine line;
    // Here the type is unknown, which differs from a lookup that fails: the call gives S_FALSE and
    // no entity.
    platform::Dictionary::Get().LeaveOut(rel_Products);
    ZAVListValZAVPLMID entities;
    OwnedValues values;
    EXPECT_EQ(NavServices::GetConfiguredEntities(line.catalogue.commuter, {A_name}, entities, values), S_FALSE);
    EXPECT_THAT(entities, IsEmpty());
}

TEST(NavigationFaults, AnIncompleteAnswerIsAFailure)
{
    ProductLine line;
    const TraceCapture trace;
    // Set once the product line is filled, the report then affects all three requests below, and
    // each of them leaves one error line.
    line.repository.SetReport("Timed out");

    GenericItem item;
    EXPECT_EQ(Access::GetGenericPLMItem(line.assembly.bike, item.id, item.relation), E_FAIL);
    ZAVListValZAVPLMID entities;
    OwnedValues values;
    EXPECT_EQ(NavServices::GetConfiguredEntities(line.catalogue.commuter, {A_name}, entities, values), E_FAIL);
    ZAVPLMID owner;
    ZAVListValZAVUnicodeString texts;
    EXPECT_EQ(NavServices::GetConfiguredEntity(line.configurations.sport, {A_name}, owner, texts), E_FAIL);

    EXPECT_THAT(trace.Errors(),
                ElementsAre("CheckResults FAILED.", "ERROR: CheckResults FAILED.", "ERROR: CheckResults FAILED."));
    // The outputs went in null or empty and stay so, which keeps a caller from taking part of an
    // answer for a result.
    EXPECT_TRUE(item.id.IsNull());
    EXPECT_THAT(entities, IsEmpty());
    EXPECT_TRUE(owner.IsNull());
}
