#pragma once

#include "query/Records.h"

/// Ready-made queries for what expressions refer to. Any thread may run them, and each costs what it reaches. They
/// pass over an identifier that the repository lacks, and give E_FAIL where an answer would be incomplete.
///
/// A record set is the caller's to release. It holds, once each, with all their attributes and to any depth:
/// - each effectivity with its instance, the context of that instance's owner and the models attached to it;
/// - each applicability with the change that owns it, and each change action;
/// - the models, criteria, changes and inherited effectivities that any of these names;
/// - the relations and objects that lead from each criterion to its feature or its model. A product state is
///   tied to its model by rel_Products alone, and a plan to its master by rel_ManagedSeries alone: a main product or a
///   root plan needs that relation too if expressions are to name it.
class ZAVCfgRetrieveExpressionRelatedObjects {
public:
    /// Starts from the effectivities of the instances. Descriptions add the relations that offer each feature.
    static HRESULT RunNavigateQueryForPointedObj(const ZAVListValZAVPLMID& instances,
                                                 ZAVIPLMCompRecordReadSet*& records, unsigned char withDescription);

    /// Starts from the applicabilities of the changes, and always serves descriptions.
    static HRESULT RunNavigateQueryForApplicabilityPointedObj(const ZAVListValZAVPLMID& changes,
                                                              ZAVIPLMCompRecordReadSet*& records);

    /// Appends the models and the criteria that the change actions name, each once, in the order met. After a failure,
    /// such as E_ACCESSDENIED for a change action that cannot be read, the lists are as they were.
    static HRESULT RunNavigateQueryForChangeAction(const ZAVListValZAVPLMID& changeActions, ZAVListValZAVPLMID& models,
                                                   ZAVListValZAVPLMID& criteria);
};
