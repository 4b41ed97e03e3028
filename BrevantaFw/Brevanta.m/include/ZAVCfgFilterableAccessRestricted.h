#pragma once

#include "BrevantaExport.h"
#include "identity/Identifiers.h"

/// Questions about filterable objects that only the platform's own clients ask. Any thread may ask them.
class BREVANTA_EXPORT ZAVCfgFilterableAccessRestricted {
public:
    /// Empties the list, then gives the effectivity objects of the instances. An instance without one adds nothing.
    ///
    /// S_OK, E_FAIL when there is no input or one is no instance, else the status of the failing step. Effectivities
    /// appended before a failure stay.
    static HRESULT GetFilterableEffectivity(const ZAVListValZAVPLMID& in_instances,
                                            ZAVListValZAVPLMID& out_effectivities);
};
