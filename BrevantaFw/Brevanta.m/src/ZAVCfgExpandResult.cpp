#include "ZAVCfgExpandResult.h"

#include "runtime/LeakTracker.h"
#include "support/Registration.h"
#include "support/Types.h"

#include <new>

using namespace support;

namespace {

PLMCfgInTraceClass s_trace("ZAVCfgExpandResult", "CfgNav");
constinit ZAVOmxMlkTracker s_tracker;

ZAVOMModule* RegisterTIEZAVIPLMExpandResultHandlerZAVCfgExpandResult()
{
    ZAVFillDictionary::Register(ZAVCfgExpandResult::MetaObject(), ZAVIPLMExpandResultHandler::MetaObject(),
                                CreateTIEZAVIPLMExpandResultHandlerZAVCfgExpandResult);
    return &g_module;
}

ZAVOMModule* RegisterTIEZAVICfgExpandResultZAVCfgExpandResult()
{
    ZAVFillDictionary::Register(ZAVCfgExpandResult::MetaObject(), ZAVICfgExpandResult::MetaObject(),
                                CreateTIEZAVICfgExpandResultZAVCfgExpandResult);
    return &g_module;
}

BREVANTA_REGISTRATION ZAVOMRegistration s_registrations[] = {RegisterTIEZAVIPLMExpandResultHandlerZAVCfgExpandResult,
                                                             RegisterTIEZAVICfgExpandResultZAVCfgExpandResult};

const ZAVOMModuleInfo s_moduleInfo(&g_tableStart, &g_tableEnd);

/// The whole of an event that means nothing to the handler.
HRESULT OnlyTrace(const char* signature, Here here = {})
{
    const ZAVCfgTraceScope scope(s_trace, signature, here);
    return S_OK;
}

ZAVUnicodeString DumpOf(const ZAVPLMID& id)
{
    ZAVUnicodeString dump;
    id.GetUnicodeDump(dump);
    return dump;
}

} // namespace

ZAVOMModule support::g_module(s_moduleInfo);

ZAVMetaClass* ZAVCfgExpandResult::MetaObject()
{
    static ZAVMetaClass* const metaClass = ZAVMetaClass::OfImplementation("ZAVCfgExpandResult", kFramework);
    return metaClass;
}

HRESULT ZAVCfgExpandResult::GetExpandResult(ZAVIPLMExpandResultHandler*& out_handler)
{
    const ZAVCfgTraceScope scope(
        s_trace, "long __cdecl ZAVCfgExpandResult::GetExpandResult(class ZAVIPLMExpandResultHandler *&)");
    out_handler = new (std::nothrow) ZAVCfgExpandResult;
    return S_OK;
}

ZAVCfgExpandResult::ZAVCfgExpandResult()
{
    const unsigned number = ++s_tracker.creationCount;
    if (number == 1) {
        ZAVOmxMlkTracker::Register(s_tracker, MetaObject());
    }
    if (auto* observer = s_tracker.lifecycleObserver.load()) {
        observer->Created(*this, number);
    }
}

ZAVCfgExpandResult::~ZAVCfgExpandResult()
{
    const ZAVCfgTraceScope scope(s_trace, "__cdecl ZAVCfgExpandResult::~ZAVCfgExpandResult(void)");
    if (auto* observer = s_tracker.lifecycleObserver.load()) {
        observer->Destroyed(*this);
    }
}

unsigned long ZAVCfgExpandResult::AddRef() const
{
    if (auto* observer = s_tracker.referenceObserver.load()) {
        observer->Taking(*this, ReferenceCount());
    }
    return ZAVBaseUnknown::AddRef();
}

unsigned long ZAVCfgExpandResult::Release() const
{
    if (auto* observer = s_tracker.referenceObserver.load()) {
        observer->Dropping(*this, ReferenceCount());
    }
    return ZAVBaseUnknown::Release();
}

HRESULT ZAVCfgExpandResult::StartResult(int /*blockCount*/)
{
    const ZAVCfgTraceScope scope(s_trace, "long __cdecl ZAVCfgExpandResult::StartResult(int)");
    m_keptRecords.clear();
    return S_OK;
}

HRESULT ZAVCfgExpandResult::EndResult(int /*pathCount*/)
{
    return OnlyTrace("long __cdecl ZAVCfgExpandResult::EndResult(int)");
}

HRESULT ZAVCfgExpandResult::StartBlock()
{
    return OnlyTrace("long __cdecl ZAVCfgExpandResult::StartBlock(void)");
}

HRESULT ZAVCfgExpandResult::EndBlock(int /*pathCount*/)
{
    return OnlyTrace("long __cdecl ZAVCfgExpandResult::EndBlock(int)");
}

HRESULT ZAVCfgExpandResult::StartPath(int /*recordCount*/)
{
    const ZAVCfgTraceScope scope(s_trace, "long __cdecl ZAVCfgExpandResult::StartPath(int)");
    m_pathInstanceId = ZAVPLMID_Null;
    m_pPendingRecord = {};
    return S_OK;
}

HRESULT ZAVCfgExpandResult::EndPath()
{
    const ZAVCfgTraceScope scope(s_trace, "long __cdecl ZAVCfgExpandResult::EndPath(void)");
    if (m_pPendingRecord) {
        m_keptRecords.push_back(std::exchange(m_pPendingRecord, {}));
    }
    Operation(s_trace).Value("uID", [&] { return DumpOf(m_pathInstanceId); });
    return S_OK;
}

HRESULT ZAVCfgExpandResult::Record(ZAVIPLMRecordRead* iRecord, unsigned char /*isLeaf*/)
{
    constexpr auto kSignature = "long __cdecl ZAVCfgExpandResult::Record(class ZAVIPLMRecordRead *,unsigned char)";
    return Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        op.Require(iRecord, "ERROR: iRecord is a null pointer");
        ZAVPLMID id;
        op.Check(iRecord->GetPLMID(id), "ERROR: GetPLMID failed");
        const ZAVPLMTypeId type = Types(op, kCommonWording).IdOf(id);

        static const ZAVPLMTypeH productConfigurationKind(entity_ProductConfiguration);
        if (IsKindOf(type, ZAVPLMTypeId_CoreInstance)) {
            op.Info("inst");
            m_pathInstanceId = id;
        } else if (IsKindOf(type, ZAVPLMTypeId_WKMCfgConfiguration)) {
            op.Info("conf");
            m_pPendingRecord = ZAVOmxSR<ZAVIPLMRecordRead>::Share(iRecord);
        } else if (IsKindOf(type, productConfigurationKind)) {
            op.Info("prod conf");
            m_pPendingRecord = ZAVOmxSR<ZAVIPLMRecordRead>::Share(iRecord);
        }
        return S_OK;
    });
}

HRESULT ZAVCfgExpandResult::GlobalReport(ZAVIPLMError* /*report*/)
{
    return OnlyTrace("long __cdecl ZAVCfgExpandResult::GlobalReport(class ZAVIPLMError *)");
}

HRESULT ZAVCfgExpandResult::Read(ZAVListPtrZAVIPLMRecordRead& out_records) const
{
    const ZAVCfgTraceScope scope(s_trace, "long __cdecl ZAVCfgExpandResult::Read(class ZAVListPtrZAVIPLMRecordRead &)");
    for (const auto& record : m_keptRecords) {
        out_records.Append(record.get());
        record->AddRef();
    }
    return S_OK;
}

ZAVMetaClass* TIEZAVIPLMExpandResultHandlerZAVCfgExpandResult::MetaObject()
{
    static ZAVMetaClass* const metaClass =
        ZAVMetaClass::OfTie(ZAVIPLMExpandResultHandler::MetaObject(), ZAVCfgExpandResult::MetaObject());
    return metaClass;
}

ZAVMetaClass* TIEZAVICfgExpandResultZAVCfgExpandResult::MetaObject()
{
    static ZAVMetaClass* const metaClass =
        ZAVMetaClass::OfTie(ZAVICfgExpandResult::MetaObject(), ZAVCfgExpandResult::MetaObject());
    return metaClass;
}

IUnknown* CreateTIEZAVIPLMExpandResultHandlerZAVCfgExpandResult(ZAVBaseUnknown* implementation,
                                                                ZAVBaseUnknown* /*outer*/)
{
    return new (std::nothrow) TIEZAVIPLMExpandResultHandlerZAVCfgExpandResult(implementation);
}

IUnknown* CreateTIEZAVICfgExpandResultZAVCfgExpandResult(ZAVBaseUnknown* implementation, ZAVBaseUnknown* /*outer*/)
{
    return new (std::nothrow) TIEZAVICfgExpandResultZAVCfgExpandResult(implementation);
}
