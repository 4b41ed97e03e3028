/*
 * Registers the filter factory with the runtime under its class name and passes its calls on to
 * the navigation services and the XML parser. The runtime gets at the class through two functions
 * in a registration table: one ties the implementation to the interface, the other supplies the
 * creator. A host's call then goes from the tie to the implementation.
 */
#include "ZAVCfgFilterFactory.h"

#include "ZAVCfgFilterNavServices.h"
#include "support/Registration.h"

#include <new>

namespace {

constexpr const char* kClassName = "ZAVCfgFilterFactory";

ZAVBaseUnknown* CreateZAVCfgFilterFactory()
{
    return new (std::nothrow) ZAVCfgFilterFactory;
}

ZAVOMModule* RegisterTIEZAVIPLMFilterConfigFactoryZAVCfgFilterFactory()
{
    ZAVFillDictionary::Register(ZAVCfgFilterFactory::MetaObject(), ZAVIPLMFilterConfigFactory::MetaObject(),
                                CreateTIEZAVIPLMFilterConfigFactoryZAVCfgFilterFactory);
    return &support::g_module;
}

ZAVOMModule* RegisterCreationZAVCfgFilterFactory()
{
    ZAVFillDictionary::RegisterFunctionCreation(kClassName, CreateZAVCfgFilterFactory);
    return &support::g_module;
}

// The functions run through this table and not by a call from here, so a further interface needs a
// registration function and an entry.
BREVANTA_REGISTRATION ZAVOMRegistration s_registrations[] = {RegisterTIEZAVIPLMFilterConfigFactoryZAVCfgFilterFactory,
                                                             RegisterCreationZAVCfgFilterFactory};

} // namespace

ZAVMetaClass* ZAVCfgFilterFactory::MetaObject()
{
    // Made on the first call, so the tie's meta object can ask for this one whatever the order of
    // initialization between source files.
    static ZAVMetaClass* const metaClass = ZAVMetaClass::OfImplementation(kClassName, support::kFramework);
    return metaClass;
}

HRESULT ZAVCfgFilterFactory::CreateConfigFilter(const ZAVPLMID& in_configuration,
                                                ZAVIPLMFilterConfig*& out_filter) const
{
    return ZAVCfgFilterNavServices::BuildConfigFilter(in_configuration, out_filter);
}

HRESULT ZAVCfgFilterFactory::CreateConfigFilterFromXML(const ZAVUnicodeString& in_xml,
                                                       ZAVIPLMFilterConfig*& out_filter) const
{
    const HRESULT status = ZAVCfgXMLFilterParser::Read(in_xml, out_filter);
    // A null filter on success becomes a failure, so SUCCEEDED is enough for the caller to use the
    // pointer.
    return SUCCEEDED(status) && out_filter == nullptr ? E_FAIL : status;
}

ZAVMetaClass* TIEZAVIPLMFilterConfigFactoryZAVCfgFilterFactory::MetaObject()
{
    static ZAVMetaClass* const metaClass =
        ZAVMetaClass::OfTie(ZAVIPLMFilterConfigFactory::MetaObject(), ZAVCfgFilterFactory::MetaObject());
    return metaClass;
}

IUnknown* CreateTIEZAVIPLMFilterConfigFactoryZAVCfgFilterFactory(ZAVBaseUnknown* implementation,
                                                                 ZAVBaseUnknown* /*outer*/)
{
    return new (std::nothrow) TIEZAVIPLMFilterConfigFactoryZAVCfgFilterFactory(implementation);
}
