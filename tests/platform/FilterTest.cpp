#include "platform/CoreFixture.h"

#include "core/FilterConfig.h"

namespace core_test {
namespace {

using platform::Out;
using Conversions = ZAVCfgTypesConversionServices;
using Level = PLMCfgInListVal<PLMCfgInGuid>;

class Filters : public Core {
protected:
    void AddRules(const ZAVPLMID& model, const ZAVBinary& binary)
    {
        matrices[KeyOf(model)].PutBack(Conversions::ConvertString(Conversions::ConvertBinaryToString(binary)));
    }

    HRESULT Complete(ZAVBinary& form, const std::vector<Level>& levels) const
    {
        std::unique_ptr<PLMCfgInObject> object;
        if (const HRESULT status = PLMCfgCompiledBinaryParser::Read(PLMCfgBioBuffer(form.Bytes()), Out(object));
            FAILED(status)) {
            return status;
        }
        auto& filter = *platform::Cast<PLMCfgFltFilter>(object.get());
        for (const Level& level : levels) {
            const HRESULT status = PLMCfgPrivateFilteringServices::prepareFilterForContext(filter, level, matrices,
                                                                                           &level == levels.data());
            if (FAILED(status)) {
                return status;
            }
        }
        PLMCfgBioBufferOut buffer;
        const HRESULT status = PLMCfgCompiledBinaryParser::Write(filter, buffer);
        form = Conversions::ConvertBinary(buffer);
        return status;
    }

    /// The product state with this sequence number.
    Expression State(const ZAVPLMID& model, unsigned number)
    {
        return Value(model, Series::ProductState, {states.at(number), number});
    }

    PLMCfgCompositionMatrices matrices;
    const std::vector<ZAVPLMID> states = {NewId(), NewId(), NewId()};
};

TEST_F(Filters, RulesCarryASelectionDownTheHierarchy)
{
    const ZAVPLMID wheel = NewId(), hub = NewId();
    AddRules(bike,
             CompileComposition({{State(bike, 1), wheel, State(wheel, 1)}, {State(bike, 2), wheel, State(wheel, 2)}}));
    AddRules(bike, CompileComposition({{Units(bike, 7, 7), bike, State(bike, 2)}}));
    AddRules(wheel, CompileComposition({{State(wheel, 1), hub, State(hub, 0)}, {State(wheel, 2), hub, State(hub, 1)}}));

    const Expression both = Range(bike, Series::ProductState, {states[1], 1}, {});
    const std::vector<std::pair<Expression, std::optional<Expression>>> cases = {
        {State(bike, 1) && Red, State(hub, 0)}, {State(bike, 1) || Red, State(hub, 0)},
        {both, State(hub, 0) || State(hub, 1)}, {both && !State(bike, 1), State(hub, 1)},
        {Units(bike, 5, 9), State(hub, 1)},     {Red, std::nullopt},
        {State(bike, 0), std::nullopt},
    };
    for (const auto& [selected, expected] : cases) {
        ZAVBinary form = CompileFilter({{bike, selected}});
        ASSERT_EQ(Complete(form, {{KeyOf(bike)}, {KeyOf(wheel), KeyOf(wheel)}, {KeyOf(hub)}}), S_OK);
        const FilterReader completed(form);
        EXPECT_EQ(completed.Models().size(), expected ? 3 : 1);
        EXPECT_TRUE(expected ? completed.SelectsExactly(hub, *expected) : completed.Selected(hub).empty());
    }
}

TEST_F(Filters, ARuleThatIsNoHexIsRefusedAndAnEmptyOneIsNone)
{
    ZAVBinary form = CompileFilter({{bike, State(bike, 1) && !Red}});
    matrices[KeyOf(bike)].PutBack("");
    EXPECT_EQ(Complete(form, {{KeyOf(bike)}}), S_OK);
    EXPECT_THAT(FilterReader(form).Selected(bike), testing::ElementsAre(states[1].Target().physicalId));
    EXPECT_EQ(Complete(form, {{KeyOf(trike)}}), E_INVALIDARG);
    matrices[KeyOf(bike)].PutBack("rules");
    EXPECT_EQ(Complete(form, {{KeyOf(bike)}}), E_UNABLE_TO_READ_COMPILED_FORM);
}

/// `use` must take the form, refuse each cut or lengthened copy, and survive each altered one.
template <class Use>
void Damage(const ZAVBinary& form, Use use)
{
    const std::string bytes(form.Bytes());
    ASSERT_EQ(use(form), S_OK);
    ASSERT_EQ(use(ZAVBinary(bytes + '\0')), E_UNABLE_TO_READ_COMPILED_FORM);
    for (std::size_t position = 0; position < bytes.size(); ++position) {
        if (position > 0) {
            ASSERT_EQ(use(ZAVBinary(bytes.substr(0, position))), E_UNABLE_TO_READ_COMPILED_FORM) << position;
        }
        for (const int value : {0, 1, 2, 3, 4, 5, 7, 8, 0x7F, 0xFF}) {
            std::string altered = bytes;
            altered[position] = static_cast<char>(value);
            ASSERT_THAT(use(ZAVBinary(altered)), testing::AnyOf(S_OK, E_UNABLE_TO_READ_COMPILED_FORM, E_INVALIDARG));
        }
    }
}

using DamagedBytes = Filters;

TEST_F(DamagedBytes, OfALinkedForm)
{
    LinkedForm form = CompileLinked({{CfgDomain_ConfigChange, EveryKind()}, {CfgDomain_KPR, !Blue}});
    Damage(ZAVBinary(form.bytes), [&](const ZAVBinary& bytes) {
        form.bytes = bytes;
        std::unique_ptr<PLMCfgDomainExpressions> domains;
        PLMCfgBinaryExprParser::PLMCfgEffectivityDecouplingStatus decoupling{};
        const HRESULT status = PLMCfgBinaryExprParser::Read(*Link(form), Out(domains), decoupling);
        EXPECT_EQ(domains == nullptr, FAILED(status));
        for (const auto& [domain, expression] : domains ? std::move(*domains) : PLMCfgDomainExpressions()) {
            EXPECT_EQ(expression->develop(), S_OK);
            EXPECT_EQ(expression->simplify(), S_OK);
            EXPECT_NE(Xml(*expression), "");
        }
        return status;
    });
}

TEST_F(DamagedBytes, OfTheSelfContainedForms)
{
    const ZAVBinary effectivity = CompileEffectivity(EveryKind());
    Damage(effectivity, [&](const ZAVBinary& bytes) {
        ZAVListValZAVBoolean results;
        return ZAVCfgExpressionComparisonServices::IsEqual(bytes, {effectivity}, View::Current, View::Source, results);
    });

    const Expression branch = Value(bike, Series::TreeManufacturingPlan, plan);
    const ZAVBinary filter = CompileFilter({{bike, branch && Units(bike, 1, 5) && !Red}});
    Damage(CompileComposition({{branch, trike, Bell || Dates(ZAVTime(1), {})}}), [&](const ZAVBinary& bytes) {
        matrices = {};
        AddRules(bike, bytes);
        ZAVBinary form = filter;
        return Complete(form, {{KeyOf(bike)}});
    });
    matrices = {};
    AddRules(bike, CompileComposition({{branch, trike, Bell}}));
    Damage(filter, [&](ZAVBinary bytes) { return Complete(bytes, {{KeyOf(bike)}}); });
}

using FilterXml = Core;

std::string Id(const ZAVPLMID& object)
{
    return " id='" + object.Target().physicalId.ToString() + "'";
}

TEST_F(FilterXml, IsCompiled)
{
    const std::string model = "<Model" + Id(bike) + "/>";
    const std::string xml =
        "<?xml version='1.0'?>\n<Filter>\n<Selection model='" + bike.Target().physicalId.ToString() + "'><And>" +
        "<Not><Option" + Id(red) + "><Feature" + Id(colour) + "/></Option></Not>" + "<Option" + Id(bell) +
        "><Feature selection='Multiple'" + Id(extras) + "/></Option>" + "<Or><ProductState>" + model +
        "<Value number='1'" + Id(state.id) + "/></ProductState>" + "<ManufacturingPlan>" + model + "<From index='2.1'" +
        Id(plan.id) + "/></ManufacturingPlan>" + "<Milestone>" + model + "<Track" + Id(track) + "/><To index='1'" +
        Id(milestone.id) + "/></Milestone>" + "<Unit>" + model + "<From number='3'/><To number='4'/></Unit>" +
        "<Date><To date='1970-01-02T00:00:00Z'/></Date></Or></And></Selection>" +
        "<Selection domain='KPR'><True/></Selection></Filter>\n";
    ZAVOmxSR<ZAVIPLMFilterConfig> filter;
    ASSERT_EQ(ZAVCfgXMLFilterParser::Read(xml, Out(filter)), S_OK);

    const Expression when = Value(bike, Series::ProductState, state) ||
                            Range(bike, Series::TreeManufacturingPlan, plan, {}) ||
                            Milestones(bike, track, {}, milestone) || Units(bike, 3, 4) || Dates({}, ZAVTime(86400));
    EXPECT_TRUE(FilterReader(filter->GetCompiledForm()).SelectsExactly(bike, !Red && Bell && when));
    EXPECT_TRUE(FilterReader(filter->GetCompiledForm(), CfgDomain_KPR).SelectsExactly({}, True()));
    EXPECT_EQ(filter->GetXMLExpression(CfgDomain_KPR).View(), xml);
}

TEST_F(FilterXml, ThatIsMalformedGivesNoFilter)
{
    const auto selecting = [](const std::string& what) {
        return "<Filter><Selection>" + what + "</Selection></Filter>";
    };
    std::string deep;
    for (const char* tag : {"<Not>", "</Not>"}) {
        for (int level = 0; level < 100'000; ++level) {
            deep += tag;
        }
    }
    const std::vector<std::string> texts = {
        "",
        "<Filter>",
        "<Filter/><Filter/>",
        "<Filter/>text",
        "<Other/>",
        "<Filter view='Future'/>",
        selecting(""),
        selecting("text"),
        selecting("<And/>"),
        selecting("<Not><True/><True/></Not>"),
        selecting("<True/></Selection><Selection><True/>"),
        selecting("<Option id='12'><Feature" + Id(colour) + "/></Option>"),
        selecting("<Option" + Id(red) + Id(blue) + "><Feature" + Id(colour) + "/></Option>"),
        selecting("<Option" + Id(red) + "><Feature" + Id(colour) + "><Not/></Feature></Option>"),
        selecting("<Unit><Model" + Id(bike) + "/><From number='1'>5</From></Unit>"),
        selecting("<True note='\xE9'/>"),
        selecting("<Change" + Id(red) + "/>"),
        selecting("<Unit><Model" + Id(bike) + "/><From number='1x'/></Unit>"),
        selecting("<Unit><Model" + Id(bike) + "/><From number='1'/><Until number='2'/></Unit>"),
        selecting("<Date><To date='2024-02-30T00:00:00Z'/></Date>"),
        selecting(deep),
    };
    for (const std::string& text : texts) {
        ZAVIPLMFilterConfig* filter = nullptr;
        EXPECT_EQ(ZAVCfgXMLFilterParser::Read(text, filter), E_INVALIDARG) << text.substr(0, 200);
        EXPECT_EQ(filter, nullptr);
    }
}

} // namespace
} // namespace core_test
