#include "identity/Types.h"

#include "identity/Identifiers.h"
#include "identity/host/Dictionary.h"
#include "system/src/Checkpoint.h"

using platform::Checkpoint;
using platform::Dictionary;
using platform::TypeInfo;

namespace {

const TypeInfo* CoreTypeOf(const TypeInfo* type)
{
    while (type != nullptr && type->parent != nullptr) {
        type = type->parent;
    }
    return type;
}

HRESULT LookUp(const char* call, ZAVPLMTypeId_Classification classification, std::string_view name, ZAVPLMType*& type)
{
    if (const auto fault = Checkpoint(type, call, name)) {
        return *fault;
    }
    const TypeInfo* found = ZAVPLMTypeId(classification, name).Info();
    if (!Dictionary::Get().Offers(found)) {
        return S_FALSE;
    }
    type = new ZAVPLMType(*found);
    return S_OK;
}

} // namespace

const ZAVPLMTypeId ZAVPLMTypeId_CoreReference(ZAVPLMTypeId_Classification::Core, PLMCoreReferenceName);
const ZAVPLMTypeId ZAVPLMTypeId_CoreInstance(ZAVPLMTypeId_Classification::Core, PLMCoreInstanceName);
const ZAVPLMTypeId ZAVPLMTypeId_PLMConnection(ZAVPLMTypeId_Classification::Core, PLMConnectionName);
const ZAVPLMTypeId ZAVPLMTypeId_PLMPort(ZAVPLMTypeId_Classification::Core, PLMPortName);
const ZAVPLMTypeId ZAVPLMTypeId_WKMCfgConfiguration(WKMCfgConfigurationName, PLMConnectionName);
const ZAVPLMTypeId ZAVPLMTypeId_WKMCfgEffectivity(WKMCfgEffectivityName, PLMConnectionName);
const ZAVPLMTypeId ZAVPLMTypeId_WKMCfgInstanceConfiguration(WKMCfgInstanceConfigurationName, PLMConnectionName);

ZAVPLMTypeId::ZAVPLMTypeId(ZAVPLMTypeId_Classification classification, std::string_view name)
{
    const TypeInfo* type = Dictionary::Get().Find(name);
    if (type != nullptr && type->classification == classification) {
        m_type = type;
    }
}

ZAVPLMTypeId::ZAVPLMTypeId(std::string_view name, std::string_view coreName) : m_type(Dictionary::Get().Find(coreName))
{
    const TypeInfo* customisation = Dictionary::Get().Find(name);
    if (customisation != nullptr && customisation->IsKindOf(m_type)) {
        m_type = customisation;
    }
}

HRESULT ZAVPLMTypeId::HasSameCoreType(const ZAVPLMTypeId& other) const
{
    return m_type != nullptr && CoreTypeOf(m_type) == CoreTypeOf(other.m_type) ? S_OK : S_FALSE;
}

HRESULT ZAVPLMType::GetPLMTypeFromAdpType(const ZAVAdpType* adaptorType, ZAVPLMType*& type)
{
    if (adaptorType == nullptr) {
        return E_INVALIDARG;
    }
    return platform::HandOut<ZAVPLMType>(type, "GetPLMTypeFromAdpType", adaptorType->Info());
}

HRESULT ZAVPLMType::GetModificationAttributeName(ZAVString& name) const
{
    if (const auto fault = Checkpoint("GetModificationAttributeName")) {
        return *fault;
    }
    name = A_modified;
    return S_OK;
}

ZAVPLMTypeH::ZAVPLMTypeH(std::string_view name, ZAVPLMRepositoryName) : m_type(Dictionary::Get().Find(name)) {}

HRESULT ZAVPLMTypeH::GetPLMTypeId(ZAVPLMTypeId& type) const
{
    if (const auto fault = Checkpoint("GetPLMTypeId")) {
        return *fault;
    }
    if (!Dictionary::Get().Offers(Info())) {
        return E_FAIL;
    }
    type = m_type;
    return S_OK;
}

HRESULT ZAVPLMTypeH::GetPLMType(ZAVPLMType*& type) const
{
    if (!Dictionary::Get().Offers(Info())) {
        return E_FAIL;
    }
    return platform::HandOut<ZAVPLMType>(type, "GetPLMType", *Info());
}

ZAVPLMTypeDescriptor::ZAVPLMTypeDescriptor(const ZAVPLMID& object) : m_type(object.Target().type) {}

HRESULT ZAVCfgDictionaryServices::GetPLMCorePLMType(std::string_view name, ZAVPLMType*& type)
{
    return LookUp("GetPLMCorePLMType", ZAVPLMTypeId_Classification::Core, name, type);
}

HRESULT ZAVCfgDictionaryServices::GetERPLMType(std::string_view name, ZAVPLMType*& type,
                                               ZAVPLMTypeId_Classification classification, unsigned char /*isOptional*/)
{
    return LookUp("GetERPLMType", classification, name, type);
}

HRESULT ZAVCfgDictionaryServices::IsPLMIDOfType(const ZAVPLMID& object, std::string_view name, unsigned char isRelation,
                                                unsigned char& isOfType)
{
    if (const auto fault = Checkpoint("IsPLMIDOfType", name)) {
        return *fault;
    }
    const TypeInfo* type = object.Target().type;
    if (type == nullptr) {
        return E_INVALIDARG;
    }
    const bool kindFits = (type->classification == ZAVPLMTypeId_Classification::Relation) == (isRelation != 0);
    while (type != nullptr && type->name != name) {
        type = type->parent;
    }
    isOfType = kindFits && type != nullptr;
    return S_OK;
}
