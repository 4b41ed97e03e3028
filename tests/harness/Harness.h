/*
 * Gathers what the tests share, from trace capture and the call probe to the sample line and the
 * printers, and adds small helpers for record sets and switches.
 */
#pragma once

#include "harness/Printers.h"
#include "harness/TraceCapture.h"
#include "identity/Switches.h"
#include "query/Records.h"
#include "sample/ProductLine.h"
#include "system/Out.h"
#include "system/host/CallProbe.h"

#include <gmock/gmock.h>

using platform::Out;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

using RecordSetPtr = ZAVOmxSR<ZAVIPLMCompRecordReadSet>;

/// The identifiers of the records that a set has left.
inline ZAVListValZAVPLMID IdsOf(const ZAVIPLMCompRecordReadSet& records)
{
    ZAVListValZAVPLMID ids;
    // Next moves the set on, so a second pass over it finds nothing.
    for (ZAVOmxSR<ZAVIPLMRecordRead> record; records.Next(Out(record)) == S_OK;) {
        ZAVPLMID id;
        record->GetPLMID(id);
        ids.Append(id);
    }
    return ids;
}

inline bool IsBranchingOn()
{
    return ZAVCfgInfraServices::GetBranchingVar() != 0;
}
