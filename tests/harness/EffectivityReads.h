/*
 * Lets tests read effectivities through the filterable access and compare them in a short form.
 * Fetch fills a cache for a list of instances, a Reading asks that cache about one instance, and
 * Outline shortens the XML of the answer to a line of text. Readings compare member by member, so
 * a test can hold one whole read against another.
 */
#pragma once

#include "ZAVCfgFilterableAccess.h"
#include "harness/Harness.h"

#include <pugixml.hpp>

#include <memory>
#include <string>

using Cache = std::unique_ptr<ZAVCfgExpressionCache>;

inline bool IsDecouplingOn()
{
    return ZAVCfgInfraServices::IsDecouplingActivated() != 0;
}

/// A handle without a cache when the fetch fails.
inline Cache Fetch(const ZAVListValZAVPLMID& instances, bool withDescription = false)
{
    Cache cache;
    EXPECT_EQ(ZAVCfgFilterableAccess::FetchEffectivityData(instances, Out(cache), withDescription), S_OK);
    // A failed expectation does not stop the test, so callers get an object to dereference even
    // then.
    return cache ? std::move(cache) : std::make_unique<ZAVCfgExpressionCache>();
}

inline std::string Outline(pugi::xml_node element)
{
    const std::string tag = element.name();
    if (tag == "Option" || tag == "Change" || tag == "Inherited") {
        return (tag == "Option" ? "" : tag + ' ') + element.attribute("name").value();
    }
    // Takes whichever attribute comes first in the bound, so the order of attributes in the XML
    // decides what is shown.
    const auto bound = [&](const char* name) { return std::string(element.child(name).first_attribute().value()); };
    if (element.child("Value") || element.child("From") || element.child("To")) {
        // From 1 and To 500 give "Unit 1..500". Without a To the text ends after the points, since
        // pugixml answers a missing node with empty text.
        return tag + ' ' + (element.child("Value") ? bound("Value") : bound("From") + ".." + bound("To"));
    }
    std::string operands;
    for (const pugi::xml_node operand : element.children()) {
        operands += (operands.empty() ? "" : ", ") + Outline(operand);
    }
    return operands.empty() ? tag : tag + '(' + operands + ')';
}

/// An expression's XML in short, such as "And(Steel, Unit 1..500)".
inline std::string Outline(const ZAVUnicodeString& xml)
{
    pugi::xml_document document;
    return document.load_string(xml.ConvertToChar()) ? Outline(document.child("Expression").first_child()) : "no XML";
}

struct ReadOptions {
    ZAVCfgDiversityDomain domain = CfgDomain_ConfigChange;
    ZAVCfgEffectivityView view = CfgEffectivityView_Source;
    ZAVCfgFilterableAccess::InheritedEffectivitiesMode mode = ZAVCfgFilterableAccess::InheritedEffs_Keep;
    ZAVRawCollint transformations;
    bool withDescription = false;
};

/// What GetEffectivityData gives. The outputs start with values that no read gives.
struct Reading {
    Reading(const ZAVCfgExpressionCache& cache, const ZAVPLMID& instance, const ReadOptions& options = {})
    {
        // Called in the body, when the members already hold their initial values, so an output
        // that the call leaves alone still shows them.
        status = ZAVCfgFilterableAccess::GetEffectivityData(cache, instance, options.domain, options.view, options.mode,
                                                            options.transformations, options.withDescription, name, xml,
                                                            inherited, criteria, sync);
    }

    // The leading colons reach the free function, which this member hides.
    std::string Outline() const { return ::Outline(xml); }
    bool operator==(const Reading&) const = default;

    HRESULT status;
    ZAVUnicodeString name = "untouched";
    ZAVUnicodeString xml = "untouched";
    ZAVListValZAVPLMID inherited;
    ZAVListValZAVPLMID criteria;
    ZAVCfgFilterableAccess::FilteringCacheStatus sync{-1};
};

// Lists and sync are not printed, so readings that differ only there look alike in a failure
// message.
inline void PrintTo(const Reading& reading, std::ostream* out)
{
    *out << reading.status << ' ' << reading.name.View() << ' ' << reading.xml.View();
}
