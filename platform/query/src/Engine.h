#pragma once

#include "query/src/Plan.h"
#include "query/src/Store.h"

namespace platform {

/// Whether every attribute test has the value that it needs. Only such a plan can be evaluated.
bool IsComplete(const Plan& plan);

/// The objects of the answer, once each, in the order reached.
std::vector<const Object*> Evaluate(const Plan& plan, const Store& store);

} // namespace platform
