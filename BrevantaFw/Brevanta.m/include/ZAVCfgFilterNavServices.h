#pragma once

#include "BrevantaExport.h"
#include "core/FilterConfig.h"

/// Builds configuration filters, on any thread. `out_filter` must be null on entry (else E_INVALIDARG), and only a
/// success sets it; the caller then releases the filter.
class BREVANTA_EXPORT ZAVCfgFilterNavServices {
public:
    /// The filter of a configuration or a product configuration, with the compiled form stored on it. The form is empty
    /// when the repository lacks the object, and for a configuration that has none.
    ///
    /// S_OK; E_INVALIDARG for the null identifier or another kind of object; E_FAIL for a product configuration without
    /// a compiled form; else the status of the failing step.
    static HRESULT BuildConfigFilter(const ZAVPLMID& in_configuration, ZAVIPLMFilterConfig*& out_filter);

    /// A filter whose engineering-activation expression is always true, as a compiled form and as XML.
    ///
    /// S_OK, or the status of the failing step.
    static HRESULT BuildEngineeringActivationFilter(ZAVIPLMFilterConfig*& out_filter);
};
