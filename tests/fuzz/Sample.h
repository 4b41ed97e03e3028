#pragma once

#include "sample/ProductLine.h"

namespace fuzz {

/// The sample product line, made at the first call and kept to the end of the process, whose exit does not wait for
/// it. The linked forms name its objects by their keys, which depend on the order in which the process made them: so
/// nothing else may fill a repository before it, nor beside it.
const sample::ProductLine& TheProductLine();

} // namespace fuzz
