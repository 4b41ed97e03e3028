#pragma once

#include "BrevantaExport.h"
#include "ZAVCfgConstants.h"
#include "query/Records.h"

/// Questions about what models and product configurations hold. Any thread may ask them.
///
/// A record set that is handed out is the caller's to release and to check (Brevanta::CheckResults), and its records
/// show their names. The reference that receives it keeps its value when a step fails before the query runs. An
/// operation that reads the records of its own query fails with E_FAIL when the set's report holds an error. A record
/// that cannot be read, or a null one, fails the operation; none is passed over. Lists are appended to, and what was
/// appended before a failure stays. Each operation gives S_OK or the status of its failing step, unless it says more.
class BREVANTA_EXPORT ZAVCfgRetrieveModelContentFromEntity {
public:
    /// The models, and the objects and relations of the content that the ZAVCfgIncludeOption codes choose, in one
    /// query. Content of an optional type that the dictionary lacks is left out; an unknown code chooses nothing.
    static HRESULT RunNavigateFromModels(const ZAVListValZAVPLMID& in_models, ZAVRawCollint in_options,
                                         ZAVIPLMCompRecordReadSet*& out_pRecordSet);
    /// The same for one model.
    static HRESULT RunNavigateFromModel(const ZAVPLMID& in_model, ZAVRawCollint in_options,
                                        ZAVIPLMCompRecordReadSet*& out_pRecordSet);

    /// The content of the models that GetModelsFromEntity finds, which also fills the context.
    static HRESULT RunNavigateFromEntity(const ZAVPLMID& in_entity, ZAVRawCollint in_options, ZAVPLMID& out_context,
                                         ZAVIPLMCompRecordReadSet*& out_pRecordSet);
    /// The builds, product states, manufacturing plans, variants and dates of the models that GetModelsFromChange
    /// finds, which also fills the applicability.
    static HRESULT RunNavigateFromChange(const ZAVPLMID& in_change, ZAVPLMID& out_applicability,
                                         ZAVIPLMCompRecordReadSet*& out_pRecordSet);

    /// Appends the models attached to the configuration contexts of a reference. The first context goes into
    /// `out_context` if that is null. S_OK also when there is none.
    static HRESULT GetModelsFromEntity(const ZAVPLMID& in_entity, ZAVPLMID& out_context,
                                       ZAVListValZAVPLMID& out_models);
    /// The same through the applicabilities of a change.
    static HRESULT GetModelsFromChange(const ZAVPLMID& in_change, ZAVPLMID& out_applicability,
                                       ZAVListValZAVPLMID& out_models);

    /// The product configurations and their product states, in one query, with
    /// - flag off: their selected options and filter criteria. If WNZ_NoSplitQuery was set when the module loaded, also
    ///   the variants behind the selected options and, unless WNZ_NoVariantParameter was too, the variant parameters;
    /// - flag on: the states' child composition binaries, their models, and the models below those along templates.
    static HRESULT RunNavigateFromProdConfs(const ZAVListValZAVPLMID& in_productConfigurations,
                                            ZAVIPLMCompRecordReadSet*& out_pRecordSet,
                                            const unsigned char& in_loadCompositionMatrix);
    /// The same for one product configuration.
    static HRESULT RunNavigateFromProdConf(const ZAVPLMID& in_productConfiguration,
                                           ZAVIPLMCompRecordReadSet*& out_pRecordSet,
                                           const unsigned char& in_loadCompositionMatrix);

    /// Appends the selected options, the feature and option relations that they are instances of, and the feature and
    /// the option of each option relation. S_FALSE for an empty input.
    static HRESULT GetVariantsFromSelectedOptions(const ZAVListValZAVPLMID& in_selectedOptions,
                                                  ZAVListValZAVPLMID& out_ids);
    /// Appends the selected options and the variant parameters that they are instances of. S_FALSE for an empty input.
    static HRESULT GetVariantParametersFromSelectedOptions(const ZAVListValZAVPLMID& in_selectedOptions,
                                                           ZAVListValZAVPLMID& out_ids);

    /// Reads the rest of a set, which stays the caller's. Appends the identifier of every record, and the models
    /// attached to each configuration context among them, repeats included.
    static HRESULT ExtractAllIDsWithPointedDictionaries(const ZAVIPLMCompRecordReadSet& in_recordSet,
                                                        ZAVListValZAVPLMID& out_ids, ZAVListValZAVPLMID& out_models);

    /// Appends the models and the criteria that change actions depend on. S_FALSE for an empty input, E_INVALIDARG when
    /// one of them is no change action.
    static HRESULT GetDependenciesFromChanges(const ZAVListValZAVPLMID& in_changes, ZAVListValZAVPLMID& out_models,
                                              ZAVListValZAVPLMID& out_criteria);
};
