#pragma once

#include "BrevantaExport.h"
#include "query/Records.h"

/// Which configurations instances use, through their instance configurations. Any thread may ask.
///
/// Each operation gives E_FAIL when an object is no core instance, and the status of the failing step when one fails.
/// Finding nothing is S_OK. Those that take attribute names give E_INVALIDARG when they get none at all.
class BREVANTA_EXPORT ZAVCfgConfiguredEntityUsageAccess {
public:
    /// The configurations, each once, showing the attributes. The caller releases the set that it is given, also
    /// after a failure; a failure before the query leaves the pointer as it was.
    static HRESULT GetConfiguration(const ZAVListValZAVPLMID& in_instances, ZAVListValZAVString& in_attributes,
                                    ZAVIPLMCompRecordReadSet*& out_results);

    /// The same for configurations and product configurations. A kind whose list of attributes is empty is left out.
    static HRESULT GetConfigurations(const ZAVListValZAVPLMID& in_instances,
                                     const ZAVListValZAVString& in_configurationAttributes,
                                     const ZAVListValZAVString& in_productConfigurationAttributes,
                                     ZAVIPLMCompRecordReadSet*& out_results);

    /// Appends a record for each use, in the order of the instances, so a configuration that two of them use comes
    /// twice. The caller releases each record. A failure appends nothing.
    static HRESULT GetConfigurations(const ZAVListValZAVPLMID& in_instances,
                                     const ZAVListValZAVString& in_configurationAttributes,
                                     const ZAVListValZAVString& in_productConfigurationAttributes,
                                     ZAVListPtrZAVIPLMRecordRead& out_records);

    /// Replaces the list's content with A_Y_hasConfigStaticMapping of each instance, position for position; false for
    /// a complex identifier and for an instance that the repository lacks. A failure leaves the list empty.
    static HRESULT HasConfiguration(const ZAVListValZAVPLMID& in_instances, ZAVListValZAVBoolean& out_flags);
};
