/*
 * Holds the identity and the text form of a revision graph entry. Equality rests on plmid alone,
 * so two entries with different pid or name still compare equal if their plmid matches.
 */
#include "ZAVCfgxRevisionGraphInfo.h"

ZAVCfgxRevisionGraphInfo::ZAVCfgxRevisionGraphInfo() = default;
ZAVCfgxRevisionGraphInfo::ZAVCfgxRevisionGraphInfo(const ZAVCfgxRevisionGraphInfo&) = default;
ZAVCfgxRevisionGraphInfo& ZAVCfgxRevisionGraphInfo::operator=(const ZAVCfgxRevisionGraphInfo&) = default;
ZAVCfgxRevisionGraphInfo::~ZAVCfgxRevisionGraphInfo() = default;

int ZAVCfgxRevisionGraphInfo::operator==(const ZAVCfgxRevisionGraphInfo& other) const
{
    return plmid == other.plmid;
}

int ZAVCfgxRevisionGraphInfo::operator!=(const ZAVCfgxRevisionGraphInfo& other) const
{
    return plmid != other.plmid;
}

// Writes one labelled line for each of the three fields, and the last line ends in a newline too.
ZAVUnicodeString ZAVCfgxRevisionGraphInfo::toString() const
{
    ZAVUnicodeString text;
    text.Append("pid = ").Append(pid).Append("\n");
    text.Append("plmid = ").Append(plmid.ToString()).Append("\n");
    text.Append("name = ").Append(name).Append("\n");
    return text;
}
