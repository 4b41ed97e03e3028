#pragma once

#include "BrevantaExport.h"
#include "query/Records.h"

/// {C3B4B244-9EAA-48D3-85B1-6BE083DB263E}
extern "C" BREVANTA_EXPORT GUID IID_ZAVICfgExpandResult;

/// What the module's expand handler has collected. Ask the handler for it with QueryInterface, and use it on one
/// thread at a time.
class ZAVICfgExpandResult : public ZAVBaseUnknown {
public:
    /// Not exported: outside the module, ask ZAVOMDictionary::FindInterface.
    static ZAVMetaClass* MetaObject();

    /// Appends the last configuration or product configuration of each path of the last expand that met one, each
    /// with a reference that the caller releases. A second call hands out the same records again. Always S_OK.
    virtual HRESULT Read(ZAVListPtrZAVIPLMRecordRead& out_records) = 0;
};
