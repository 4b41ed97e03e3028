#pragma once

#include "core/Domains.h"
#include "identity/Identifiers.h"
#include "runtime/MetaClass.h"
#include "system/HashMap.h"

extern const GUID IID_ZAVIPLMFilterConfig;
extern const GUID IID_ZAVIPLMFilterConfigFactory;

/// A configuration filter. What it gives lives as long as it does.
class ZAVIPLMFilterConfig : public ZAVBaseUnknown {
public:
    /// Empty for a filter that lets everything pass.
    virtual const ZAVBinary& GetCompiledForm() const = 0;
    /// The configuration that the filter stands for; null for one that is stored nowhere.
    virtual const ZAVPLMID& GetPLMID() const = 0;
    /// Empty unless the filter was given XML for the domain.
    virtual ZAVUnicodeString GetXMLExpression(PLMCfgDiversityDomain domain) const = 0;

    HRESULT QueryInterface(const GUID& interface, void** result) override;
};

/// Each operation gives a filter with one reference, the caller's, through a pointer that must be null on entry.
class ZAVIPLMFilterConfigFactory : public ZAVBaseUnknown {
public:
    static ZAVMetaClass* MetaObject();

    virtual HRESULT CreateConfigFilter(const ZAVPLMID& configuration, ZAVIPLMFilterConfig*& filter) = 0;
    virtual HRESULT CreateConfigFilterFromXML(const ZAVUnicodeString& xml, ZAVIPLMFilterConfig*& filter) = 0;
};

/// The filter of a stored configuration.
class ZAVCfgNavConfiguration final : public ZAVIPLMFilterConfig {
public:
    /// The bytes are kept unread.
    HRESULT SetCompiledExpressionBinary(ZAVBinary form);
    /// E_INVALIDARG for the null identifier.
    HRESULT SetPLMID(const ZAVPLMID& configuration);

    const ZAVBinary& GetCompiledForm() const override { return m_form; }
    const ZAVPLMID& GetPLMID() const override { return m_configuration; }
    ZAVUnicodeString GetXMLExpression(PLMCfgDiversityDomain domain) const override;

private:
    ZAVBinary m_form;
    ZAVPLMID m_configuration;
};

/// A filter that exists only in memory.
class ZAVCfgVolatileConfigFilter final : public ZAVIPLMFilterConfig {
public:
    /// Both keep what they are given unread.
    HRESULT SetXMLExpression(PLMCfgDiversityDomain domain, const ZAVUnicodeString& xml);
    HRESULT SetCompiledBinaryForm(const ZAVBinary& form);

    const ZAVBinary& GetCompiledForm() const override { return m_form; }
    const ZAVPLMID& GetPLMID() const override { return ZAVPLMID_Null; }
    ZAVUnicodeString GetXMLExpression(PLMCfgDiversityDomain domain) const override;

private:
    friend class ZAVCfgXMLFilterParser;

    ZAVBinary m_form;
    platform::HashMap<PLMCfgDiversityDomain, ZAVUnicodeString> m_xml;
};

class ZAVCfgXMLFilterParser {
public:
    /// Compiles the filter that the XML describes (docs/formats.md). It has one reference, the caller's, and gives the
    /// whole text as the XML of each of its domains. E_INVALIDARG, with `filter` as it was, for a text that is not such
    /// a filter and for a pointer that is not null on entry; E_FAIL, with an error line, where develop refuses a
    /// selection or leaves it undecided (see PLMCfgEeExpression::develop).
    static HRESULT Read(const ZAVUnicodeString& xml, ZAVIPLMFilterConfig*& filter);
};
