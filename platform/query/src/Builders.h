#pragma once

#include "query/src/Plan.h"

#include <memory>

namespace platform {

/// The interface through which a caller fills a plan, with one reference for the caller.
ZAVIPLMCompQueryFilter* NewQueryFilter(std::shared_ptr<Plan> plan);

/// The plan behind a filter; null for a filter that NewQueryFilter did not make.
const Plan* PlanOf(const ZAVIPLMCompQueryFilter* filter);

} // namespace platform
