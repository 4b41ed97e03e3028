/*
 * Lets a caller fill a query plan through nested builders: the filter hands out criteria, those
 * hand out conditions, and conditions hand out hops and attribute tests. The builders hold no
 * state of their own; each writes straight into its part of one shared plan and keeps that whole
 * plan alive. Steps are stored in the order of the calls, and the engine works through them in
 * that order, so the sequence of calls is part of the query. PlanOf leads from the finished filter
 * back to the plan.
 */
#include "query/src/Builders.h"

#include "system/src/Checkpoint.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {

const TypeInfo* InfoOf(const ZAVPLMType* type)
{
    return type != nullptr ? &type->Info() : nullptr;
}

/// A pointer to a part of a plan that keeps the whole plan alive.
template <class Part, class Whole>
std::shared_ptr<Part> PartOf(const std::shared_ptr<Whole>& whole, Part& part)
{
    // This constructor shares the count of the whole while pointing at the part. It can be
    // repeated: a test's pointer is made from its condition's, which goes back through the
    // criteria to the plan, so a test builder alone keeps the plan alive.
    return std::shared_ptr<Part>(whole, &part);
}

/// The whole of a call that only changes the plan.
template <class Change>
HRESULT Edit(std::string_view call, Change change)
{
    // The checkpoint comes first, so a call that ends in a fault leaves the plan unchanged.
    if (const auto fault = Checkpoint(call)) {
        return *fault;
    }
    change();
    return S_OK;
}

/// The whole of a call that adds a part to the plan and hands out the builder of that part.
template <class Builder, class Interface, class Whole, class AddPart>
HRESULT Extend(Interface*& result, std::string_view call, const std::shared_ptr<Whole>& whole, AddPart addPart)
{
    if (const auto fault = Checkpoint(result, call)) {
        return *fault;
    }
    // The part is added only now, after the checkpoint. The builder keeps its address, so the
    // containers of steps and tests have to leave their elements in place when they grow, as
    // std::deque does at its end.
    result = new Builder(PartOf(whole, addPart()));
    return S_OK;
}

// Returns the hop inside the stored step, not a copy, so that a builder can still add a category
// and a role.
Hop& AddHop(Condition& condition, const ZAVPLMType* from, const ZAVPLMType* to, EndCode link)
{
    return std::get<Hop>(condition.steps.emplace_back(Hop{InfoOf(from), InfoOf(to), link}));
}

Condition& AddSubCondition(Condition& condition)
{
    return std::get<Condition>(condition.steps.emplace_back(Condition()));
}

// Narrows a hop to semantic relations of a category, a role or both. Null stands for any, while an
// empty text has to match an empty one. Once either is given, the hop no longer follows paths,
// because those have neither. A second call replaces both.
class HopBuilder final : public ZAVIPLMCompFilterRelation {
public:
    explicit HopBuilder(std::shared_ptr<Hop> hop) : m_hop(std::move(hop)) {}

    HRESULT AddFilterRelationQuality(const char* category, const char* role) override
    {
        return Edit("AddFilterRelationQuality", [&] {
            m_hop->category = category != nullptr ? std::optional<std::string>(category) : std::nullopt;
            m_hop->role = role != nullptr ? std::optional<std::string>(role) : std::nullopt;
        });
    }

private:
    std::shared_ptr<Hop> m_hop;
};

class TestBuilder final : public ZAVIPLMCompFilterAttribute {
public:
    explicit TestBuilder(std::shared_ptr<AttributeTest> test) : m_test(std::move(test)) {}

    HRESULT SetValues(const ZAVOmxAny& values) override
    {
        // Replaces the earlier values. Outside a list test, the engine's IsComplete asks for
        // exactly one value.
        return Edit("SetValues", [&] { m_test->values = values.Texts(); });
    }

    // A time is compared as the text of its seconds, and the checkpoint is passed once, in the
    // other overload.
    HRESULT SetValues(const ZAVTime& value) override { return SetValues(ZAVOmxAny(std::to_string(value.Seconds()))); }

private:
    std::shared_ptr<AttributeTest> m_test;
};

class ConditionBuilder final : public ZAVIPLMCompFilterCondition {
public:
    explicit ConditionBuilder(std::shared_ptr<Condition> condition) : m_condition(std::move(condition)) {}

    HRESULT SetConditionType(ConditionType type) override
    {
        return Edit("SetConditionType", [&] { m_condition->type = type; });
    }

    HRESULT AddFilterCondition(ZAVIPLMCompFilterCondition*& subCondition) override
    {
        // The lambda has to spell out its reference type: by default it would return a copy, which
        // PartOf cannot bind to.
        return Extend<ConditionBuilder>(subCondition, "AddFilterCondition", m_condition,
                                        [&]() -> Condition& { return AddSubCondition(*m_condition); });
    }

    HRESULT AddFilterRelation(const ZAVPLMType* from, const ZAVPLMType* to, EndCode link) override
    {
        // Without a builder the hop keeps no category or role, and so takes any relation or path
        // of its link.
        return Edit("AddFilterRelation", [&] { AddHop(*m_condition, from, to, link); });
    }

    HRESULT AddFilterRelation(const ZAVPLMType* from, const ZAVPLMType* to, EndCode link,
                              ZAVIPLMCompFilterRelation*& hop) override
    {
        return Extend<HopBuilder>(hop, "AddFilterRelation", m_condition,
                                  [&]() -> Hop& { return AddHop(*m_condition, from, to, link); });
    }

    HRESULT AddFilterAttribute(const ZAVPLMType* type, std::string_view attribute, std::string_view comparison,
                               ZAVIPLMCompFilterAttribute*& test) override
    {
        using enum AttributeTest::Operator;
        // The texts have to match exactly, case included: "like" is known, but "LIKE" or "eq"
        // gives E_INVALIDARG, with no test added and the output untouched.
        constexpr std::array<std::pair<std::string_view, AttributeTest::Operator>, 5> kOperators = {
            {{"EQ", Equal}, {"NE", NotEqual}, {"GT", Greater}, {"LT", Less}, {"like", Like}}};
        for (const auto& [text, meaning] : kOperators) {
            if (text == comparison) {
                return AddTest(type, attribute, meaning, test);
            }
        }
        return E_INVALIDARG;
    }

    HRESULT AddFilterAttribute(const ZAVPLMType* type, std::string_view attribute, OperatorCode comparison,
                               ZAVIPLMCompFilterAttribute*& test) override
    {
        // The list comparison is the only one accepted as a code; the others come as texts.
        return comparison == OperatorCode::InList ? AddTest(type, attribute, AttributeTest::Operator::InList, test)
                                                  : E_INVALIDARG;
    }

private:
    HRESULT AddTest(const ZAVPLMType* type, std::string_view attribute, AttributeTest::Operator comparison,
                    ZAVIPLMCompFilterAttribute*& test)
    {
        return Extend<TestBuilder>(test, "AddFilterAttribute", m_condition, [&]() -> AttributeTest& {
            // Tests are kept apart from the steps and judged after all of them, so it does not
            // matter whether a test is added before or after a hop. The name is copied because the
            // view need not outlive the call.
            return m_condition->tests.emplace_back(AttributeTest{InfoOf(type), std::string(attribute), comparison});
        });
    }

    std::shared_ptr<Condition> m_condition;
};

// Works on the root condition. Created conditions become steps of the root, next to the hops added
// here.
class CriteriaBuilder final : public ZAVIPLMCompFilterCriteria {
public:
    explicit CriteriaBuilder(std::shared_ptr<Condition> root) : m_root(std::move(root)) {}

    HRESULT CreateFilterCondition(ZAVIPLMCompFilterCondition*& condition) override
    {
        return Extend<ConditionBuilder>(condition, "CreateFilterCondition", m_root,
                                        [&]() -> Condition& { return AddSubCondition(*m_root); });
    }

    HRESULT AddFilterRelation(const ZAVPLMType* from, const ZAVPLMType* to, EndCode link) override
    {
        return Edit("AddFilterRelation", [&] { AddHop(*m_root, from, to, link); });
    }

private:
    std::shared_ptr<Condition> m_root;
};

class PlanBuilder final : public ZAVIPLMCompQueryFilter {
public:
    explicit PlanBuilder(std::shared_ptr<Plan> plan) : m_plan(std::move(plan)) {}

    const Plan& Built() const { return *m_plan; }

    HRESULT SetQueryMode(QueryMode mode) override
    {
        return Edit("SetQueryMode", [&] { m_plan->mode = mode; });
    }

    HRESULT SetLevel(int level) override
    {
        // The number of rounds in Navigate mode; other modes ignore it. Level 2 applies the
        // criteria twice, and 0 or less leaves just the treated objects.
        return Edit("SetLevel", [&] { m_plan->level = level; });
    }

    HRESULT CaseSensitive(unsigned char sensitive) override
    {
        return Edit("CaseSensitive", [&] { m_plan->caseSensitive = sensitive != 0; });
    }

    HRESULT AddObjectToTreat(const ZAVPLMID& object) override
    {
        // Only the physical identifier is kept. It is looked up when the plan is evaluated, and
        // one that the store does not hold is passed over then.
        return Edit("AddObjectToTreat", [&] { m_plan->treated.push_back(object.Target().physicalId); });
    }

    HRESULT AddCriteria(ZAVIPLMCompFilterCriteria*& criteria) override
    {
        return Extend<CriteriaBuilder>(criteria, "AddCriteria", m_plan, [&]() -> Condition& {
            // A second call returns to the same root. Making a new one would destroy the condition
            // that earlier builders point to. Even criteria left empty replace the default product
            // structure, and then lead nowhere.
            return m_plan->criteria ? *m_plan->criteria : m_plan->criteria.emplace();
        });
    }

    HRESULT AddSelectCondition(const ZAVPLMType* type) override
    {
        return Edit("AddSelectCondition", [&] { m_plan->selection.Add(InfoOf(type), nullptr, std::nullopt); });
    }

    HRESULT AddSelectCondition(const ZAVPLMType* type, std::string_view attribute) override
    {
        return Edit("AddSelectCondition", [&] { m_plan->selection.Add(InfoOf(type), nullptr, attribute); });
    }

    HRESULT AddExtensionSelectCondition(const ZAVPLMType* extension, std::string_view attribute,
                                        const ZAVListVal<ZAVPLMTypeId>& carriers) override
    {
        return Edit("AddExtensionSelectCondition", [&] {
            // Each carrier gets an entry of its own, so an empty list selects nothing. Without an
            // extension the carrier is dropped too, which leaves the same entry as
            // AddSelectCondition with a null type.
            for (const ZAVPLMTypeId& carrier : carriers) {
                m_plan->selection.Add(extension != nullptr ? carrier.Info() : nullptr, InfoOf(extension), attribute);
            }
        });
    }

    HRESULT AddFilterSelectCriteria(const ZAVPLMType* /*type*/, int /*criterion*/, int /*value*/) override
    {
        return Checkpoint("AddFilterSelectCriteria").value_or(S_OK);
    }

    HRESULT QLTOnly(unsigned char /*only*/) override { return Checkpoint("QLTOnly").value_or(S_OK); }

    HRESULT GetXMLExpression(ZAVUnicodeString*& text) const override
    {
        return HandOut<ZAVUnicodeString>(text, "GetXMLExpression", ToXml(*m_plan));
    }

private:
    std::shared_ptr<Plan> m_plan;
};

} // namespace

ZAVIPLMCompQueryFilter* NewQueryFilter(std::shared_ptr<Plan> plan)
{
    return new PlanBuilder(std::move(plan));
}

const Plan* PlanOf(const ZAVIPLMCompQueryFilter* filter)
{
    // The cast also gives null for a null filter. The plan returned is borrowed and lasts only
    // while the filter or another owner holds it.
    const auto* builder = dynamic_cast<const PlanBuilder*>(filter);
    return builder != nullptr ? &builder->Built() : nullptr;
}

} // namespace platform
