#include "ZAVCfgEffectivityInfo.h"

#include "ZAVCfgConstants.h"

#include "core/Conversions.h"

#include <string>

namespace {

std::string NameOf(ZAVCfgDiversityDomain domain)
{
    const auto index = static_cast<std::size_t>(domain);
    return index < ZAVCfgDiversityDomainNames.size() ? std::string(ZAVCfgDiversityDomainNames[index])
                                                     : std::to_string(domain);
}

} // namespace

ZAVCfgEffectivityInfo::ZAVCfgEffectivityInfo() = default;
ZAVCfgEffectivityInfo::ZAVCfgEffectivityInfo(const ZAVCfgEffectivityInfo&) = default;
ZAVCfgEffectivityInfo& ZAVCfgEffectivityInfo::operator=(const ZAVCfgEffectivityInfo&) = default;
ZAVCfgEffectivityInfo::~ZAVCfgEffectivityInfo() = default;

int ZAVCfgEffectivityInfo::operator==(const ZAVCfgEffectivityInfo& other) const
{
    return exprBinary == other.exprBinary;
}

int ZAVCfgEffectivityInfo::operator!=(const ZAVCfgEffectivityInfo& other) const
{
    return exprBinary != other.exprBinary;
}

ZAVUnicodeString ZAVCfgEffectivityInfo::toString() const
{
    ZAVUnicodeString text;
    text.Append("coupleId = ").Append(coupleId).Append("\n");
    text.Append("domain = ").Append(NameOf(domain)).Append("\n");
    text.Append("context = ").Append(context).Append("\n");
    text.Append("exprBinary = ").Append(ZAVCfgTypesConversionServices::ConvertBinaryToString(exprBinary)).Append("\n");
    text.Append("criteria:\n");
    for (const ZAVUnicodeString& criterion : criteria) {
        text.Append(criterion).Append("\n");
    }
    return text;
}
