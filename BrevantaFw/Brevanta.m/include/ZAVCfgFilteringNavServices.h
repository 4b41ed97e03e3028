#pragma once

#include "BrevantaExport.h"
#include "core/Filter.h"
#include "query/Integration.h"

#include <list>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

struct ZAVPLMIDLess {
    bool operator()(const ZAVPLMID& left, const ZAVPLMID& right) const { return ZAVPLMID::Compare(left, right) == -1; }
};

/// Completes configuration filters, and resolves the identifiers that they hold.
///
/// There is one instance. It takes no lock, so only one thread at a time may use it. What it has learnt of model
/// templates and composition binaries it keeps until the module is unloaded, and never refreshes: a later change in the
/// repository is not seen. Unless said otherwise, a failure gives the status of the failing step, and a record set that
/// answers S_OK without a record fails the call with E_FAIL.
class BREVANTA_EXPORT ZAVCfgFilteringNavServices final : public ZAVAdpConfigFilterCompletion {
public:
    /// From a physical or a logical identifier to its object; the null identifier stands for one not yet resolved.
    using IdentifierMap = ZAVOmxOHMap<ZAVPLMID_Any, ZAVPLMID>;

    static ZAVCfgFilteringNavServices& GetSingleton();

    ~ZAVCfgFilteringNavServices() override;
    /// Copies every cache; the two instances share nothing.
    ZAVCfgFilteringNavServices& operator=(const ZAVCfgFilteringNavServices& other);

    /// Completes a compiled filter whose configuration-change domain names one model: applies the composition binaries
    /// of that model and of all below it along model templates, level by level. A model's binaries are those of its
    /// product states and main product, of its builds and of its manufacturing plans; a model keeps what was found for
    /// it, also when it has no product state or no binary at all.
    ///
    /// Error records (objects that the repository will not let the query read) are passed over; the answer serves, but
    /// its query is repeated next time. Apart from these, a second completion runs no query.
    ///
    /// S_OK with `out` untouched for an empty input, and with `out` equal to `in` for a filter that lacks the domain or
    /// has only global criteria in it. Every failure empties `out`: E_UNABLE_TO_READ_COMPILED_FORM for damaged bytes;
    /// E_FAIL for another number of models, for an unknown model, for a binary of an unknown kind, for a dictionary
    /// without composition binaries, for templates that form a cycle, and for a set of model templates that gives a
    /// null record (in a set of composition binaries, S_OK with a null record asks for the next one); otherwise the
    /// status of the platform call that failed. `in` and `out` may be one object.
    HRESULT ApplyAllCompositionMatricesOnFilter(const ZAVBinary& in, ZAVBinary& out);

    /// Appends the objects of the named type that have one of the engine identifiers. S_OK, also when there is none;
    /// E_FAIL when one cannot be read. Those appended before a failure stay.
    HRESULT GetPLMIDFromEngineUUID(const ZAVUnicodeString& in_type, const std::list<PLMCfgInGuid>& in_uuids,
                                   ZAVListValZAVPLMID& out_plmids);
    /// E_FAIL, with the output unchanged, unless there is exactly one such object.
    HRESULT GetPLMIDFromEngineUUID(const ZAVUnicodeString& in_type, const PLMCfgInGuid& in_uuid, ZAVPLMID& out_plmid);

    /// Replaces the output with one entry for each input: the configuration feature with that logical identifier, or
    /// the null identifier. E_INVALIDARG for no input. A failure leaves the output as it was.
    HRESULT GetPLMIDFromLogicalID(const ZAVListValZAVUnicodeString& in_logicalIDs, ZAVListValZAVPLMID& out_plmids);
    /// Resolves each key whose value is null as a logical identifier. E_INVALIDARG when there is no such key, and at
    /// the first that names no feature; those before it stay resolved.
    HRESULT GetPLMIDFromLogicalID(IdentifierMap& io_plmids);

    /// Puts the object of each text into the map, in place of what the key had. A text is a physical identifier or else
    /// the logical identifier of a feature. S_FALSE for no input; E_INVALIDARG when a text is neither. After a failure
    /// the map has gained only what the identifier cache held.
    HRESULT GetPLMIDFromUUID(const std::vector<ZAVUnicodeString>& in_uuids, IdentifierMap& out_plmids);

    /// The value that the map has for the text; the null identifier and E_INVALIDARG when it lacks the key.
    HRESULT GetPLMIDFromPid(const IdentifierMap& in_plmids, const ZAVUnicodeString& in_pid, ZAVPLMID& out_PLMID);

    /// GetPLMIDFromUUID remembers its answers from UseMap until ResetMap. Both empty that cache, and give S_OK.
    HRESULT UseMap();
    HRESULT ResetMap();

    /// Appends the relations that lead from features to the options. E_INVALIDARG for no option, E_FAIL when a relation
    /// cannot be read. Those appended before a failure stay.
    HRESULT GetOptionsRel(const ZAVListValZAVPLMID& in_listOptions, ZAVListValZAVPLMID& out_relations);

protected:
    /// ApplyAllCompositionMatricesOnFilter, as the platform calls it.
    HRESULT CompleteFilterCompiledForm(const ZAVBinary& in, ZAVBinary& out) override;

private:
    class Completion;
    /// Left for tests and benchmarks to define: only a new instance has empty caches.
    friend struct ZAVCfgFilteringNavServicesPeer;

    ZAVCfgFilteringNavServices();
    /// Copies nothing.
    ZAVCfgFilteringNavServices(const ZAVCfgFilteringNavServices& other);

    /// Appends the direct children of each model, in turn and once however often it is listed, to `oChildren`, and all
    /// that a query found below the models to `ioAll`.
    HRESULT GetAllChildrenModels(const ZAVListValZAVPLMID& iModels, ZAVListValZAVPLMID& oChildren,
                                 ZAVListValZAVPLMID& ioAll);
    /// Adds the models that it lacks to the map, which the first query creates.
    HRESULT GetAllCompositionBinaryForModel(const ZAVListValZAVPLMID& iModels,
                                            std::unique_ptr<PLMCfgCompositionMatrices>& ioMap);
    HRESULT GetModelPLMIDFromEngineUUID(const PLMCfgInGuid& in_uuid, ZAVPLMID& out_model);

    std::unique_ptr<PLMCfgCompositionMatrices> m_pCompositionMatrices;
    IdentifierMap m_PLMIDCache;
    bool m_UseMap = false;
    /// The direct children of each model whose templates have been read.
    std::map<ZAVPLMID, ZAVListValZAVPLMID, ZAVPLMIDLess> m_ModelTemplateCache;
    /// The models that filters have named.
    platform::HashMap<PLMCfgInGuid, ZAVPLMID> m_FilterModels;

    // The entries that come from an answer with records missing. They serve until they are next asked for.
    std::unordered_set<PLMCfgInGuid> m_PartialMatrices;
    std::unordered_set<ZAVPLMID> m_PartialTemplates;
};

/// Stores the address of the singleton, which stays the module's and ends when that is unloaded. A null address is
/// left alone.
extern "C" BREVANTA_EXPORT void GetZAVAdpConfigFilterCompletionImpl(ZAVAdpConfigFilterCompletion** out_completion);
