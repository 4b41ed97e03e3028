#pragma once

#include "identity/Identifiers.h"
#include "system/Collections.h"

/// The hook through which the platform's filtering has a compiled filter completed before applying it.
class ZAVAdpConfigFilterCompletion {
public:
    virtual ~ZAVAdpConfigFilterCompletion();

    virtual HRESULT CompleteFilterCompiledForm(const ZAVBinary& in, ZAVBinary& out) = 0;

protected:
    ZAVAdpConfigFilterCompletion() = default;
    ZAVAdpConfigFilterCompletion(const ZAVAdpConfigFilterCompletion&) = default;
    ZAVAdpConfigFilterCompletion& operator=(const ZAVAdpConfigFilterCompletion&) = default;
};

/// Gives each key the object whose physical identifier it is, or the null identifier. S_FALSE when a key names none.
HRESULT ZAVAdpQueryPLMIDByPhysicalId(ZAVOmxOHMap<ZAVPLMID_Any, ZAVPLMID>& objects);
