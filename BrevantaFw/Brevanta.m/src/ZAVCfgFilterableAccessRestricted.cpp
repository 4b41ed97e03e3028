#include "ZAVCfgFilterableAccessRestricted.h"

#include "support/Query.h"

using namespace support;

namespace {

PLMCfgInTraceClass s_trace("ZAVCfgFilterableAccessRestricted", "CfgNav");

constexpr Wording kWording = {
    .statementNull = "st is a NULL pointer.",
    .resultsNull = "piResults is a NULL pointer.",
    .idTypeFailed = "ERROR:  GetType  FAILED.",
};

} // namespace

HRESULT ZAVCfgFilterableAccessRestricted::GetFilterableEffectivity(const ZAVListValZAVPLMID& in_instances,
                                                                   ZAVListValZAVPLMID& out_effectivities)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgFilterableAccessRestricted::GetFilterableEffectivity(const class ZAVListValZAVPLMID &,class ZAVListValZAVPLMID &)";
    return Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        out_effectivities.RemoveAll();
        op.Require(!in_instances.IsEmpty(), "ERROR: Input instances list is EMPTY -> return E_FAIL.");
        const Types types(op, kWording);
        for (const ZAVPLMID& object : in_instances) {
            op.Require(types.IdOf(object).HasSameCoreType(ZAVPLMTypeId_CoreInstance) == S_OK,
                       "ERROR:  Check  if  reference  PLMID  is  of  PLMCoreInstance  type  FAILED.");
        }
        const Type instance = types.Core(PLMCoreInstanceName, "ERROR: NULL pointer", "ERROR: GetPLMType FAILED.");
        const Type effectivity = types.Core(WKMCfgEffectivityName, "ERROR: NULL pointer");

        const Query query(op, kWording);
        query.Mode(Navigate).Select(effectivity, A_PLM_ExternalID).Treat(in_instances);
        query.Where().Hop(instance, effectivity, PointedAtBy);

        for (const Record& record : query.Run()) {
            out_effectivities.Append(record.Id());
        }
        return S_OK;
    });
}
