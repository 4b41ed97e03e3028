#include "harness/Harness.h"

#include "ZAVCfgFilteringNavServices.h"

using namespace sample;
using namespace platform::authoring;

namespace {

/// A completion of a compiled filter that names one selection twice must not answer with one of them lost.
TEST(RefusedForms, AFilterThatNamesAModelOrADomainTwiceIsNotCompleted)
{
    const ProductLine line;
    const ZAVPLMID& bike = line.catalogue.model;
    // Header, view, mode and the number of domains; then the domain, the number of its models, and the first model.
    constexpr std::size_t kDomainCount = 6, kModelCount = 8;
    const std::string first(CompileFilter({{bike, StateIs(bike, line.catalogue.state2025, 2)}}).Bytes());
    const std::string second(CompileFilter({{bike, StateIs(bike, line.catalogue.state2026, 3)}}).Bytes());
    const std::string inKpr(CompileFilter({{bike, StateIs(bike, line.catalogue.state2026, 3), CfgDomain_KPR}}).Bytes());
    const auto twice = [&](std::size_t count, const std::string& other) {
        return first.substr(0, count) + '\2' + first.substr(count + 1) + other.substr(count + 1);
    };
    const struct {
        std::string filter;
        HRESULT status;
    } cases[] = {
        {twice(kModelCount, second), E_UNABLE_TO_READ_COMPILED_FORM},
        {twice(kDomainCount, second), E_UNABLE_TO_READ_COMPILED_FORM},
        {twice(kDomainCount, inKpr), S_OK},
    };

    ZAVAdpConfigFilterCompletion* hook = nullptr;
    GetZAVAdpConfigFilterCompletionImpl(&hook);
    for (const auto& [filter, status] : cases) {
        ZAVBinary out("before");
        EXPECT_EQ(hook->CompleteFilterCompiledForm(ZAVBinary(filter), out), status);
        if (status == S_OK) {
            EXPECT_EQ(DescribeFilter(line.repository, out),
                      "City Bike: City Bike 2025; Drivetrain: Chain drive; Rear hub: Three-speed hub");
        } else {
            EXPECT_TRUE(out.IsEmpty());
        }
    }
}

} // namespace
