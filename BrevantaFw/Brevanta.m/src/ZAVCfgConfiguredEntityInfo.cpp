/*
 * Describes a configured entity as multi-line text and compares two of them by identifier.
 * toString writes the identifiers first, then the attached dictionaries, then the enabled
 * criteria, whose codes are turned into lines by a fixed table, and closes with the revision part.
 */
#include "ZAVCfgConfiguredEntityInfo.h"

#include "ZAVCfgConstants.h"

namespace {

struct CriteriaLine {
    ZAVCfgCriteria code;
    std::string_view text;
};

constexpr CriteriaLine kCriteriaLines[] = {
    {CfgCriteria_ProductState, "ProductState\n"},
    {CfgCriteria_ManufPlan, "ManufPlan\n"},
    {CfgCriteria_Unit, "Unit\n"},
    {CfgCriteria_GlobalDate, "GlobalDate\n"},
    {CfgCriteria_ContextualDate, "ContextualDate\n"},
    {CfgCriteria_Milestone, "Milestone\n"},
    {CfgCriteria_Variant, "Variant\n"},
};

// Scans the table from the top. A code that is not in it gives an empty view, so toString adds no
// line for that code and goes on with the next.
std::string_view LineOf(int code)
{
    for (const CriteriaLine& line : kCriteriaLines) {
        if (line.code == code) {
            return line.text;
        }
    }
    return {};
}

} // namespace

ZAVCfgConfiguredEntityInfo::ZAVCfgConfiguredEntityInfo() = default;
ZAVCfgConfiguredEntityInfo::ZAVCfgConfiguredEntityInfo(const ZAVCfgConfiguredEntityInfo&) = default;
ZAVCfgConfiguredEntityInfo& ZAVCfgConfiguredEntityInfo::operator=(const ZAVCfgConfiguredEntityInfo&) = default;
ZAVCfgConfiguredEntityInfo::~ZAVCfgConfiguredEntityInfo() = default;

// Only plmid counts: two objects with the same plmid are equal even when their dictionaries,
// criteria or revision settings differ.
int ZAVCfgConfiguredEntityInfo::operator==(const ZAVCfgConfiguredEntityInfo& other) const
{
    return plmid == other.plmid;
}

int ZAVCfgConfiguredEntityInfo::operator!=(const ZAVCfgConfiguredEntityInfo& other) const
{
    return plmid != other.plmid;
}

ZAVUnicodeString ZAVCfgConfiguredEntityInfo::toString() const
{
    ZAVUnicodeString text;
    text.Append("pid = ").Append(pid).Append("\n");
    text.Append("plmid = ").Append(plmid.ToString()).Append("\n");

    text.Append(dictionaries.IsEmpty() ? "no attached dictionary\n" : "dictionaries:\n");
    for (const ZAVPLMID& dictionary : dictionaries) {
        text.Append(dictionary.ToString()).Append("\n");
    }

    text.Append(enabledCriteria.IsEmpty() ? "no criteria is enabled\n" : "enabled criteria:\n");
    for (const int code : enabledCriteria) {
        text.Append(LineOf(code));
    }

    // Any non-zero xRevision takes the second branch, the only place where the graph's name and
    // identifier are written.
    if (xRevision == 0) {
        text.Append("xRevision: FALSE");
    } else {
        text.Append("xRevisionGraph: ").Append(xRevisionGraphName).Append(xRevisionGraphId.ToString()).Append("\n");
    }
    return text;
}
