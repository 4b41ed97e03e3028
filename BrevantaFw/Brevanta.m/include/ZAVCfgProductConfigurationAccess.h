#pragma once

#include "BrevantaExport.h"
#include "identity/Identifiers.h"

/// Questions about a product configuration. Any thread may ask them.
class BREVANTA_EXPORT ZAVCfgProductConfigurationAccess {
public:
    ZAVCfgProductConfigurationAccess();
    virtual ~ZAVCfgProductConfigurationAccess();

    /// Appends the models that the product configuration belongs to: those that hold its product state or, with
    /// branching on, have it as their main product.
    ///
    /// S_OK when this call appended a model, S_FALSE when it did not, E_FAIL when the object is no product
    /// configuration, else the status of the failing step. Models appended before a failure stay.
    static HRESULT GetModel(const ZAVPLMID& in_productConfiguration, ZAVListValZAVPLMID& out_listModels);
};
