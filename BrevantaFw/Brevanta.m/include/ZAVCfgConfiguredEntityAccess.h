#pragma once

#include "BrevantaExport.h"
#include "query/Records.h"

/// Questions about a configured entity: a core reference that carries configuration data. Any thread may ask them.
/// Beside the statuses named below, each operation gives that of a failing step, and what it wrote until then stays.
class BREVANTA_EXPORT ZAVCfgConfiguredEntityAccess {
public:
    /// Replaces the list's content with the models attached to a reference or to a core entity. A model that a
    /// reference has both through its configuration context and through a path is listed twice. A core entity reaches
    /// its models through rel_ConfigurationContext, and has none where the dictionary lacks that relation.
    ///
    /// S_OK, or S_FALSE when there is none.
    static HRESULT GetDictionaries(const ZAVPLMID& in_entity, ZAVListValZAVPLMID& out_models);

    /// What the reference has enabled.
    /// - `out_domainFlag` is bit 3 of A_Y_EffectivityKind where it stands: 0 or 8, never 1.
    /// - `out_changeControl` is A_Y_ChangeHistory or, failing that and if any criteria are enabled,
    ///   A_Y_AuthorityControl.
    /// - The ZAVCfgCriteria codes are appended to `out_criteria`. Options have the code 31, CfgCriteria_Option, and
    ///   the code 2, CfgCriteria_Evolution, comes along with any other kind.
    ///
    /// S_OK, with the outputs untouched when the repository lacks the reference; E_FAIL when it is no core reference.
    static HRESULT GetDomainsStatus(const ZAVPLMID& in_reference, unsigned char& out_domainFlag,
                                    unsigned char& out_changeControl, ZAVRawCollint& out_criteria);
    /// The same; `out_alwaysSet` becomes 1, also on failure.
    static HRESULT GetDomainsStatus(const ZAVPLMID& in_reference, unsigned char& out_domainFlag,
                                    unsigned char& out_alwaysSet, unsigned char& out_changeControl,
                                    ZAVRawCollint& out_criteria);

    /// The generic item of the reference, and the cross-revision relation that leads to it. Pass both outputs null:
    /// each is written only when found, and one that holds an identifier counts as found.
    ///
    /// S_OK, or E_FAIL when either is null at the end or when the query's answer is incomplete.
    static HRESULT GetGenericPLMItem(const ZAVPLMID& in_plmidRef, ZAVPLMID& out_genericItem,
                                     ZAVPLMID& out_xRevisionContext);

    /// Appends the instances under the references, down to a number of levels, and in step with them the compiled
    /// forms of their effectivities. A form that is absent is empty, and makes the instance effective everywhere; one
    /// that cannot be read fails the call.
    ///
    /// S_OK, also when there are none. E_INVALIDARG for an empty list or a null identifier in it. E_FAIL when an object
    /// is no core reference, and, after appending, when the two output lists differ in size. What was appended before
    /// a failure stays; after a failing read of a form the instance stays without it, and the lists are out of step.
    static HRESULT GetInstances(const ZAVListValZAVPLMID& in_entities, const int& in_nbLevels,
                                ZAVListValZAVPLMID& out_instances, ZAVListValZAVBinary& out_compiledForms);
    /// The same for the first level under one reference.
    static HRESULT GetInstances(const ZAVPLMID& in_Entity, ZAVListValZAVPLMID& out_instances,
                                ZAVListValZAVBinary& out_compiledForms);

    // Each of these is the form of ZAVCfgConfiguredEntityPrivateAccess::GetConfigurations with the same parameters,
    // without a complex identifier; see there. Lists are appended to, and S_FALSE means that they are empty after the
    // call. When the dictionary lacks the model type, the answer holds the configurations alone; a failing lookup of
    // it fails the call.

    /// The configurations and the product configurations. The caller releases the set.
    static HRESULT GetConfigurations(const ZAVPLMID& in_configuredEntity,
                                     const ZAVListValZAVString& in_configurationAttributes,
                                     const ZAVListValZAVString& in_productConfigurationAttributes,
                                     ZAVIPLMCompRecordReadSet*& out_results);

    /// The configurations, and the product configurations that have a compiled filter. The caller releases each record.
    static HRESULT GetConfigurations(const ZAVPLMID& in_configuredEntity,
                                     const ZAVListValZAVString& in_configurationAttributes,
                                     const ZAVListValZAVString& in_productConfigurationAttributes,
                                     ZAVListPtrZAVIPLMRecordRead& out_records);

    /// Those of them that pass attribute tests; E_INVALIDARG when a test lacks its operator or its value.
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

    /// The configurations alone, each with a new list of the attributes' values, which the caller deletes.
    static HRESULT GetConfigurations(const ZAVPLMID& in_configuredEntity,
                                     const ZAVListValZAVString& in_configurationAttributes,
                                     ZAVListValZAVPLMID& out_configurations,
                                     ZAVListPtrZAVListOfZAVUnicodeString& out_attributeValues);
};
