#pragma once

#include "query/src/Plan.h"

#include <memory>

namespace platform {

/// The interface through which a caller fills a plan, with one reference for the caller.
ZAVIPLMCompQueryFilter* NewQueryFilter(std::shared_ptr<Plan> plan);

} // namespace platform
