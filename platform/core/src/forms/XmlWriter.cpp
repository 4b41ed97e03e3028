// The writer of the XML of an expression, with descriptions of its objects from the modeler's context where they are
// asked for, and the changes and inherited effectivities that it names. A formula too large once each shared node is
// written out as often as it is reached is refused.
#include "core/XmlWriter.h"

#include "core/src/forms/Xml.h"
#include "system/Time.h"
#include "system/src/Checkpoint.h"

#include <pugixml.hpp>

#include <algorithm>

using platform::Cast;
using platform::Criterion;
using platform::Formula;

PLMCFG_DEFINE_TYPE(PLMCfgXMLV2IModelerContext, PLMCfgInObject)

namespace {

using Context = PLMCfgXMLV2IModelerContext;
using Kind = Criterion::Kind;

constexpr std::array kStatuses = {"Unpublished", "Officialized", "Rejected"};
constexpr std::array kHandlers = {"Workspace", "Change"};

struct Description {
    const char* attribute;
    HRESULT (Context::*get)(const PLMCfgInObject&, PLMCfgInString&) const;
};

constexpr std::array kOfVariant = {Description{"displayName", &Context::GetDisplayName}};
constexpr std::array kOfModel = {Description{"marketingName", &Context::GetModelMarketingName},
                                 Description{"currentState", &Context::GetModelCurrentState}};
constexpr std::array kOfState = {Description{"revision", &Context::GetProductStateRevision},
                                 Description{"marketingName", &Context::GetProductStateMarketingName},
                                 Description{"currentState", &Context::GetProductStateCurrentState}};
constexpr std::array kOfPlan = {Description{"revision", &Context::GetManufacturingPlanRevision},
                                Description{"displayName", &Context::GetManufacturingPlanDisplayName},
                                Description{"currentState", &Context::GetManufacturingPlanCurrentState}};

template <class Names, class Enum>
const char* NameOf(const Names& names, Enum value)
{
    return names.at(static_cast<std::size_t>(value));
}

/// XML cannot share a node, so it writes one as often as there are ways to it.
bool FitsInXml(const Formula& formula)
{
    constexpr std::size_t kMaxRepeats = 50'000;
    const std::size_t limit = formula.Weight() + kMaxRepeats;
    std::vector<std::size_t> sizes(formula.Size(), 1);
    for (Formula::Id node = 0; node < formula.Size(); ++node) {
        for (const Formula::Id operand : formula.OperandsOf(node)) {
            sizes[node] += sizes[operand];
        }
        if (sizes[node] > limit) {
            return false;
        }
    }
    return formula.DepthOf(formula.Root()) <= Formula::kMaxDepth;
}

bool KnowsItsObjects(const Criterion& criterion)
{
    return criterion.IsRange() ? !criterion.HasModel() || criterion.model.object != nullptr
                               : criterion.subject.object != nullptr;
}

class ExpressionWriter {
public:
    /// Without a context no descriptions are written.
    ExpressionWriter(const Formula& formula, const Context* context, PLMCfgXMLV2ExpressionData& data)
        : m_formula(formula), m_context(context), m_data(data)
    {}

    /// Walks the formula with a stack of its own, so that its depth costs the thread nothing.
    void Write(pugi::xml_node parent, Formula::Id root)
    {
        struct Pending {
            pugi::xml_node parent;
            Formula::Id node;
        };
        std::vector<Pending> pending = {{parent, root}};
        while (!pending.empty()) {
            auto [at, node] = pending.back();
            pending.pop_back();
            if (m_formula.OpOf(node) == Formula::Op::Leaf) {
                WriteLeaf(at, m_formula.CriterionOf(node));
                continue;
            }
            const pugi::xml_node element = at.append_child(NameOf(platform::xml::kOperators, m_formula.OpOf(node)));
            const Formula::Ids operands = m_formula.OperandsOf(node);
            for (std::size_t left = operands.size(); left-- > 0;) {
                pending.push_back({element, operands[left]});
            }
        }
    }

private:
    void WriteLeaf(pugi::xml_node parent, const Criterion& leaf)
    {
        pugi::xml_node element = parent.append_child(NameOf(platform::xml::kCriteria, leaf.kind));
        if (leaf.IsRange()) {
            WriteRange(element, leaf);
        } else if (leaf.IsOption()) {
            WriteVariant(element, *leaf.subject.object);
            pugi::xml_node feature = element.append_child("Feature");
            WriteVariant(feature, *leaf.group.object);
            feature.append_attribute("selection") = NameOf(platform::xml::kSelections, leaf.kind);
        } else if (const auto* change = Cast<PLMCfgEePredefEff>(leaf.subject.object)) {
            WriteName(element, *change);
            element.append_attribute("status") = NameOf(kStatuses, change->getPublicationStatus());
            element.append_attribute("handler") = NameOf(kHandlers, change->getHandlerType());
            m_data.changeReferences.Put(change);
        } else {
            WriteName(element, *leaf.subject.object);
            m_data.inheritedEffectivities.Put(leaf.subject.object);
        }
    }

    void WriteVariant(pugi::xml_node element, const PLMCfgEeDicoObject& object) const
    {
        WriteName(element, object);
        Describe(element, object, kOfVariant);
        PLMCfgInIntHolder order = 0;
        if (m_context != nullptr && SUCCEEDED(m_context->GetOptionSequenceOrder(object, order))) {
            element.append_attribute("sequenceOrder") = static_cast<int>(order);
        }
    }

    void WriteRange(pugi::xml_node element, const Criterion& range) const
    {
        if (range.HasModel()) {
            const pugi::xml_node model = element.append_child("Model");
            WriteName(model, *range.model.object);
            Describe(model, *range.model.object, kOfModel);
        }
        if (const auto* track = Cast<PLMCfgEeMilestonesVar>(range.group.object)) {
            const pugi::xml_node group = element.append_child("Track");
            WriteName(group, *track);
            SetUnlessEmpty(group, "discipline", track->getDiscipline());
        }
        if (range.from == range.to) {
            WriteBound(element, "Value", range.kind, range.from);
        } else {
            WriteBound(element, "From", range.kind, range.from);
            WriteBound(element, "To", range.kind, range.to);
        }
    }

    void WriteBound(pugi::xml_node parent, const char* name, Kind kind, const Criterion::Bound& bound) const
    {
        if (bound.index.IsEmpty()) {
            return;
        }
        pugi::xml_node element = parent.append_child(name);
        const std::int64_t number = bound.index.Levels().front();
        if (const auto* value = Cast<PLMCfgEeOrderedValue>(bound.object)) {
            WriteName(element, *value);
            SetUnlessEmpty(element, "revision", value->getRevision());
            if (kind != Kind::Milestone) {
                Describe(element, *value, kind == Kind::ProductState ? kOfState : kOfPlan);
            }
        } else if (kind == Kind::Date) {
            element.append_attribute("date") =
                ZAVTime(number).ConvertToString(platform::xml::kDateFormat).ConvertToChar();
        } else {
            element.append_attribute("number") = number;
        }
    }

    void Describe(pugi::xml_node element, const PLMCfgInObject& object, std::span<const Description> descriptions) const
    {
        if (m_context == nullptr) {
            return;
        }
        for (const auto& [attribute, get] : descriptions) {
            PLMCfgInString text;
            if (SUCCEEDED((m_context->*get)(object, text))) {
                SetUnlessEmpty(element, attribute, text);
            }
        }
    }

    static void WriteName(pugi::xml_node element, const PLMCfgEeDicoObject& object)
    {
        element.append_attribute("name") = platform::xml::Legible(object.getName()).c_str();
    }

    static void SetUnlessEmpty(pugi::xml_node element, const char* name, const PLMCfgInString& text)
    {
        if (!text.IsEmpty()) {
            element.remove_attribute(name);
            element.append_attribute(name) = platform::xml::Legible(text).c_str();
        }
    }

    const Formula& m_formula;
    const Context* m_context;
    PLMCfgXMLV2ExpressionData& m_data;
};

struct TextSink final : pugi::xml_writer {
    void write(const void* bytes, std::size_t size) override { text.append(static_cast<const char*>(bytes), size); }

    std::string text;
};

} // namespace

HRESULT ZAVCfgXMLExprParser::Write(const PLMCfgEeExpression& expression, const PLMCfgXMLV2IModelerContext& context,
                                   ZAVUnicodeString& xml, PLMCfgXMLV2ExpressionData& data, bool withDescription)
{
    if (const auto fault = platform::Checkpoint("ZAVCfgXMLExprParser::Write")) {
        return *fault;
    }
    const Formula& formula = expression.getGlobalCriteria();
    if (!std::all_of(formula.Criteria().begin(), formula.Criteria().end(), KnowsItsObjects)) {
        return E_INVALIDARG;
    }
    if (!FitsInXml(formula)) {
        return E_FAIL;
    }
    pugi::xml_document document;
    ExpressionWriter(formula, withDescription ? &context : nullptr, data)
        .Write(document.append_child("Expression"), formula.Root());
    TextSink sink;
    document.save(sink, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    xml = std::move(sink.text);
    return S_OK;
}
