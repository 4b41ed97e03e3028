/*
 * Feeds each input to the XML filter parser and checks what an accepted filter promises.
 * XmlFilters decodes the compiled form that the parser made and compares it with the selections
 * that SelectionsOf finds by parsing the same text with pugixml. It then has FilterXml write the
 * decoded filter as XML, which must read back to an equal compiled form. The writing helpers
 * therefore have to express whatever the compiled form keeps, and they depend on the word tables
 * following the order of the enumerations.
 */
#include "fuzz/Checks.h"
#include "fuzz/Fuzz.h"

#include "core/FilterConfig.h"
#include "system/Out.h"
#include "system/Time.h"

#include <pugixml.hpp>

#include <array>
#include <memory>
#include <set>

namespace fuzz {
namespace {

using platform::Criterion;
using Kind = Criterion::Kind;

// The words of the XML of a filter, each table in the order of its enumeration.
constexpr std::array kViews = {"Source", "Current", "Projected"};
constexpr std::array kModes = {"Strict", "Inclusive"};
constexpr std::array kDomains = {"Unset", "KPR", "ConfigChange", "EngineeringActivation", "Evolution", "Variant"};
// Indexed by Kind. Options never get here, because CriterionXml returns for them first.
constexpr std::array kRanges = {"", "", "ProductState", "Unit", "ManufacturingPlan", "Milestone", "Date"};

// Begins with a space, so that calls can be chained straight after an element name. The value is
// not escaped: callers pass identifiers, numbers, dates and words of the tables.
std::string Attribute(const char* name, std::string_view value)
{
    return std::string(" ") + name + "=\"" + std::string(value) + "\"";
}

std::string Id(const PLMCfgInGuid& key, const char* name = "id")
{
    return Attribute(name, key.toString().View());
}

std::string BoundXml(const char* element, const Criterion& range, const Criterion::Bound& bound)
{
    // An end without an index is left out of the range, and the front calls below are never
    // reached for it.
    if (bound.index.IsEmpty()) {
        return {};
    }
    std::string xml = std::string("<") + element + (range.HasNamedBounds() ? Id(bound.key) : "");
    if (range.isTree) {
        // Joins the levels with points: levels 1 and 1 give 1.1, a single level 2 gives 2.
        std::string index;
        for (const std::int64_t level : bound.index.Levels()) {
            index += (index.empty() ? "" : ".") + std::to_string(level);
        }
        xml += Attribute("index", index);
    } else if (range.kind == Kind::Date) {
        xml += Attribute("date", ZAVTime(bound.index.Levels().front()).ConvertToString("%Y-%m-%dT%H:%M:%SZ").View());
    } else {
        xml += Attribute("number", std::to_string(bound.index.Levels().front()));
    }
    return xml + "/>";
}

std::string CriterionXml(const Criterion& criterion)
{
    if (criterion.IsOption()) {
        // An option of any kind but SingleOption is written as Multiple, so a further option kind
        // would need its own word here.
        return "<Option" + Id(criterion.subject.key) + "><Feature" + Id(criterion.group.key) +
               Attribute("selection", criterion.kind == Kind::SingleOption ? "Single" : "Multiple") + "/></Option>";
    }
    // A kind beyond the table makes at throw instead of reading past its end.
    const char* name = kRanges.at(static_cast<std::size_t>(criterion.kind));
    std::string xml = std::string("<") + name + ">";
    if (criterion.HasModel()) {
        xml += "<Model" + Id(criterion.model.key) + "/>";
    }
    if (criterion.HasGroup()) {
        xml += "<Track" + Id(criterion.group.key) + "/>";
    }
    return xml + BoundXml("From", criterion, criterion.from) + BoundXml("To", criterion, criterion.to) + "</" + name +
           ">";
}

/// An And or an Or of the parts, or the one part, or the constant of none.
std::string Junction(const char* op, const char* none, const std::vector<std::string>& parts)
{
    if (parts.size() == 1) {
        return parts.front();
    }
    // A conjunction of nothing is true and a disjunction of nothing is false, which is why And is
    // paired with True and Or with False.
    if (parts.empty()) {
        return std::string("<") + none + "/>";
    }
    std::string xml = std::string("<") + op + ">";
    for (const std::string& part : parts) {
        xml += part;
    }
    return xml + "</" + op + ">";
}

/// The XML of a filter that was read, which the parser takes back to the same filter.
std::string FilterXml(const PLMCfgFltFilter& filter)
{
    std::string xml = "<Filter" + Attribute("view", kViews.at(static_cast<std::size_t>(filter.getView()))) +
                      Attribute("mode", kModes.at(static_cast<std::size_t>(filter.getSelectionMode()))) + ">";
    for (const auto& domain : filter.getDomains()) {
        // Each pair of domain and model becomes one Selection.
        for (const auto& model : domain.value.getModelCriteria()) {
            std::vector<std::string> terms;
            // A model's value is a disjunction of terms, and each term a conjunction of literals.
            // For the terms (A, not B) and (C), the result is an Or that holds an And of A and Not
            // B, followed by C without a wrapper.
            for (std::size_t term = 0; term < model.value->Size(); ++term) {
                std::vector<std::string> literals;
                for (const PLMCfgEeDnf::Literal& literal : (*model.value)[term]) {
                    const std::string criterion = CriterionXml(literal.criterion);
                    literals.push_back(literal.isNegated ? "<Not>" + criterion + "</Not>" : criterion);
                }
                terms.push_back(Junction("And", "True", literals));
            }
            xml += "<Selection" + Attribute("domain", kDomains.at(static_cast<std::size_t>(domain.key))) +
                   (model.key.IsValuated() ? Id(model.key, "model") : "") + ">" + Junction("Or", "False", terms) +
                   "</Selection>";
        }
    }
    return xml + "</Filter>";
}

/// The domain and the model of each selection of the XML, as the parser reads it; nothing where the XML holds no such
/// list.
std::optional<std::vector<std::pair<std::string, std::string>>> SelectionsOf(std::string_view xml)
{
    pugi::xml_document document;
    // With parse_fragment, pugixml does not refuse a buffer for lacking a root element. Under
    // parse_default, comments, processing instructions and the declaration are dropped, so none of
    // them becomes the first child or counts as a selection.
    if (!document.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_fragment,
                              pugi::encoding_utf8)) {
        return std::nullopt;
    }
    std::vector<std::pair<std::string, std::string>> selections;
    for (const pugi::xml_node selection : document.first_child()) {
        // Spellings that parse to the same identifier count as one model; text that is no
        // identifier is compared as it stands.
        const auto model = platform::PhysicalId::FromString(selection.attribute("model").value());
        // A selection without a domain counts as ConfigChange, so it collides with one that names
        // ConfigChange for the same model.
        selections.emplace_back(selection.attribute("domain").as_string("ConfigChange"),
                                model ? model->ToString() : selection.attribute("model").value());
    }
    return selections;
}

} // namespace

// Gives false for an input that the parser refuses and true once an accepted one has gone through
// the checks.
bool XmlFilters(Bytes input)
{
    const std::string xml(Text(input));
    ZAVOmxSR<ZAVIPLMFilterConfig> config;
    const HRESULT status = ZAVCfgXMLFilterParser::Read(ZAVUnicodeString(xml), platform::Out(config));
    Expect(status == S_OK || status == E_INVALIDARG || status == E_FAIL, "the XML of a filter is read or refused");
    Expect((status == S_OK) == (config.get() != nullptr), "a filter that reads is given, and a refused one is not");
    if (status != S_OK) {
        return false;
    }

    // What the parser compiled, the compiled form's reader takes.
    std::unique_ptr<PLMCfgInObject> object;
    Expect(PLMCfgCompiledBinaryParser::Read(PLMCfgBioBuffer(config->GetCompiledForm().Bytes()),
                                            platform::Out(object)) == S_OK,
           "the compiled form of an XML filter reads");
    // Points into object, which owns the filter and so has to live as long as it is used.
    auto* filter = platform::Cast<PLMCfgFltFilter>(object.get());
    Expect(filter != nullptr, "the compiled form of an XML filter reads as a filter");
    // The comparison is with the entire input, not with the selections of that one domain.
    for (const auto& domain : filter->getDomains()) {
        Expect(config->GetXMLExpression(domain.key).View() == xml, "each domain of the filter gives the XML");
    }

    // A filter holds one selection of each domain and model, and keeps each of those of its XML.
    const auto selections = SelectionsOf(xml);
    Expect(selections.has_value(), "the XML of a filter that reads is XML");
    // The set drops repeated pairs: three selections, two of them alike in domain and model, give
    // 2 against 3.
    Expect(std::set(selections->begin(), selections->end()).size() == selections->size(),
           "a filter of two selections of one domain and model is refused");
    std::size_t kept = 0;
    for (const auto& domain : filter->getDomains()) {
        kept += static_cast<std::size_t>(domain.value.getModelCriteria().GetLength());
    }
    Expect(kept == selections->size(), "a filter keeps each selection of its XML");

    // What was read writes back to XML that reads to the same filter.
    const std::string written = FilterXml(*filter);
    ZAVOmxSR<ZAVIPLMFilterConfig> again;
    Expect(ZAVCfgXMLFilterParser::Read(ZAVUnicodeString(written), platform::Out(again)) == S_OK,
           "the XML that a filter writes back reads");
    // Compares compiled forms, as the two texts may differ: the written one spells out view, mode
    // and domain even where the input left them to their defaults.
    Expect(again->GetCompiledForm() == config->GetCompiledForm(),
           "the XML that a filter writes back reads to the same filter");

    CheckFilter(*filter, {});
    return true;
}

} // namespace fuzz
