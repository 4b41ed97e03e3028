#pragma once

#include "identity/Links.h"

// Every pointer handed out here is the caller's: interfaces are released, everything else is deleted.

class ZAVIPLMError : public ZAVBaseUnknown {
public:
    virtual HRESULT GetSeverity(int& severity) const = 0;
    virtual HRESULT GetErrorText(ZAVUnicodeString*& text) const = 0;
    virtual HRESULT GetDiagnostic(ZAVUnicodeString*& diagnostic) const = 0;
    virtual HRESULT GetErrorCode(ZAVString*& code, ZAVString*& catalog) const = 0;
};

/// The errors of the calling thread's last query.
class ZAVIPLMErrorStack : public ZAVBaseUnknown {
public:
    virtual HRESULT GetErrorCount(int& count) const = 0;
    /// Takes the newest error off the stack; S_FALSE and null when there is none.
    virtual HRESULT GetError(ZAVIPLMError*& error) = 0;
};

/// An attribute that is absent or was not selected reads as S_OK with null, or with 0. Every attribute can be read as
/// text; reading one as any other type than its own gives E_INVALIDARG.
class ZAVIPLMAttributeRead : public ZAVBaseUnknown {
public:
    virtual HRESULT GetStringValue(std::string_view attribute, ZAVUnicodeString*& value) const = 0;
    virtual HRESULT GetBinaryValue(std::string_view attribute, ZAVBinary*& value) const = 0;
    virtual HRESULT GetIntValue(std::string_view attribute, int& value) const = 0;
    virtual HRESULT GetBooleanValue(std::string_view attribute, unsigned char& value) const = 0;
};

/// One object in the answer to a query. Positions count from 1.
class ZAVIPLMRecordRead : public ZAVBaseUnknown {
public:
    virtual HRESULT GetPLMID(ZAVPLMID& identifier) const = 0;

    /// S_OK and null for a sound record; S_FALSE and the error for an object that could not be read.
    virtual HRESULT GetLocalError(ZAVIPLMError*& error) const = 0;

    /// The object's own attributes, or those of an extension. S_FALSE and null when it does not carry the extension,
    /// E_ACCESSDENIED for an error record.
    virtual HRESULT GetAttributeAccess(ZAVIPLMAttributeRead*& reader, const ZAVPLMTypeId* extension) const = 0;
    virtual HRESULT GetExtensionAttributeAccess(ZAVIPLMAttributeRead*& reader, const ZAVPLMType* extension) const = 0;

    /// The object at the link A_Y_Owner, A_from or A_to; S_FALSE and the null identifier when there is none.
    virtual HRESULT GetAssociatedObject(std::string_view role, ZAVPLMID& object) const = 0;

    virtual HRESULT SemanticRelationCount(int& count) const = 0;
    virtual HRESULT GetSemanticRelation(int position, ZAVPLMID& target, ZAVPLMSemanticRelationData*& data) const = 0;
    virtual HRESULT GetSRList(ZAVListPtrZAVPLMSemanticRelation& relations) const = 0;

    virtual HRESULT PathDataHCount(int& count) const = 0;
    virtual HRESULT GetPathDataH(int position, ZAVPLMPathDataH& path) const = 0;
};

/// Does not own the records it points to.
using ZAVListPtrZAVIPLMRecordRead = ZAVListVal<ZAVIPLMRecordRead*>;

/// The answer to a query, read once, by one thread at a time.
class ZAVIPLMCompRecordReadSet : public ZAVBaseUnknown {
public:
    /// S_OK with a record, S_FALSE after the last.
    virtual HRESULT Next(ZAVIPLMRecordRead*& record) const = 0;

    /// S_OK, with the error that concerns the whole answer or with null.
    virtual HRESULT GetReport(ZAVIPLMError*& report) const = 0;
};

namespace Brevanta {

/// S_OK unless the set is null or its report holds an error. Does not advance the set.
HRESULT CheckResults(const ZAVIPLMCompRecordReadSet* records);

} // namespace Brevanta
