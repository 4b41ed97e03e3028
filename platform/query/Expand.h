#pragma once

#include "query/Statements.h"
#include "runtime/MetaClass.h"

inline constexpr GUID IID_ZAVIPLMExpandResultHandler = {
    0x5E1D7A30, 0x41C6, 0x4F0B, {0x9A, 0x27, 0xD3, 0x68, 0x0C, 0xB5, 0x7E, 0x14}};

/// Is told the paths of an expand, on the thread that asked for it: a result is made of one block for each treated
/// object, a block of paths, and a path of records. It takes a reference to each record that it keeps.
class ZAVIPLMExpandResultHandler : public ZAVBaseUnknown {
public:
    static ZAVMetaClass* MetaObject();

    virtual HRESULT StartResult(int blockCount) = 0;
    virtual HRESULT EndResult(int pathCount) = 0;
    virtual HRESULT StartBlock() = 0;
    virtual HRESULT EndBlock(int pathCount) = 0;
    virtual HRESULT StartPath(int recordCount) = 0;
    virtual HRESULT EndPath() = 0;
    virtual HRESULT Record(ZAVIPLMRecordRead* record, unsigned char isLeaf) = 0;
    /// The error that concerns the whole result, if there is one, just before EndResult.
    virtual HRESULT GlobalReport(ZAVIPLMError* report) = 0;
};

/// docs/queries.md says which paths an expand reports.
class ZAVIPLMCompExpandService : public ZAVBaseUnknown {
public:
    virtual HRESULT CreateExpandFilter(ZAVIPLMCompQueryFilter*& filter) const = 0;

    /// The handler's first failure ends the expand and is its status. E_FAIL when the result is incomplete,
    /// E_INVALIDARG for a null argument and when a test lacks its value.
    virtual HRESULT Expand(const ZAVIPLMCompQueryFilter* filter, ZAVIPLMExpandResultHandler* handler) const = 0;
};
