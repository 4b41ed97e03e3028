#pragma once

#include "BrevantaExport.h"
#include "identity/Identifiers.h"

/// The answer about a change that owns no applicability.
inline constexpr auto E_NO_APPLICABILITY = static_cast<HRESULT>(0x8000000A);

/// Questions about a change: a reference that owns an applicability, the expression of where the change applies. Any
/// thread may ask them.
class BREVANTA_EXPORT ZAVCfgChangeNavServices {
public:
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
