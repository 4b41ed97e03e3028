#pragma once

#include "identity/Identifiers.h"

/// A type as the knowledge dictionary knows it.
class ZAVIType final : public ZAVBaseUnknown {
public:
    explicit ZAVIType(const platform::TypeInfo& type) : m_type(type) {}

    const platform::TypeInfo& Info() const { return m_type; }

private:
    const platform::TypeInfo& m_type;
};

using ZAVIType_var = ZAVOmxSR<ZAVIType>;

class ZAVAttributeInfos {
public:
    explicit ZAVAttributeInfos(ZAVUnicodeString name) : m_name(std::move(name)) {}

    const ZAVUnicodeString& Name() const { return m_name; }

private:
    ZAVUnicodeString m_name;
};

using ZAVListValZAVAttributeInfos = ZAVListVal<ZAVAttributeInfos>;

struct ZAVTqnPLMTypeAttrServices {
    enum class PLMMaskCriteria {
        Summary = 4,     ///< the identifying attributes, and the name
        Identifying = 5, ///< the attributes whose values label an object
    };
};

class ZAVTqnPLMNavPublicServices {
public:
    /// S_FALSE and null for a type that the dictionary lacks.
    static HRESULT RetrieveKnowledgeType(const char* name, ZAVIType_var& type);

    /// Replaces the list's content.
    static HRESULT ListFilteredAttributesFromMaskAndPLMIdentificator(const ZAVIAdpPLMIdentificator_var& object,
                                                                     ZAVTqnPLMTypeAttrServices::PLMMaskCriteria mask,
                                                                     ZAVListValZAVAttributeInfos& attributes);
};

class ZAVTqnPLMNavServices {
public:
    static HRESULT DoesObjectSupportsType(const ZAVIAdpPLMIdentificator_var& object, const ZAVIType_var& type,
                                          unsigned char& supports);
};
