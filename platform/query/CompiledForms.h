#pragma once

#include "identity/Identifiers.h"

class ZAVCfgInstanceInternalNavServices {
public:
    /// What it takes to filter instances. Each list is emptied and, if its flag is set, gets one entry for each
    /// instance, in their order:
    /// - `withEffectivities`: the compiled form of its effectivity, empty for none;
    /// - `withConfigurations`: the configuration or product configuration that it uses, and the compiled filter of
    ///   that; null and empty for none.
    ///
    /// An empty form lets everything pass, so none stands in for an object that cannot be read: E_INVALIDARG for what
    /// is no instance in the repository, E_ACCESSDENIED for an unreadable object, E_FAIL while the repository reports
    /// an error. The lists are then empty. Any thread may call.
    static HRESULT RetrieveCompiledForms(const ZAVListValZAVPLMID& instances, ZAVListValZAVBinary& effectivityForms,
                                         ZAVListValZAVBinary& configurationForms, ZAVListValZAVPLMID& configurations,
                                         unsigned char withEffectivities, unsigned char withConfigurations);
};
