#pragma once

#include "BrevantaExport.h"
#include "ZAVCfgExpressionCache.h"
#include "identity/Identifiers.h"

/// The answer about a change that owns no applicability.
inline constexpr auto E_NO_APPLICABILITY = static_cast<HRESULT>(0x8000000A);

/// Questions about a change: a reference that owns an applicability, the expression of where the change applies. Any
/// thread may ask them.
class BREVANTA_EXPORT ZAVCfgChangeNavServices {
public:
    /// Gathers the applicabilities of the changes, with all that they refer to and its descriptions, in a new cache
    /// for the caller to delete. An applicability that cannot be read is traced and left out. An object that a gathered
    /// one needs, and that is unreadable or unsound, fails the whole fetch with E_FAIL, and so does a description text
    /// that cannot be read; one that its object lacks is left out.
    ///
    /// S_OK, and `out_expressionCache` is overwritten, not freed; else the status of the failing step, and it is left
    /// alone.
    static HRESULT FetchApplicabilityData(const ZAVListValZAVPLMID& in_changes,
                                          ZAVCfgExpressionCache*& out_expressionCache);

    /// Writes where the change applies as XML (docs/formats.md), as it is stored. A cache serves one thread at a
    /// time.
    ///
    /// S_OK, which alone sets the output; S_FALSE when the applicability carries no expression; E_NO_APPLICABILITY when
    /// the cache knows none that the change owns; E_FAIL for a handle without a cache; else the status of the failing
    /// step.
    static HRESULT GetApplicabilityData(const ZAVCfgExpressionCache& in_expressionCache, const ZAVPLMID& in_change,
                                        unsigned char in_withDescription,
                                        ZAVUnicodeString& out_applicabilityExpression);

    /// The instances whose effectivities name the change, directly or through the applicabilities of a chain of up to
    /// six other changes. The list must be empty on entry.
    ///
    /// S_OK when there is such an instance, S_FALSE when there is none, E_INVALIDARG when the list was not empty, else
    /// the status of the failing step. Instances appended before a failure stay.
    static HRESULT GetFilterablesImpactedByChange(const ZAVPLMID& in_change, ZAVListValZAVPLMID& out_filterables);

    /// S_OK when the change's applicability carries an expression, S_FALSE when it does not, E_NO_APPLICABILITY when
    /// the change owns none, else the status of the failing step. Of several applicabilities the last decides.
    static HRESULT HasChangeApplicabilityExpression(const ZAVPLMID& in_change);
};
