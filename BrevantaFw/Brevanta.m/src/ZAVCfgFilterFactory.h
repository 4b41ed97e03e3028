#pragma once

#include "BrevantaExport.h"
#include "core/FilterConfig.h"
#include "runtime/Tie.h"

/// Gives filters to hosts that link nothing of the module: they create it by its name through the runtime, and ask it
/// for IID_ZAVIPLMFilterConfigFactory. It has no state.
class ZAVCfgFilterFactory final : public ZAVBaseUnknown {
public:
    static ZAVMetaClass* MetaObject();
    ZAVMetaClass* GetMetaObject() const override { return MetaObject(); }

    /// As ZAVCfgFilterNavServices::BuildConfigFilter.
    HRESULT CreateConfigFilter(const ZAVPLMID& in_configuration, ZAVIPLMFilterConfig*& out_filter) const;
    /// As ZAVCfgXMLFilterParser::Read, but E_FAIL when that succeeds without a filter.
    HRESULT CreateConfigFilterFromXML(const ZAVUnicodeString& in_xml, ZAVIPLMFilterConfig*& out_filter) const;
};

class TIEZAVIPLMFilterConfigFactoryZAVCfgFilterFactory final
    : public ZAVTie<TIEZAVIPLMFilterConfigFactoryZAVCfgFilterFactory, ZAVIPLMFilterConfigFactory, ZAVCfgFilterFactory> {
public:
    using ZAVTie::ZAVTie;

    BREVANTA_EXPORT static ZAVMetaClass* MetaObject();

    HRESULT CreateConfigFilter(const ZAVPLMID& in_configuration, ZAVIPLMFilterConfig*& out_filter) override
    {
        return Target().CreateConfigFilter(in_configuration, out_filter);
    }

    HRESULT CreateConfigFilterFromXML(const ZAVUnicodeString& in_xml, ZAVIPLMFilterConfig*& out_filter) override
    {
        return Target().CreateConfigFilterFromXML(in_xml, out_filter);
    }
};

/// A tie on a ZAVCfgFilterFactory, with one reference for the caller; null when memory is short.
BREVANTA_EXPORT IUnknown* CreateTIEZAVIPLMFilterConfigFactoryZAVCfgFilterFactory(ZAVBaseUnknown* implementation,
                                                                                 ZAVBaseUnknown* outer);
