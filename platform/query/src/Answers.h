#pragma once

#include "query/src/Plan.h"
#include "query/src/Store.h"

namespace platform {

/// A record set of objects of the store, with one reference for the caller.
ZAVIPLMCompRecordReadSet* NewRecordSet(std::shared_ptr<const Store> store, std::vector<const Object*> objects,
                                       Selection selection);

} // namespace platform
