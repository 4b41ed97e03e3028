/*
 * Copies, compares and prints a set of yes/no flags. Inequality is the negation of operator==, so
 * the two cannot disagree, and a flag that equality leaves out does not show up in inequality
 * either.
 */
#include "ZAVCfgFilterableEffKind.h"

ZAVCfgFilterableEffKind::ZAVCfgFilterableEffKind() = default;
ZAVCfgFilterableEffKind& ZAVCfgFilterableEffKind::operator=(const ZAVCfgFilterableEffKind&) = default;

int ZAVCfgFilterableEffKind::operator!=(const ZAVCfgFilterableEffKind& other) const
{
    return !(*this == other);
}

ZAVUnicodeString ZAVCfgFilterableEffKind::toString() const
{
    const std::pair<std::string_view, bool> flags[] = {
        {"hasEvolution = ", hasEvolution}, {"hasVariant = ", hasVariant}, {"hasChange = ", hasChange},
        {"hasBuild = ", hasBuild},         {"hasManuf = ", hasManuf},     {"hasState = ", hasState},
        {"hasMilestone = ", hasMilestone}, {"hasTrue = ", hasTrue},       {"hasFalse = ", hasFalse},
        {"hasnoEff = ", hasnoEff},
    };
    ZAVUnicodeString text;
    // Each flag makes one line, such as "hasState = TRUE", and the last line ends in a newline
    // too.
    for (const auto& [label, isSet] : flags) {
        text.Append(label).Append(isSet ? "TRUE\n" : "FALSE\n");
    }
    return text;
}
