#include "ZAVCfgDictionaryInfo.h"

ZAVCfgDictionaryInfo::ZAVCfgDictionaryInfo() = default;
ZAVCfgDictionaryInfo::ZAVCfgDictionaryInfo(const ZAVCfgDictionaryInfo&) = default;
ZAVCfgDictionaryInfo& ZAVCfgDictionaryInfo::operator=(const ZAVCfgDictionaryInfo&) = default;
ZAVCfgDictionaryInfo::~ZAVCfgDictionaryInfo() = default;

int ZAVCfgDictionaryInfo::operator==(const ZAVCfgDictionaryInfo& other) const
{
    return plmid == other.plmid;
}

int ZAVCfgDictionaryInfo::operator!=(const ZAVCfgDictionaryInfo& other) const
{
    return plmid != other.plmid;
}

ZAVUnicodeString ZAVCfgDictionaryInfo::toString() const
{
    ZAVUnicodeString text;
    text.Append("pid = ").Append(pid).Append("\n");
    text.Append("plmid = ").Append(plmid.ToString()).Append("\n");
    for (int position = 1; position <= attributeNames.Size(); ++position) {
        text.Append(attributeNames[position]).Append(" = ");
        if (position <= attributeValues.Size()) {
            text.Append(attributeValues[position]);
        }
        text.Append("\n");
    }
    return text;
}
