#pragma once

#include "ZAVICfgExpandResult.h"
#include "query/Expand.h"
#include "runtime/Tie.h"

#include <vector>

/// Handles an expand by keeping, of each path, the last configuration or product configuration on it. It serves one
/// expand at a time, on one thread, and shows what it kept through ZAVICfgExpandResult.
class ZAVCfgExpandResult final : public ZAVIPLMExpandResultHandler {
public:
    static ZAVMetaClass* MetaObject();

    /// A new handler with one reference, the caller's, or null when there is no memory for one. Always S_OK.
    static HRESULT GetExpandResult(ZAVIPLMExpandResultHandler*& out_handler);

    unsigned long AddRef() const override;
    unsigned long Release() const override;
    ZAVMetaClass* GetMetaObject() const override { return MetaObject(); }

    HRESULT StartResult(int blockCount) override;
    HRESULT EndResult(int pathCount) override;
    HRESULT StartBlock() override;
    HRESULT EndBlock(int pathCount) override;
    HRESULT StartPath(int recordCount) override;
    HRESULT EndPath() override;
    /// The only one that can fail, and then it changes nothing.
    HRESULT Record(ZAVIPLMRecordRead* iRecord, unsigned char isLeaf) override;
    HRESULT GlobalReport(ZAVIPLMError* report) override;

    /// See ZAVICfgExpandResult.
    HRESULT Read(ZAVListPtrZAVIPLMRecordRead& out_records) const;

private:
    ZAVCfgExpandResult();
    ~ZAVCfgExpandResult() override;

    ZAVPLMID m_pathInstanceId;                    ///< the last instance on the current path
    ZAVOmxSR<ZAVIPLMRecordRead> m_pPendingRecord; ///< what is kept of the current path if it ends here
    std::vector<ZAVOmxSR<ZAVIPLMRecordRead>> m_keptRecords;
};

class TIEZAVIPLMExpandResultHandlerZAVCfgExpandResult final
    : public ZAVTie<TIEZAVIPLMExpandResultHandlerZAVCfgExpandResult, ZAVIPLMExpandResultHandler, ZAVCfgExpandResult> {
public:
    using ZAVTie::ZAVTie;

    BREVANTA_EXPORT static ZAVMetaClass* MetaObject();

    HRESULT StartResult(int blockCount) override { return Target().StartResult(blockCount); }
    HRESULT EndResult(int pathCount) override { return Target().EndResult(pathCount); }
    HRESULT StartBlock() override { return Target().StartBlock(); }
    HRESULT EndBlock(int pathCount) override { return Target().EndBlock(pathCount); }
    HRESULT StartPath(int recordCount) override { return Target().StartPath(recordCount); }
    HRESULT EndPath() override { return Target().EndPath(); }
    HRESULT Record(ZAVIPLMRecordRead* record, unsigned char isLeaf) override { return Target().Record(record, isLeaf); }
    HRESULT GlobalReport(ZAVIPLMError* report) override { return Target().GlobalReport(report); }
};

class TIEZAVICfgExpandResultZAVCfgExpandResult final
    : public ZAVTie<TIEZAVICfgExpandResultZAVCfgExpandResult, ZAVICfgExpandResult, ZAVCfgExpandResult> {
public:
    using ZAVTie::ZAVTie;

    BREVANTA_EXPORT static ZAVMetaClass* MetaObject();

    HRESULT Read(ZAVListPtrZAVIPLMRecordRead& out_records) override { return Target().Read(out_records); }
};

/// Each gives a new tie to a ZAVCfgExpandResult with one reference, the caller's, or null when there is no memory.
BREVANTA_EXPORT IUnknown* CreateTIEZAVIPLMExpandResultHandlerZAVCfgExpandResult(ZAVBaseUnknown* implementation,
                                                                                ZAVBaseUnknown* outer);
BREVANTA_EXPORT IUnknown* CreateTIEZAVICfgExpandResultZAVCfgExpandResult(ZAVBaseUnknown* implementation,
                                                                         ZAVBaseUnknown* outer);
