// What the operations of PLMCfgEeExpression do, on a formula: inherited effectivities, views, develop and simplify.
// One that fails leaves the formula as it was.
#pragma once

#include "core/Expression.h"
#include "core/src/deciding/Circuit.h"

// What this header declares serves the library alone, and stays out of its exports.
#pragma GCC visibility push(hidden)

namespace platform {

HRESULT SubstituteInherited(Formula& formula);
void DeleteInherited(Formula& formula);
HRESULT ApplyView(Formula& formula, PLMCfgExpressionView view, const PLMCfgEeExpression::ModelSet& models = {});
/// Thrown by Develop where the normal form would pass one of its limits; like Circuit::Undecided, it never leaves the
/// core.
struct TooLarge {
    enum class Limit : std::uint8_t { Terms, Criteria };
    Limit limit;
};

/// Throws TooLarge, or Circuit::Undecided where the solver meets its limit or the work of the call passes its bound.
HRESULT Develop(Formula& formula);
void Simplify(Formula& formula);

/// The error line of each limit at which an operation that develops refuses: the terms of the normal form, its criteria
/// all told, and the solver's work. Each message is one whole literal.
struct Refusals {
    const char* terms;
    const char* criteria;
    const char* work;
};

/// Decided, for work that develops: a normal form past its limits is refused too, with the line of its limit.
template <class Work>
HRESULT Decided(const Refusals& refusals, Work&& work, int line = __builtin_LINE(), const char* file = __builtin_FILE())
{
    try {
        return work();
    } catch (const TooLarge& refused) {
        WriteRefusal(refused.limit == TooLarge::Limit::Terms ? refusals.terms : refusals.criteria, line, file);
        return E_FAIL;
    } catch (const Circuit::Undecided&) {
        WriteRefusal(refusals.work, line, file);
        return E_FAIL;
    }
}

} // namespace platform

#pragma GCC visibility pop
