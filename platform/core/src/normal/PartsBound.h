// The bound on the terms of every normal form from parts of a formula that share no line. A bound that passes the size
// of a normal form lets develop refuse before it finds the terms.
#pragma once

#include "core/src/normal/Develop.h"
#include "core/src/normal/LeastTerms.h"
#include "core/src/normal/Merged.h"

// What this header declares serves the library alone, and stays out of its exports.
#pragma GCC visibility push(hidden)

namespace platform::develop {

/// Whether the bound by parts that share no line passes the size of a normal form; the least terms of each part come
/// from `least`.
bool IsTooLargeByParts(const Merged& merged, LeastTerms& least);

} // namespace platform::develop

#pragma GCC visibility pop
