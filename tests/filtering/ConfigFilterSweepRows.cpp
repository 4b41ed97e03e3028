#include "harness/Sweep.h"

#include "ZAVCfgFilterNavServices.h"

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
    return line.Names({filter->GetPLMID()}) + (filter->GetCompiledForm().IsEmpty() ? ": empty" : ": compiled");
}

std::string DescribeFilterOf(const ZAVPLMID& configuration, const ProductLine& line, const Trial& trial)
{
    return DescribeFilter(line, trial, [&](ZAVIPLMFilterConfig*& filter) {
        return ZAVCfgFilterNavServices::BuildConfigFilter(configuration, filter);
    });
}

const SweepRow kRows[] = {
    {.name = "BuildConfigFilterOfConfiguration",
     .run = [](const ProductLine& line,
               const Trial& trial) { return DescribeFilterOf(line.configurations.touring, line, trial); },
     .answer = "Touring: compiled",
     .toleratedNulls = {"Next", "GetBinaryValue"}},
    {.name = "BuildConfigFilterOfProductConfiguration",
     .run = [](const ProductLine& line,
               const Trial& trial) { return DescribeFilterOf(line.catalogue.commuter, line, trial); },
     .answer = "Commuter: compiled",
     .toleratedNulls = {"Next"}},
    {.name = "BuildEngineeringActivationFilter",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             return DescribeFilter(line, trial, ZAVCfgFilterNavServices::BuildEngineeringActivationFilter);
         },
     .answer = "none: compiled",
     .mayAnswerEFail = true},
};

} // namespace

SWEEP_ROWS(ConfigFilters, kRows);
