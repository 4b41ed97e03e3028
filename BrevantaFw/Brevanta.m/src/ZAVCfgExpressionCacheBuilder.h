#pragma once

#include "ZAVCfgExpressionCache.h"
#include "identity/HashTable.h"
#include "support/Records.h"

/// Turns the records of an expression-related-objects query into a cache. Builds share nothing with each other.
class ZAVCfgExpressionCacheBuilder {
public:
    /// Reads the set, which stays the caller's, and hands the caller a new cache, or null after a failure. The order
    /// of the records does not matter. Error records are traced and passed over.
    static HRESULT Build(const ZAVIPLMCompRecordReadSet& readSet, ZAVCfgExpressionCacheImpl*& out_cache,
                         bool in_withDescription);

    /// Releases every record left in the table, and empties it.
    static HRESULT ReleaseEntryAndRemoveID(ZAVPLMIDHashTable& table);
};

/// The end of a fetch: a new handle, for the caller to delete, on the cache built from the query's answer.
ZAVCfgExpressionCache* NewExpressionCache(const support::Operation& op, const support::RecordSet& records,
                                          bool withDescription, support::Here here = {});
