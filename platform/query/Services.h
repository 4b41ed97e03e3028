#pragma once

#include "query/Expand.h"
#include "query/Statements.h"

class ZAVIPLMCompMetaDataService : public ZAVBaseUnknown {
public:
    /// S_FALSE and null for a type that the dictionary lacks.
    virtual HRESULT GetPLMTypeFromTypeId(const ZAVPLMTypeId& id, ZAVPLMType*& type) const = 0;
};

class ZAVIPLMCompStatementService : public ZAVBaseUnknown {
public:
    /// The name may be null.
    virtual HRESULT CreateStatement(const char* name, ZAVIPLMCompStatement*& statement) const = 0;
};

/// The way in. Any thread may call, and releases what it gets.
class ZAVPLMComponentServices {
public:
    static HRESULT GetMetaDataService(ZAVIPLMCompMetaDataService*& service);
    static HRESULT GetStatementService(ZAVIPLMCompStatementService*& service);
    static HRESULT GetExpandService(ZAVIPLMCompExpandService*& service);
    static HRESULT GetPLMErrorStack(ZAVIPLMErrorStack*& stack);
};
