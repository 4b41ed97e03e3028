/*
 * Implements the parts of a query plan that need code: what a selection covers and shows, the
 * gathering of tests from nested conditions, and the plan's XML text. ToXml writes the plain
 * settings first and then hands the criteria to the Write overloads, which call each other down
 * the tree of conditions.
 */
#include "query/src/Plan.h"

#include "core/src/forms/Xml.h"

#include <algorithm>
#include <pugixml.hpp>
#include <sstream>

namespace platform {
namespace {

const char* NameOf(const TypeInfo* type)
{
    // A type that is not set becomes an empty name, so a hop or test without one can still be
    // written.
    return type != nullptr ? type->name.c_str() : "";
}

void Write(const Hop& hop, pugi::xml_node parent)
{
    pugi::xml_node node = parent.append_child("Hop");
    node.append_attribute("from") = NameOf(hop.from);
    node.append_attribute("to") = NameOf(hop.to);
    node.append_attribute("link") = static_cast<int>(hop.link);
    if (hop.category) {
        node.append_attribute("category") = hop.category->c_str();
    }
    if (hop.role) {
        node.append_attribute("role") = hop.role->c_str();
    }
}

void Write(const Condition& condition, pugi::xml_node parent)
{
    pugi::xml_node node = parent.append_child(condition.type == ConditionType::AllOf ? "AllOf" : "AnyOf");
    for (const Step& step : condition.steps) {
        // Picks the overload by what the step holds; a nested condition comes back to this
        // function. Steps are written before tests, whatever order they were added in.
        std::visit([&](const auto& part) { Write(part, node); }, step);
    }
    for (const AttributeTest& test : condition.tests) {
        pugi::xml_node testNode = node.append_child("Test");
        testNode.append_attribute("type") = NameOf(test.type);
        testNode.append_attribute("attribute") = test.attribute.c_str();
        // Enumerators are written as their numbers, Equal as 0 and Like as 4, so reordering them
        // changes the text.
        testNode.append_attribute("operator") = static_cast<int>(test.comparison);
        for (const ZAVUnicodeString& value : test.values) {
            testNode.append_child("Value").text() = xml::Legible(value).c_str();
        }
    }
}

} // namespace

Selection Selection::Everything()
{
    Selection selection;
    // Sets a flag and adds no items, so Items() stays empty and ToXml writes no Select element for
    // such a selection.
    selection.m_everything = true;
    return selection;
}

void Selection::Add(const TypeInfo* type, const TypeInfo* extension, std::optional<std::string_view> attribute)
{
    const auto isSame = [&](const Item& item) {
        // Two absent attributes count as equal, but an absent one differs from any name. Selecting
        // all attributes and then one by name therefore keeps two items.
        return item.type == type && item.extension == extension && item.attribute == attribute;
    };
    if (std::none_of(m_items.begin(), m_items.end(), isSame)) {
        m_items.push_back({type, extension, std::optional<std::string>(attribute)});
    }
}

bool Selection::Covers(const TypeInfo& type) const
{
    // Looks at the type alone: an item for a single attribute, or for an extension, is enough to
    // bring in the object.
    const auto covers = [&](const Item& item) { return type.IsKindOf(item.type); };
    return m_everything || std::any_of(m_items.begin(), m_items.end(), covers);
}

bool Selection::Shows(const TypeInfo& type, const TypeInfo* extension, std::string_view attribute) const
{
    const auto shows = [&](const Item& item) {
        // Subtypes of the item's type qualify, but the extension must be the very same one. An
        // item without extension and attribute thus shows the type's own attributes and none of an
        // extension.
        return type.IsKindOf(item.type) && item.extension == extension &&
               (!item.attribute || *item.attribute == attribute);
    };
    return m_everything || std::any_of(m_items.begin(), m_items.end(), shows);
}

std::vector<const AttributeTest*> TestsOf(const Condition& condition)
{
    std::vector<const AttributeTest*> tests;
    for (const AttributeTest& test : condition.tests) {
        // The pointers lead into the condition's own lists. They survive the adding of further
        // tests, since list elements do not move, but not the end of the condition.
        tests.push_back(&test);
    }
    for (const Step& step : condition.steps) {
        if (const auto* subCondition = std::get_if<Condition>(&step)) {
            const auto below = TestsOf(*subCondition);
            tests.insert(tests.end(), below.begin(), below.end());
        }
    }
    return tests;
}

ZAVUnicodeString ToXml(const Plan& plan)
{
    pugi::xml_document document;
    pugi::xml_node query = document.append_child("Query");
    query.append_attribute("name") = plan.name.c_str();
    query.append_attribute("mode") = static_cast<int>(plan.mode);
    query.append_attribute("level") = plan.level;
    for (const PhysicalId& object : plan.treated) {
        query.append_child("Treat").append_attribute("id") = object.ToString().c_str();
    }
    for (const Selection::Item& item : plan.selection.Items()) {
        pugi::xml_node select = query.append_child("Select");
        // An extension's name takes the place of the type's, so the type it was selected with does
        // not appear in the text.
        select.append_attribute("type") = NameOf(item.extension != nullptr ? item.extension : item.type);
        select.append_attribute("attribute") = item.attribute.value_or("*").c_str();
    }
    if (plan.criteria) {
        Write(*plan.criteria, query);
    }
    std::ostringstream text;
    // Raw format adds no indentation or line breaks, and the XML declaration is left out.
    document.save(text, "", pugi::format_raw | pugi::format_no_declaration);
    return text.str();
}

} // namespace platform
