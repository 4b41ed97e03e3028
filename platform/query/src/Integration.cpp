/*
 * Fills a map from physical id texts to platform ids in place, looking each text up in the current
 * store.
 */
#include "query/Integration.h"

#include "query/src/Store.h"
#include "system/src/Checkpoint.h"

ZAVAdpConfigFilterCompletion::~ZAVAdpConfigFilterCompletion() = default;

HRESULT ZAVAdpQueryPLMIDByPhysicalId(ZAVOmxOHMap<ZAVPLMID_Any, ZAVPLMID>& objects)
{
    if (const auto fault = platform::Checkpoint("ZAVAdpQueryPLMIDByPhysicalId")) {
        return *fault;
    }
    const auto store = platform::Store::Current();
    bool foundAll = true;
    for (auto& [text, id] : objects) {
        const auto physicalId = platform::PhysicalId::FromString(text.ToString());
        const platform::Object* object = physicalId ? store->Find(*physicalId) : nullptr;
        // A text that is no physical id and an id the store lacks both give the null id. The loop
        // goes on, so one miss among three still fills the other two.
        id = object != nullptr ? ZAVPLMID(object->id) : ZAVPLMID_Null;
        foundAll = foundAll && object != nullptr;
    }
    return foundAll ? S_OK : S_FALSE;
}
