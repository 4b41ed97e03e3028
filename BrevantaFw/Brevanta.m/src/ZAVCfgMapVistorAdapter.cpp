#include "ZAVCfgMapVistorAdapter.h"

using namespace support;

namespace {

PLMCfgInTraceClass s_trace("ZAVCfgMapVisitorAdapter", "CfgNav");

} // namespace

HRESULT ZAVCfgMapVisitorAdapter::ReleaseConsumed()
{
    if (m_pProcessedIds == nullptr) {
        return S_OK;
    }
    return Untraced(s_trace, [&](const Operation& op) {
        for (const ZAVPLMID& id : *m_pProcessedIds) {
            op.Info("Processed object :");
            op.Value("plmid", id);
            const Record record = RecordOf(op, kCommonWording, id, "ERROR: pCurrentRecord is a NULL pointer");
            // In this order, so that the table never holds a record that has been released.
            op.Check(m_pRecordTable->RemoveById(id), "ERROR: RemoveById FAILED.");
            record->Release();
            op.Info("removed from origine map");
        }
        m_pProcessedIds->RemoveAll();
        m_pProcessedIds = nullptr;
        return S_OK;
    });
}

ZAVPLMIDHashTableVisitor::ZAVBehaviour ZAVCfgMapVisitorAdapter::Visit(const ZAVPLMID& key, std::uint64_t& value)
{
    const ZAVCfgTraceScope scope(
        s_trace,
        "enum ZAVPLMIDHashTableVisitor::ZAVBehaviour __cdecl ZAVCfgMapVisitorAdapter::Visit(class ZAVPLMID &,unsigned __int64 &)");
    const Operation op(s_trace);
    const ZAVIPLMRecordRead* record = RecordAt(value);
    if (record == nullptr) {
        op.Error("ERROR: pCurrentRecord is a null pointer");
    }
    const ZAVBehaviour behaviour = record != nullptr ? VisitImpl(key, *record) : Conclude(E_FAIL);
    op.Status(m_rc);
    return behaviour;
}

ZAVPLMIDHashTableVisitor::ZAVBehaviour ZAVCfgMapVisitorAdapter::Conclude(HRESULT status)
{
    if (FAILED(status)) {
        m_rc = E_FAIL;
        return Stop;
    }
    return Continue;
}

void ZAVCfgMapVisitorAdapter::Consume(const ZAVPLMID& id)
{
    if (m_pProcessedIds != nullptr) {
        m_pProcessedIds->Append(id);
    }
}

const ZAVPLMType& ZAVCfgMapVisitorAdapter::TypeOf(const Operation& op, const Wording& wording, const ZAVPLMID& id,
                                                  Here here)
{
    Type& type = m_typesMet[id.Target().type];
    if (!type) {
        type = Types(op, wording).Of(id, here);
    }
    return *type;
}

Record ZAVCfgMapVisitorAdapter::RecordOf(const Operation& op, const Wording& wording, const ZAVPLMID& id,
                                         Message absent, const char* failed) const
{
    std::uint64_t value = 0;
    op.Check(m_pRecordTable->SearchById(id, value), absent.Saying(failed).Or("ERROR: SearchById FAILED."));
    op.Require(RecordAt(value), absent);
    return {op, wording, *RecordAt(value)};
}
