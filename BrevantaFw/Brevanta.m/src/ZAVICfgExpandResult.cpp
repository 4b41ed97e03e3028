/*
 * Defines the interface id and meta class of ZAVICfgExpandResult and enters them in the dictionary
 * when the registration table calls the function below.
 */
#include "ZAVICfgExpandResult.h"

#include "support/Registration.h"

// Constant-initialised, since the registration table runs before this file's initialisers would.
constinit GUID IID_ZAVICfgExpandResult = {0xC3B4B244, 0x9EAA, 0x48D3, {0x85, 0xB1, 0x6B, 0xE0, 0x83, 0xDB, 0x26, 0x3E}};

ZAVMetaClass* ZAVICfgExpandResult::MetaObject()
{
    // Built on the first call and then kept, so all callers share one meta class.
    static ZAVMetaClass* const metaClass =
        ZAVMetaClass::OfInterface(IID_ZAVICfgExpandResult, "ZAVICfgExpandResult", support::kFramework);
    return metaClass;
}

namespace {

ZAVOMModule* RegisterInterfaceZAVICfgExpandResult()
{
    ZAVFillDictionary::Register(IID_ZAVICfgExpandResult, ZAVICfgExpandResult::MetaObject());
    return &support::g_module;
}

BREVANTA_REGISTRATION ZAVOMRegistration s_registration = RegisterInterfaceZAVICfgExpandResult;

} // namespace
