#pragma once

#include "query/src/Plan.h"
#include "query/src/Store.h"

namespace platform {

/// Whether every attribute test has the value that it needs. Only such a plan can be evaluated.
bool IsComplete(const Plan& plan);

/// The objects of the answer, once each, in the order reached.
std::vector<const Object*> Evaluate(const Plan& plan, const Store& store);

/// The ways from one object to its leaves, each with every object on it.
using Paths = std::vector<std::vector<const Object*>>;

/// The paths of each treated object that the store holds, in the order treated.
std::vector<Paths> Expand(const Plan& plan, const Store& store);

} // namespace platform
