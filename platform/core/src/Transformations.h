// What the operations of PLMCfgEeExpression do, on a formula: inherited effectivities, views, develop and simplify.
// One that fails leaves the formula as it was.
#pragma once

#include "core/Expression.h"

// What this header declares serves the library alone, and stays out of its exports.
#pragma GCC visibility push(hidden)

namespace platform {

HRESULT SubstituteInherited(Formula& formula);
void DeleteInherited(Formula& formula);
HRESULT ApplyView(Formula& formula, PLMCfgExpressionView view, const PLMCfgEeExpression::ModelSet& models = {});
HRESULT Develop(Formula& formula);
void Simplify(Formula& formula);

} // namespace platform

#pragma GCC visibility pop
