#pragma once

#include "query/src/Plan.h"
#include "query/src/Store.h"

namespace platform {

/// What a set, its records and their readers share, and keep alive.
struct Source {
    std::shared_ptr<const Store> store;
    Selection selection;
};

using SharedSource = std::shared_ptr<const Source>;

/// The record of an object of the source's store, with one reference for the caller.
ZAVIPLMRecordRead* NewRecord(SharedSource source, const Object& object);

/// The error of an answer that is incomplete for this reason, with one reference for the caller; null without a reason.
ZAVIPLMError* NewReport(const ZAVUnicodeString& reason);

/// A record set of objects of the store, with one reference for the caller.
ZAVIPLMCompRecordReadSet* NewRecordSet(std::shared_ptr<const Store> store, std::vector<const Object*> objects,
                                       Selection selection);

} // namespace platform
