#include "harness/Harness.h"

#include "ZAVCfgFilteringNavServices.h"
#include "core/Conversions.h"

using namespace sample;
using namespace platform::authoring;

namespace {

ZAVAdpConfigFilterCompletion& Hook()
{
    ZAVAdpConfigFilterCompletion* hook = nullptr;
    GetZAVAdpConfigFilterCompletionImpl(&hook);
    return *hook;
}

/// A filter that selects the one criterion in the model as it is, without developing it first, as a peer may write it.
ZAVBinary Selecting(const Expression& criterion, const ZAVPLMID& model)
{
    auto dnf = std::make_unique<PLMCfgEeDnf>();
    dnf->Add({{criterion.formula.CriterionOf(criterion.formula.Root())}});
    PLMCfgFltFilter filter(PLMCfgExpressionView::Current, PLMCfgFltFilter::SelectionMode::Strict);
    filter.setDnf(CfgDomain_ConfigChange, model.Target().physicalId.bytes, std::move(dnf));
    PLMCfgBioBufferOut buffer;
    EXPECT_EQ(PLMCfgCompiledBinaryParser::Write(filter, buffer), S_OK);
    return ZAVCfgTypesConversionServices::ConvertBinary(buffer);
}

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

    for (const auto& [filter, status] : cases) {
        ZAVBinary out("before");
        EXPECT_EQ(Hook().CompleteFilterCompiledForm(ZAVBinary(filter), out), status);
        if (status == S_OK) {
            EXPECT_EQ(DescribeFilter(line.repository, out),
                      "City Bike: City Bike 2025; Drivetrain: Chain drive; Rear hub: Three-speed hub");
        } else {
            EXPECT_TRUE(out.IsEmpty());
        }
    }
}

/// A compiled filter holds no more than its XML form can: no change, no inherited effectivity, no range without an end,
/// no selection in the unset domain.
TEST(RefusedForms, AFilterThatSelectsWhatTheXmlFormCannotIsNotCompleted)
{
    const ProductLine line;
    const ZAVPLMID& bike = line.catalogue.model;
    const Expression bike2025 = StateIs(bike, line.catalogue.state2025, 2);
    const Expression noEnd = Range(bike, SeriesKind::ProductState, {}, {});
    const struct {
        ZAVBinary filter;
        HRESULT status;
    } cases[] = {
        {CompileFilter({{bike, bike2025 && platform::authoring::Change(line.effectivities.discBrakes.applicability)}}),
         E_UNABLE_TO_READ_COMPILED_FORM},
        {CompileFilter({{bike, bike2025 && !Inherited(line.effectivities.steelFrame.id)}}),
         E_UNABLE_TO_READ_COMPILED_FORM},
        {CompileFilter({{bike, bike2025}, {ZAVPLMID_Null, True(), CfgDomain_Unset}}), E_UNABLE_TO_READ_COMPILED_FORM},
        {Selecting(noEnd, bike), E_UNABLE_TO_READ_COMPILED_FORM},
        {Selecting(Range(bike, SeriesKind::ProductState, {}, {line.catalogue.state2025, 2}), bike), S_OK},
        {CompileFilter({{bike, bike2025}, {ZAVPLMID_Null, True(), CfgDomain_KPR}}), S_OK},
    };
    for (const auto& [filter, status] : cases) {
        ZAVBinary out("before");
        EXPECT_EQ(Hook().CompleteFilterCompiledForm(filter, out), status);
        EXPECT_EQ(out.IsEmpty(), FAILED(status));
    }
}

/// A composition binary holds no more than a filter. One such rule among the model's binaries, though it does not fire,
/// and nothing is completed.
TEST(RefusedForms, ARuleThatSelectsWhatAFilterCannotIsNotApplied)
{
    ProductLine line;
    const ZAVPLMID& bike = line.catalogue.model;
    AddCompositionRules(line.repository, line.catalogue.state2024, "EffectivityMatrix",
                        {{Range(bike, SeriesKind::ProductState, {}, {}), line.composition.drivetrain,
                          StateIs(line.composition.drivetrain, line.composition.chainDrive, 1)}});
    ZAVBinary out("before");
    EXPECT_EQ(
        Hook().CompleteFilterCompiledForm(CompileFilter({{bike, StateIs(bike, line.catalogue.state2025, 2)}}), out),
        E_UNABLE_TO_READ_COMPILED_FORM);
    EXPECT_TRUE(out.IsEmpty());
}

} // namespace
