// The reader of the XML of filters: it refuses at once what does not belong in a filter, reads each selection's
// expression to its normal form, and gives a volatile filter that holds the compiled form and the XML.
#include "core/FilterConfig.h"

#include "core/src/deciding/Circuit.h"
#include "core/src/expressions/Series.h"
#include "core/src/expressions/Transformations.h"
#include "core/src/forms/FilterForms.h"
#include "core/src/forms/Xml.h"
#include "system/Time.h"
#include "system/src/Checkpoint.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <ctime>

using platform::Criterion;
using platform::Formula;

namespace {

using Kind = Criterion::Kind;
using Op = Formula::Op;

constexpr std::array kViews = {"Source", "Current", "Projected"};
constexpr std::array kModes = {"Strict", "Inclusive"};
constexpr std::array kDomains = {"Unset", "KPR", "ConfigChange", "EngineeringActivation", "Evolution", "Variant"};

/// Thrown at the first thing that does not belong in a filter; it never leaves this file.
struct Malformed {};

void Require(bool condition)
{
    if (!condition) {
        throw Malformed();
    }
}

bool Is(pugi::xml_node node, std::string_view name)
{
    return node.name() == name;
}

std::size_t CountChildren(pugi::xml_node node)
{
    return std::distance(node.begin(), node.end());
}

/// The child of that name, or none. It must have no content of its own.
pugi::xml_node EmptyChild(pugi::xml_node element, const char* name)
{
    const pugi::xml_node child = element.child(name);
    Require(child.first_child().empty());
    return child;
}

bool HasAnAttributeTwice(pugi::xml_node node)
{
    platform::HashSet<std::string_view> names;
    return std::any_of(node.attributes_begin(), node.attributes_end(),
                       [&](pugi::xml_attribute attribute) { return !names.Insert(attribute.name()); });
}

template <class Enum, class Names>
Enum ReadEnum(const Names& names, std::string_view word)
{
    const auto found = std::find(names.begin(), names.end(), word);
    Require(found != names.end());
    return static_cast<Enum>(found - names.begin());
}

PLMCfgInGuid ReadKey(pugi::xml_node element, const char* attribute = "id")
{
    const auto id = platform::PhysicalId::FromString(element.attribute(attribute).value());
    Require(id.has_value());
    return id->bytes;
}

std::int64_t ReadNumber(std::string_view text)
{
    std::int64_t number = 0;
    const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    Require(error == std::errc() && rest == text.data() + text.size());
    return number;
}

std::int64_t ReadDate(const char* text)
{
    std::tm fields{};
    Require(strptime(text, platform::xml::kDateFormat, &fields) != nullptr);
    const ZAVTime moment(timegm(&fields));
    Require(moment.ConvertToString(platform::xml::kDateFormat) == std::string_view(text));
    return moment.Seconds();
}

Criterion::Bound ReadBound(pugi::xml_node element, const Criterion& range)
{
    Criterion::Bound bound;
    if (element.empty()) {
        return bound;
    }
    if (range.HasNamedBounds()) {
        bound.key = ReadKey(element);
    }
    if (range.isTree) {
        bound.index = platform::ParseTreeIndex(element.attribute("index").value());
        Require(!bound.index.IsEmpty());
    } else {
        bound.index =
            PLMCfgInTreeEvalIndex({range.kind == Kind::Date ? ReadDate(element.attribute("date").value())
                                                            : ReadNumber(element.attribute("number").value())});
    }
    return bound;
}

void ReadRange(pugi::xml_node element, Criterion& range)
{
    std::size_t childrenRead = 0;
    const auto child = [&](const char* name) {
        const pugi::xml_node found = EmptyChild(element, name);
        childrenRead += found.empty() ? 0 : 1;
        return found;
    };
    if (range.HasModel()) {
        range.model.key = ReadKey(child("Model"));
    }
    if (range.HasGroup()) {
        range.group.key = ReadKey(child("Track"));
    }
    const pugi::xml_node value = child("Value");
    const pugi::xml_node from = value.empty() ? child("From") : value;
    const pugi::xml_node to = value.empty() ? child("To") : value;
    Require(childrenRead == CountChildren(element) && !(from.empty() && to.empty()));

    const bool hasIndex = !(from.empty() ? to : from).attribute("index").empty();
    range.isTree = range.kind == Kind::Milestone || (range.HasNamedBounds() && hasIndex);
    range.from = ReadBound(from, range);
    range.to = ReadBound(to, range);
}

Criterion ReadCriterion(pugi::xml_node element)
{
    Criterion criterion{.kind = ReadEnum<Kind>(platform::xml::kCriteria, element.name())};
    if (criterion.IsRange()) {
        ReadRange(element, criterion);
        return criterion;
    }
    Require(criterion.IsOption() && CountChildren(element) == 1);
    const pugi::xml_node feature = EmptyChild(element, "Feature");
    criterion.kind = ReadEnum<Kind>(platform::xml::kSelections, feature.attribute("selection").as_string("Single"));
    criterion.group.key = ReadKey(feature);
    criterion.subject.key = ReadKey(element);
    return criterion;
}

bool IsOperator(pugi::xml_node element)
{
    const auto& operators = platform::xml::kOperators;
    return std::find(operators.begin(), operators.end(), std::string_view(element.name())) != operators.end();
}

/// Reads the expression that the element is, walking it with a stack of its own, so that its depth costs the thread
/// nothing.
Formula::Id ReadExpression(pugi::xml_node top, Formula& formula)
{
    /// An operator whose operands are being read; those read so far lie in `operands` from `first` on.
    struct Open {
        Op op;
        std::size_t first;
    };
    std::vector<Open> open;
    std::vector<Formula::Id> operands;
    for (pugi::xml_node element = top;;) {
        if (IsOperator(element)) {
            Require(open.size() < Formula::kMaxDepth);
            open.push_back({ReadEnum<Op>(platform::xml::kOperators, element.name()), operands.size()});
            if (const pugi::xml_node child = element.first_child()) {
                element = child;
                continue;
            }
        } else {
            operands.push_back(formula.AddLeaf(ReadCriterion(element)));
        }
        // The element is read; so is each operator whose last operand it ends.
        for (;;) {
            if (IsOperator(element)) {
                const auto [op, first] = open.back();
                open.pop_back();
                const std::size_t count = operands.size() - first;
                Require(op == Op::And || op == Op::Or ? count > 0 : count == (op == Op::Not ? 1U : 0U));
                const Formula::Id node = formula.Add(op, Formula::Ids(operands).subspan(first));
                operands.resize(first);
                operands.push_back(node);
            }
            if (element == top) {
                return operands.back();
            }
            if (const pugi::xml_node sibling = element.next_sibling()) {
                element = sibling;
                break;
            }
            element = element.parent();
        }
    }
}

void ReadSelection(pugi::xml_node element, PLMCfgFltFilter& filter)
{
    Require(Is(element, "Selection") && CountChildren(element) == 1);
    const auto domain =
        ReadEnum<PLMCfgDiversityDomain>(kDomains, element.attribute("domain").as_string("ConfigChange"));
    const PLMCfgInGuid model = element.attribute("model").empty() ? PLMCfgInGuid() : ReadKey(element, "model");
    const PLMCfgFltDomainFilter* known = filter.getFilterForDomain(domain);
    Require(domain != CfgDomain_Unset && (known == nullptr || !known->getModelCriteria().ContainsKey(model)));

    Formula formula;
    formula.SetRoot(ReadExpression(element.first_child(), formula));
    filter.setDnf(domain, model, platform::ToDnf(std::move(formula)));
}

std::unique_ptr<PLMCfgFltFilter> ReadFilter(std::string_view xml)
{
    // As a fragment, text beside the root element is kept, and so can be refused.
    pugi::xml_document document;
    Require(
        document.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_fragment, pugi::encoding_utf8));
    // The parser lets these two faults pass.
    Require(platform::xml::Legible(xml) == xml && document.find_node(HasAnAttributeTwice).empty());
    const pugi::xml_node root = document.first_child();
    Require(Is(root, "Filter") && CountChildren(document) == 1);

    auto filter = std::make_unique<PLMCfgFltFilter>(
        ReadEnum<PLMCfgExpressionView>(kViews, root.attribute("view").as_string("Current")),
        ReadEnum<PLMCfgFltFilter::SelectionMode>(kModes, root.attribute("mode").as_string("Strict")));
    for (const pugi::xml_node selection : root) {
        ReadSelection(selection, *filter);
    }
    return filter;
}

} // namespace

HRESULT ZAVCfgXMLFilterParser::Read(const ZAVUnicodeString& xml, ZAVIPLMFilterConfig*& filter)
{
    if (const auto fault = platform::Checkpoint("ZAVCfgXMLFilterParser::Read")) {
        return *fault;
    }
    if (filter != nullptr) {
        return E_INVALIDARG;
    }
    constexpr platform::Refusals kRefusals = {
        .terms = "ERROR: ZAVCfgXMLFilterParser::Read is refused: a selection would have more than 10,000 terms.",
        .criteria =
            "ERROR: ZAVCfgXMLFilterParser::Read is refused: a selection would have more than a million criteria all told.",
        .termsFound =
            "ERROR: ZAVCfgXMLFilterParser::Read is refused: it found more than 10,000 terms before they could be reduced to a normal form.",
        .criteriaFound =
            "ERROR: ZAVCfgXMLFilterParser::Read is refused: it found terms of more than a million criteria all told before they could be reduced to a normal form.",
        .callWork =
            "ERROR: ZAVCfgXMLFilterParser::Read is left undecided: its questions together met the solver's limit for one call.",
        .enumeration =
            "ERROR: ZAVCfgXMLFilterParser::Read is refused: the solver's work in finding the terms one by one passed its bound for one call.",
        .question =
            "ERROR: ZAVCfgXMLFilterParser::Read is left undecided: one of its questions met the solver's limit for one question.",
    };
    return platform::Decided(kRefusals, [&] {
        try {
            const std::unique_ptr<PLMCfgFltFilter> read = ReadFilter(xml);
            ZAVOmxSR<ZAVCfgVolatileConfigFilter> result(new ZAVCfgVolatileConfigFilter);
            result->m_form = ZAVBinary(platform::EncodeFilter(*read));
            for (const auto& domain : read->getDomains()) {
                result->m_xml[domain.key] = xml;
            }
            filter = result.Detach();
            return S_OK;
        } catch (const Malformed&) {
            return E_INVALIDARG;
        }
    });
}
