// The filter configurations that the platform hands out: their interface identifiers, the configuration of a
// navigation, which holds a compiled form and an identifier, and the volatile filter, which holds its XML by domain.
#include "core/FilterConfig.h"

#include "system/src/Checkpoint.h"

using platform::Checkpoint;

constinit const GUID IID_ZAVIPLMFilterConfig = {
    0x5D1E7A42, 0x93C6, 0x4B0F, {0xA7, 0x18, 0x2E, 0x64, 0xC9, 0x0B, 0x71, 0xD3}};
constinit const GUID IID_ZAVIPLMFilterConfigFactory = {
    0x8F60B3D9, 0x27A4, 0x4E85, {0x9C, 0x52, 0xF1, 0x0D, 0x3B, 0xE6, 0x48, 0x7A}};

HRESULT ZAVIPLMFilterConfig::QueryInterface(const GUID& interface, void** result)
{
    if (interface != IID_ZAVIPLMFilterConfig || result == nullptr) {
        return ZAVBaseUnknown::QueryInterface(interface, result);
    }
    if (const auto fault = Checkpoint(*result, "QueryInterface")) {
        return *fault;
    }
    AddRef();
    *result = static_cast<ZAVBaseUnknown*>(this);
    return S_OK;
}

ZAVMetaClass* ZAVIPLMFilterConfigFactory::MetaObject()
{
    static ZAVMetaClass* const metaClass =
        ZAVMetaClass::OfInterface(IID_ZAVIPLMFilterConfigFactory, "ZAVIPLMFilterConfigFactory", "Platform");
    return metaClass;
}

HRESULT ZAVCfgNavConfiguration::SetCompiledExpressionBinary(ZAVBinary form)
{
    if (const auto fault = Checkpoint("SetCompiledExpressionBinary")) {
        return *fault;
    }
    m_form = std::move(form);
    return S_OK;
}

HRESULT ZAVCfgNavConfiguration::SetPLMID(const ZAVPLMID& configuration)
{
    if (const auto fault = Checkpoint("SetPLMID")) {
        return *fault;
    }
    m_configuration = configuration;
    return configuration.IsNull() ? E_INVALIDARG : S_OK;
}

// Defined here so that the class's virtual table is the platform's: a filter may outlive the module that built it.
ZAVUnicodeString ZAVCfgNavConfiguration::GetXMLExpression(PLMCfgDiversityDomain /*domain*/) const
{
    return {};
}

HRESULT ZAVCfgVolatileConfigFilter::SetXMLExpression(PLMCfgDiversityDomain domain, const ZAVUnicodeString& xml)
{
    if (const auto fault = Checkpoint("SetXMLExpression")) {
        return *fault;
    }
    m_xml[domain] = xml;
    return S_OK;
}

HRESULT ZAVCfgVolatileConfigFilter::SetCompiledBinaryForm(const ZAVBinary& form)
{
    if (const auto fault = Checkpoint("SetCompiledBinaryForm")) {
        return *fault;
    }
    m_form = form;
    return S_OK;
}

ZAVUnicodeString ZAVCfgVolatileConfigFilter::GetXMLExpression(PLMCfgDiversityDomain domain) const
{
    const ZAVUnicodeString* xml = m_xml.Find(domain);
    return xml != nullptr ? *xml : ZAVUnicodeString();
}
