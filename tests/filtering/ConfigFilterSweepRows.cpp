/*
 * Each row of the table runs one way of getting a configuration filter and turns the outcome into
 * a short text to be held against the row's `answer`. The operation itself goes through the
 * `Trial`, which runs it and gives back its HRESULT. `DescribeFilter` is the shared path for the
 * operations that name a configuration, while the XML row makes its own text. Preparation such as
 * creating the factory stays outside the trial.
 */
#include "harness/Sweep.h"

#include "ZAVCfgFilterNavServices.h"
#include "runtime/Module.h"

namespace {

using sample::ProductLine;

/// A filter must come with every success, and with no failure.
template <class Build>
std::string DescribeFilter(const ProductLine& line, const Trial& trial, Build build)
{
    ZAVOmxSR<ZAVIPLMFilterConfig> filter;
    const HRESULT status = trial([&] { return build(Out(filter)); });
    EXPECT_EQ(static_cast<bool>(filter), SUCCEEDED(status));
    if (!filter) {
        return "no filter";
    }
    // The text joins the name of the filter's configuration with the state of its form, as in
    // "Touring: compiled" or, when nothing was stored, "Touring: empty".
    return line.Names({filter->GetPLMID()}) + (filter->GetCompiledForm().IsEmpty() ? ": empty" : ": compiled");
}

std::string DescribeFilterOf(const ZAVPLMID& configuration, const ProductLine& line, const Trial& trial)
{
    return DescribeFilter(line, trial, [&](ZAVIPLMFilterConfig*& filter) {
        return ZAVCfgFilterNavServices::BuildConfigFilter(configuration, filter);
    });
}

// The dictionary creates the object under its class name as a plain unknown, so the factory
// interface has to be queried from it before use.
ZAVOmxSR<ZAVIPLMFilterConfigFactory> Factory()
{
    ZAVOmxSR<ZAVBaseUnknown> object;
    ZAVOmxSR<ZAVIPLMFilterConfigFactory> factory;
    ZAVOMDictionary::Create("ZAVCfgFilterFactory", Out(object));
    QueryInterface<ZAVIPLMFilterConfigFactory>(*object, IID_ZAVIPLMFilterConfigFactory, Out(factory));
    return factory;
}

std::string CreateConfigFilter(const ProductLine& line, const Trial& trial)
{
    // The init-capture calls `Factory()` while the lambda is being made, before the trial starts,
    // so only `CreateConfigFilter` itself is on trial.
    return DescribeFilter(line, trial, [&, factory = Factory()](ZAVIPLMFilterConfig*& filter) {
        return factory->CreateConfigFilter(line.configurations.touring, filter);
    });
}

std::string CreateConfigFilterFromXML(const ProductLine& /*line*/, const Trial& trial)
{
    const auto factory = Factory();
    ZAVOmxSR<ZAVIPLMFilterConfig> filter;
    trial([&] {
        return factory->CreateConfigFilterFromXML("<Filter><Selection><True/></Selection></Filter>", Out(filter));
    });
    // The status is not looked at here: a missing filter and a filter with an empty form both read
    // "no filter".
    return filter && !filter->GetCompiledForm().IsEmpty() ? "compiled" : "no filter";
}

/// A configuration without a stored form filters nothing out.
const Tolerance kAbsentForm = {"GetBinaryValue", "a configuration may lack its compiled form: the filter is empty",
                               "Touring: empty"};

const SweepRow kRows[] = {
    {.name = "BuildConfigFilterOfConfiguration",
     .run = [](const ProductLine& line,
               const Trial& trial) { return DescribeFilterOf(line.configurations.touring, line, trial); },
     .answer = "Touring: compiled",
     .toleratedNulls = {kAbsentForm}},
    {.name = "BuildConfigFilterOfProductConfiguration",
     .run = [](const ProductLine& line,
               const Trial& trial) { return DescribeFilterOf(line.catalogue.commuter, line, trial); },
     .answer = "Commuter: compiled"},
    {.name = "BuildEngineeringActivationFilter",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             // The function takes nothing but the filter, so it serves as the build step directly.
             // Its filter belongs to no configuration, hence "none" in the answer.
             return DescribeFilter(line, trial, ZAVCfgFilterNavServices::BuildEngineeringActivationFilter);
         },
     .answer = "none: compiled",
     .mayAnswerEFail = true},
    {.name = "CreateConfigFilter",
     .run = CreateConfigFilter,
     .answer = "Touring: compiled",
     .toleratedNulls = {kAbsentForm}},
    // The factory hands on the parser's failure, or its own E_FAIL for no filter, and has no trace of its own.
    {.name = "CreateConfigFilterFromXML",
     .run = CreateConfigFilterFromXML,
     .answer = "compiled",
     .silentFaults = {"ZAVCfgXMLFilterParser::Read"}},
};

} // namespace

SWEEP_ROWS(ConfigFilters, kRows);
