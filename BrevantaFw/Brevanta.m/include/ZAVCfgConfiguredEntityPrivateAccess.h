#pragma once

#include "BrevantaExport.h"
#include "query/Records.h"

/// The configurations and the effectivities of a configured entity, for the platform's own modules. Any thread may
/// ask. Each operation gives E_FAIL when the entity is no core reference, and the status of the failing step when one
/// fails.
///
/// The configurations are those that the entity owns. Its product configurations are those of the product states of
/// its attached models and, with branching on, of their main products. When the dictionary lacks the model type, the
/// answer holds the configurations alone and is no failure; a failing lookup of it fails the operation.
///
/// Records show the requested attributes, or A_name when none is; those of product configurations also show
/// A_FilterCompiledForm. Output lists are appended to, what was appended before a failure stays, and S_FALSE means
/// that the list is empty after the call.
class BREVANTA_EXPORT ZAVCfgConfiguredEntityPrivateAccess {
public:
    /// All configurations and, if `in_complexPLMID` is null, all product configurations; S_OK also when there are none.
    /// The caller releases the set that it is given, also after a failure; a failure before the query leaves the
    /// pointer as it was.
    static HRESULT GetConfigurations(const ZAVPLMID& in_configuredEntity,
                                     const ZAVListValZAVString& in_configurationAttributes,
                                     const ZAVListValZAVString& in_productConfigurationAttributes,
                                     ZAVIPLMCompRecordReadSet*& out_results, const ZAVPLMID& in_complexPLMID);

    /// The configurations, and the product configurations that have a compiled filter. If `in_complexPLMID` is not
    /// null, only the configurations that point at that complex identifier. The caller releases each record.
    static HRESULT GetConfigurations(const ZAVPLMID& in_configuredEntity,
                                     const ZAVListValZAVString& in_configurationAttributes,
                                     const ZAVListValZAVString& in_productConfigurationAttributes,
                                     ZAVListPtrZAVIPLMRecordRead& out_records, const ZAVPLMID& in_complexPLMID);

    /// The configurations, and the product configurations that have a compiled filter, that pass the tests of their
    /// kind: all of them or, with `in_orMode`, any. A test is an attribute with the operator and the value at its
    /// position; the operators are the platform's. E_INVALIDARG when a test lacks either. The caller releases each
    /// record.
    static HRESULT GetConfigurations(const ZAVPLMID& in_configuredEntity,
                                     const ZAVListValZAVString& in_configurationAttributes,
                                     const ZAVListValZAVString& in_configurationFilterAttributes,
                                     const ZAVListValZAVUnicodeString& in_configurationFilterOperators,
                                     const ZAVListValZAVUnicodeString& in_configurationFilterValues,
                                     const ZAVListValZAVString& in_productConfigurationAttributes,
                                     const ZAVListValZAVString& in_productConfigurationFilterAttributes,
                                     const ZAVListValZAVUnicodeString& in_productConfigurationFilterOperators,
                                     const ZAVListValZAVUnicodeString& in_productConfigurationFilterValues,
                                     const unsigned char& in_caseSensitive, const int& in_orMode,
                                     ZAVListPtrZAVIPLMRecordRead& out_records);

    /// The configurations or, if `in_complexPLMID` is not null, those that point at that complex identifier. Each gets
    /// a new list of the attributes' values, which the caller deletes; an attribute without a value gives the empty
    /// text.
    static HRESULT GetConfigurations(const ZAVPLMID& in_configuredEntity,
                                     const ZAVListValZAVString& in_configurationAttributes,
                                     ZAVListValZAVPLMID& out_configurations,
                                     ZAVListPtrZAVListOfZAVUnicodeString& out_attributeValues,
                                     const ZAVPLMID& in_complexPLMID);

    /// S_OK when an effectivity of the entity uses the model, by itself or through an applicability or a change
    /// action; S_FALSE when none does.
    static HRESULT GetConfiguredEntityEffectivities(const ZAVPLMID& in_ConfiguredEntity,
                                                    const ZAVPLMID& in_ModelDictionary);
};
