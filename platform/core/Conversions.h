#pragma once

#include "core/Domains.h"
#include "core/Values.h"

#include <memory>

class ZAVCfgBasicInfraServices {
public:
    /// The key of the object; of a complex identifier, that of its target. E_INVALIDARG for the null identifier.
    static HRESULT GenerateUuidFromPLMPhysicalId(const ZAVPLMID& object, PLMCfgInGuid& key);
};

class ZAVCfgTypesConversionServices {
public:
    static PLMCfgInString ConvertString(const ZAVUnicodeString& text) { return PLMCfgInString(text.View()); }
    static ZAVUnicodeString ConvertString(const PLMCfgInString& text) { return ZAVUnicodeString(text.View()); }

    /// A buffer with a copy of the bytes, which may be none; null on failure.
    static std::unique_ptr<PLMCfgBioBuffer> ConvertBinary(const ZAVBinary& binary);
    /// The same, taking the bytes: the binary is left empty.
    static std::unique_ptr<PLMCfgBioBuffer> ConvertBinary(ZAVBinary&& binary);
    static ZAVBinary ConvertBinary(const PLMCfgBioBufferOut& buffer);

    /// Two hexadecimal digits for each byte.
    static ZAVUnicodeString ConvertBinaryToString(const ZAVBinary& binary);
    /// The reverse. Any other text gives bytes that every decoder refuses: an empty binary would mean "always".
    static ZAVBinary ConvertStringToBinary(std::string_view text);
};

class ZAVCfgConstantsConversion {
public:
    /// For any view but Source, Current and Projected, a value that the core's operations refuse with E_INVALIDARG.
    static PLMCfgExpressionView ApplyingView(ZAVCfgEffectivityView view);
};
