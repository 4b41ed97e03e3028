// The conversion services: the key of an identifier, a binary to and from a buffer and hexadecimal text, and the view
// of an effectivity as the core names it.
#include "core/Conversions.h"

#include "system/Hex.h"
#include "system/src/Checkpoint.h"

// Carries identifiers, binaries and views between the types of the host and those of the core. The
// methods share no state. The key service reports failure through its HRESULT, while the text and
// view conversions answer unknown input with a value of its own kind instead of an error.
HRESULT ZAVCfgBasicInfraServices::GenerateUuidFromPLMPhysicalId(const ZAVPLMID& object, PLMCfgInGuid& key)
{
    if (const auto fault = platform::Checkpoint("GenerateUuidFromPLMPhysicalId")) {
        return *fault;
    }
    key = object.Target().physicalId.bytes;
    // The key is already written when the null identifier is reported, so callers have to look at
    // the result, not at the key.
    return object.IsNull() ? E_INVALIDARG : S_OK;
}

std::unique_ptr<PLMCfgBioBuffer> ZAVCfgTypesConversionServices::ConvertBinary(const ZAVBinary& binary)
{
    // HandOut fills a raw pointer, which the unique_ptr then owns; if none is set, the caller gets
    // null.
    PLMCfgBioBuffer* buffer = nullptr;
    platform::HandOut<PLMCfgBioBuffer>(buffer, "ConvertBinary", binary.Bytes());
    return std::unique_ptr<PLMCfgBioBuffer>(buffer);
}

std::unique_ptr<PLMCfgBioBuffer> ZAVCfgTypesConversionServices::ConvertBinary(ZAVBinary&& binary)
{
    PLMCfgBioBuffer* buffer = nullptr;
    // This overload takes the bytes out of the binary, so the caller should not read them from it
    // afterwards.
    platform::HandOut<PLMCfgBioBuffer>(buffer, "ConvertBinary", binary.TakeBytes());
    return std::unique_ptr<PLMCfgBioBuffer>(buffer);
}

ZAVBinary ZAVCfgTypesConversionServices::ConvertBinary(const PLMCfgBioBufferOut& buffer)
{
    return ZAVBinary(std::string(buffer.Bytes()));
}

ZAVUnicodeString ZAVCfgTypesConversionServices::ConvertBinaryToString(const ZAVBinary& binary)
{
    return platform::ToHex(binary.Bytes());
}

ZAVBinary ZAVCfgTypesConversionServices::ConvertStringToBinary(std::string_view text)
{
    constexpr char kNoFormsTag = '?';
    auto bytes = platform::FromHex(text);
    // Text that is not hexadecimal does not throw: "xyz" becomes the bytes "?xyz", whose first
    // byte marks them as no form.
    return ZAVBinary(bytes ? std::move(*bytes) : kNoFormsTag + std::string(text));
}

PLMCfgExpressionView ZAVCfgConstantsConversion::ApplyingView(ZAVCfgEffectivityView view)
{
    switch (view) {
    case CfgEffectivityView_Source:
        return PLMCfgExpressionView::Source;
    case CfgEffectivityView_Current:
        return PLMCfgExpressionView::Current;
    case CfgEffectivityView_Projected:
        return PLMCfgExpressionView::Projected;
    default:
        // An unknown view becomes -1 instead of quietly turning into one of the three views.
        return PLMCfgExpressionView{-1};
    }
}
