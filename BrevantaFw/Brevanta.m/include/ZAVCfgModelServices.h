#pragma once

#include "BrevantaExport.h"
#include "ZAVCfgConstants.h"
#include "ZAVListValZAVCfgDictionaryInfo.h"
#include "core/Values.h"

#include <map>
#include <vector>

/// Questions about models. Each operation gives E_INVALIDARG for an empty list of models and for an object that is no
/// model, and the status of its failing step: a record of the answer that cannot be read, or an answer whose report
/// holds an error, fails the call rather than being passed over. Any thread may ask, but only one at a time for
/// filters.
class BREVANTA_EXPORT ZAVCfgModelServices {
public:
    /// Appends the named attributes and their values to each element, whose `plmid` names the model, in one query. An
    /// element whose model is not in the repository stays as it is, and pairs appended before a failure stay.
    ///
    /// S_OK; E_INVALIDARG also without names; E_FAIL when a model lacks one of the attributes, or is named by a
    /// complex identifier.
    static HRESULT GetAttributes(const ZAVListValZAVUnicodeString& in_attributes,
                                 std::vector<ZAVCfgDictionaryInfo>& io_models);
    /// The same on a list, which a failure leaves unchanged.
    static HRESULT GetAttributes(const ZAVListValZAVUnicodeString& in_attributes,
                                 ZAVListValZAVCfgDictionaryInfo& io_models);

    /// Adds the frozen filters of each model under the text of its physical identifier: those of the model version,
    /// the manufacturing plan and the unit, in that order. A filter is empty unless its kind is among `in_kinds`
    /// (CfgCriteria_ProductState, CfgCriteria_ManufPlan, CfgCriteria_Unit), and a model whose three are empty gets no
    /// entry. Entries that the map holds stay as they are, and so do those added before a failure.
    ///
    /// A model is read once in the life of the module; later changes to it are not seen. A model that does not carry
    /// the extension is remembered without filters. One whose extension cannot be read fails the call, is remembered
    /// for nothing, and is asked for again by the next call.
    ///
    /// S_OK; S_FALSE on a platform without frozen filters; E_FAIL when a model's extension lacks one of the three or
    /// the platform gives no reader for it.
    static HRESULT GetFilters(ZAVListValZAVPLMID in_models,
                              std::map<PLMCfgInString, std::vector<PLMCfgInString>>& out_filters,
                              const ZAVRawCollint& in_kinds);
    /// The same with all three kinds.
    static HRESULT GetFilters(ZAVListValZAVPLMID in_models,
                              std::map<PLMCfgInString, std::vector<PLMCfgInString>>& out_filters);

    /// Appends a code for each kind of content that the model has, in the order IncludeBuilds, IncludeProductStates,
    /// IncludeProductConfiguration, IncludeMP, IncludeVariant. A failure appends nothing.
    ///
    /// S_OK when it appended a code, else S_FALSE.
    static HRESULT GetModelCriteria(ZAVPLMID in_model, ZAVRawCollint& out_options);
};
