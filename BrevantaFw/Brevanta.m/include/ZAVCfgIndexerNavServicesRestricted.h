#pragma once

#include "BrevantaExport.h"
#include "identity/Identifiers.h"

/// Services for the repository indexer. Any thread may call them. A date counts seconds since 1970, UTC, and selects
/// what was modified strictly after it. Unless said otherwise, a failure gives the status of the failing step, and a
/// record set that answers S_OK without a record fails the call with E_FAIL.
class BREVANTA_EXPORT ZAVCfgIndexerNavServicesRestricted {
public:
    /// For each configuration context under the references, appends one pair for every object that it points at: its
    /// owner to the first list, the object to the second. A context that the repository will not let the query read
    /// (an error record) is traced and skipped, and so is a context without owner.
    ///
    /// Success is S_FALSE, whether or not anything was found. Pairs appended before a failure stay.
    static HRESULT GetReferencesContext(const ZAVListValZAVPLMID& in_references, ZAVListValZAVPLMID& out_owners,
                                        ZAVListValZAVPLMID& out_pointed);
    /// The same for the contexts modified after the date, and S_FALSE on success too. It does not ask whether a context
    /// can be read.
    static HRESULT GetReferencesContext(int in_date, ZAVListValZAVPLMID& out_owners, ZAVListValZAVPLMID& out_pointed);

    /// S_FALSE, with the outputs untouched, for no instance. Otherwise the arguments, the outputs and the status are
    /// those of ZAVCfgInstanceInternalNavServices::RetrieveCompiledForms.
    static HRESULT
    GetFilteringDataForInstances(const ZAVListValZAVPLMID& in_instances, ZAVListValZAVBinary& out_effectivities,
                                 ZAVListValZAVBinary& out_filters, ZAVListValZAVPLMID& out_configurations,
                                 unsigned char in_withEffectivities, unsigned char in_withConfigurations);
    /// The same without the identifiers.
    static HRESULT GetFilteringDataForInstances(const ZAVListValZAVPLMID& in_instances,
                                                ZAVListValZAVBinary& out_effectivities,
                                                ZAVListValZAVBinary& out_filters, unsigned char in_withEffectivities,
                                                unsigned char in_withConfigurations);
    /// References have no filtering data: always E_NOTIMPL.
    static HRESULT GetFilteringDataForReferences(const ZAVListValZAVPLMID& in_references, ZAVRawCollint& out_statuses,
                                                 ZAVListValZAVBinary& out_binaries);

    /// The kinds of composition binary, as GetCompositionMatrixStatus names them.
    enum BinaryKind { ParentBinaries = 1, ChildBinaries = 2 };

    /// S_OK when the repository holds a composition binary of this relation type, else S_FALSE.
    static HRESULT GetCompositionMatrixStatus(ZAVPLMType* in_relationType);
    /// Appends ChildBinaries, then ParentBinaries, each if the repository holds such a binary. S_FALSE when the list
    /// is empty afterwards; S_OK, with nothing appended, when the dictionary lacks either relation type.
    static HRESULT GetCompositionMatrixStatus(ZAVRawCollint& out_statuses);

    // The operations below fill two parallel lists with pairs of a model and a composition binary. There is one pair
    // for each binary that a product state or build holds, so one that holds two binaries (a build's "ProductBuilds"
    // and "MPBuilds") gives two pairs. A model none of whose product states or builds holds any is paired with an
    // empty binary.

    /// Empties the lists, and fills them as GetChildCompositionBinaries and then GetParentCompositionBinaries do, each
    /// if its kind of binary exists. S_OK, also when neither does. If the second fails, the pairs of the first stay.
    static HRESULT GetDictionariesRules(int in_date, ZAVListValZAVPLMID& out_models, ZAVListValZAVBinary& out_binaries);

    /// For each model with a product state modified after the date, appends the binaries of all its product states.
    /// A model's main product counts as one of them: a modified one brings its model, and its binaries come along; a
    /// product state that is also the main product is listed, with its binaries, once for each. S_OK, also when the
    /// dictionary lacks such binaries. A failure leaves the lists as they were.
    static HRESULT GetChildCompositionBinaries(int in_date, ZAVListValZAVPLMID& out_models,
                                               ZAVListValZAVBinary& out_binaries);

    /// Merges in the binaries of the builds modified after the date. For a model that is listed already, an empty
    /// binary adds nothing, and any other fills the model's first pair if that is empty; all else is appended. Statuses
    /// as for the child binaries, and E_INVALIDARG when the lists differ in length.
    static HRESULT GetParentCompositionBinaries(int in_date, ZAVListValZAVPLMID& io_models,
                                                ZAVListValZAVBinary& io_binaries);
};
