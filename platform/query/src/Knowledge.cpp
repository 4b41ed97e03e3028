/*
 * Answers questions about types: which type has a given name, which attributes identify an object,
 * and whether an object is of a type. Each method passes its checkpoint before it reads its
 * arguments, and gives its answer only once they have been accepted.
 */
#include "query/Knowledge.h"

#include "identity/host/Dictionary.h"
#include "system/src/Checkpoint.h"

#include <algorithm>

using platform::Checkpoint;

HRESULT ZAVTqnPLMNavPublicServices::RetrieveKnowledgeType(const char* name, ZAVIType_var& type)
{
    type = {};
    // Stands in for the raw output pointer that this form of Checkpoint takes, since the real
    // output is a handle, cleared above.
    ZAVIType* none = nullptr;
    if (const auto fault = Checkpoint(none, "RetrieveKnowledgeType", name)) {
        return *fault;
    }
    const auto& dictionary = platform::Dictionary::Get();
    const platform::TypeInfo* found = dictionary.Find(name);
    if (!dictionary.Offers(found)) {
        return S_FALSE;
    }
    type = ZAVIType_var(new ZAVIType(*found));
    return S_OK;
}

HRESULT ZAVTqnPLMNavPublicServices::ListFilteredAttributesFromMaskAndPLMIdentificator(
    const ZAVIAdpPLMIdentificator_var& object, ZAVTqnPLMTypeAttrServices::PLMMaskCriteria mask,
    ZAVListValZAVAttributeInfos& attributes)
{
    if (const auto fault = Checkpoint("ListFilteredAttributesFromMaskAndPLMIdentificator")) {
        return *fault;
    }
    if (!object) {
        return E_INVALIDARG;
    }
    const std::vector<std::string>& identifiers = object->TypeInfo().identifiers;
    // The list is emptied only after the checks, so a refused call leaves the caller's entries as
    // they were.
    attributes.RemoveAll(ZAVCollec::KeepStorage);
    for (const std::string& name : identifiers) {
        attributes.Append(ZAVAttributeInfos(name));
    }
    // The summary adds the name to the identifiers unless it is one of them already, so it is not
    // listed twice. Other masks give the identifiers alone.
    if (mask == ZAVTqnPLMTypeAttrServices::PLMMaskCriteria::Summary &&
        std::find(identifiers.begin(), identifiers.end(), A_name) == identifiers.end()) {
        attributes.Append(ZAVAttributeInfos(A_name));
    }
    return S_OK;
}

HRESULT ZAVTqnPLMNavServices::DoesObjectSupportsType(const ZAVIAdpPLMIdentificator_var& object,
                                                     const ZAVIType_var& type, unsigned char& supports)
{
    if (const auto fault = Checkpoint("DoesObjectSupportsType")) {
        return *fault;
    }
    if (!object || !type) {
        return E_INVALIDARG;
    }
    supports = object->TypeInfo().IsKindOf(&type->Info());
    return S_OK;
}
