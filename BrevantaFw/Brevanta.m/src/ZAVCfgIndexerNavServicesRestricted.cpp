/*
 * Collects data by query: which owners go with which pointed objects, the compiled forms of
 * instances, which kinds of composition binary exist, and the rules modified after a date. The
 * context lookups share one path, from a query for contexts through OwnerOf and RelationsOf to
 * AppendPairs. GetDictionariesRules first asks GetCompositionMatrixStatus which kinds exist, then
 * lets the child step fill the lists and the parent step merge into them. Owners and pointed
 * objects, like models and binaries, are parallel lists whose entries belong together by position.
 */
#include "ZAVCfgIndexerNavServicesRestricted.h"

#include "ZAVCfgModifiedCompositionBinaries.h"
#include "query/CompiledForms.h"
#include "support/Query.h"

using namespace support;

namespace {

PLMCfgInTraceClass s_trace("ZAVCfgIndexerNavServicesRestricted", "CfgNav");

constexpr Wording kReferencesWording = {
    .coreTypeFailed = "ERROR: GetPLMType FAILED.",
    .statementServiceNull = "piStatementService is a NULL pointer.",
    .statementNull = "ERROR: piStatement is a NULL pointer.",
    .filterNull = "ERROR: v is a NULL pointer.",
    .resultsNull = "ERROR: piResults is a NULL pointer.",
    .relationNull = "ERROR: pSR is a NULL pointer.",
};

constexpr Wording kDateWording = {
    .coreTypeFailed = "ERROR: GetPLMType FAILED.",
    .statementServiceNull = "piStatementService is a NULL pointer.",
};

constexpr Wording kStatusWording = {
    .statementServiceNull = "piStatementService is a NULL pointer.",
    .testNull = "ERROR: pFilterAttribute is a NULL pointer.",
};

// Selects the attribute that OwnerOf reads from each record, so both context queries go through
// it. The second and third hints have their own messages, which tells them apart when one fails.
void SelectOwner(const Query& query, const Type& context)
{
    query.Select(context, A_Y_Owner)
        .Hint(context, {{3, 0}})
        .Hint(context, {{2, 1}}, "ERROR: AddFilterSelectCriteria (2) FAILED.")
        .Hint(context, {{1, 1}}, "ERROR: AddFilterSelectCriteria (3) FAILED.");
}

Records QueryContextsUnder(const Operation& op, const ZAVListValZAVPLMID& references)
{
    const Types types(op, kReferencesWording);
    const Type context = types.Core(WKMCfgContextName, "pPLMType_WKMCfgContext is a NULL pointer");
    const Type reference =
        types.Core(PLMCoreReferenceName, "pPLMType_Reference is a NULL pointer", "ERROR: GetPLMType (ref) FAILED.");

    const Query query(op, kReferencesWording);
    // The walk starts at the references given to Treat, and the context is what is selected, so
    // the records are contexts and not references.
    query.Mode(Navigate).Treat(references);
    query.Where(AllOf).Hop(reference, context, FromEnd);
    SelectOwner(query, context);
    return query.Run();
}

Records QueryContextsModifiedAfter(const Operation& op, const ZAVTime& date)
{
    const Type context = Types(op, kDateWording).Core(WKMCfgContextName, "NULL pointer");

    const Query query(op, kDateWording);
    query.Mode(Search);
    ZAVString modified;
    op.Check(context->GetModificationAttributeName(modified),
             "ERROR: get modificationAttributeName FAILED for context type");
    query.Select(context, modified);
    SelectOwner(query, context);
    // The test is strict: a context modified exactly at date is not returned.
    query.Where().Test(context, modified, "GT", date);
    return query.Run();
}

// Only traces, so the loop over the contexts can go on. Code and catalog are written only if the
// call succeeds and gives both; the strings are owned here and freed on return.
void TraceErrorCode(const Operation& op, const ZAVIPLMError& error)
{
    std::unique_ptr<ZAVString> code;
    std::unique_ptr<ZAVString> catalog;
    const HRESULT status = error.GetErrorCode(Out(code), Out(catalog));
    if (SUCCEEDED(status) && code && catalog) {
        op.Error("ERROR: Next ErrorCode (", *code, ") ErrorCatalog (", *catalog, ").");
    } else {
        op.Error("ERROR: Next - Failed to get ErrorCode");
    }
}

/// Null when the context has none.
ZAVPLMID OwnerOf(const Record& context)
{
    return context.End(A_Y_Owner);
}

ZAVListPtrZAVPLMSemanticRelation RelationsOf(const Operation& op, const Record& context)
{
    ZAVListPtrZAVPLMSemanticRelation relations;
    op.Check(context->GetSRList(relations), "ERROR: GetSRList FAILED.");
    return relations;
}

void AppendPairs(const Operation& op, const Wording& wording, const ZAVPLMID& owner,
                 const ZAVListPtrZAVPLMSemanticRelation& relations, ZAVListValZAVPLMID& owners,
                 ZAVListValZAVPLMID& pointed)
{
    // Both lists grow together, which keeps them parallel. A relation without a target adds to
    // neither, while a null relation fails the operation. For the owner O with the targets P, null
    // and Q, owners gets O, O and pointed gets P, Q.
    for (const ZAVPLMSemanticRelation* relation : relations) {
        op.Require(relation, wording.Null(wording.relationNull));
        if (!relation->target.IsNull()) {
            owners.Append(owner);
            pointed.Append(relation->target);
        }
    }
}

Records QueryAllOf(const Operation& op, const Type& relation)
{
    Types(op, kStatusWording).Metadata();
    const Query query(op, kStatusWording);
    query.Mode(Search);
    op.Check(query->QLTOnly(0), "ERROR: QLTOnly FAILED.");
    // The pattern lets any name through, so the query returns the objects of the given type
    // whatever they are called.
    query.Where().Test(relation, A_name, "like", ZAVOmxAny("*"));
    query.Select(relation, A_name);
    return query.Run();
}

} // namespace

HRESULT ZAVCfgIndexerNavServicesRestricted::GetReferencesContext(const ZAVListValZAVPLMID& in_references,
                                                                 ZAVListValZAVPLMID& out_owners,
                                                                 ZAVListValZAVPLMID& out_pointed)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgIndexerNavServicesRestricted::GetReferencesContext(class ZAVListValZAVPLMID &,class ZAVListValZAVPLMID &,class ZAVListValZAVPLMID &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        Records contexts = QueryContextsUnder(op, in_references);
        bool foundAny = false;
        for (const Record& context : contexts) {
            foundAny = true;
            // A context with an error is traced and left out, so that it does not cost the caller
            // the pairs of the others. One without an owner is passed over without a trace.
            if (const auto error = context.LocalError()) {
                TraceErrorCode(op, *error);
            } else if (const ZAVPLMID owner = OwnerOf(context); !owner.IsNull()) {
                AppendPairs(op, kReferencesWording, owner, RelationsOf(op, context), out_owners, out_pointed);
            }
        }
        if (!foundAny) {
            op.Info("nothing found.");
        }
        return contexts.LastStatus();
    });
}

HRESULT ZAVCfgIndexerNavServicesRestricted::GetReferencesContext(int in_date, ZAVListValZAVPLMID& out_owners,
                                                                 ZAVListValZAVPLMID& out_pointed)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgIndexerNavServicesRestricted::GetReferencesContext(int,class ZAVListValZAVPLMID &,class ZAVListValZAVPLMID &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        Records contexts = QueryContextsModifiedAfter(op, ZAVTime(in_date));
        for (const Record& context : contexts) {
            const ZAVPLMID owner = OwnerOf(context);
            if (owner.IsNull()) {
                op.Info("reference not found");
                continue;
            }
            const auto relations = RelationsOf(op, context);
            op.Count("nbModels", relations.Size());
            AppendPairs(op, kDateWording, owner, relations, out_owners, out_pointed);
        }
        return contexts.LastStatus();
    });
}

HRESULT ZAVCfgIndexerNavServicesRestricted::GetFilteringDataForInstances(
    const ZAVListValZAVPLMID& in_instances, ZAVListValZAVBinary& out_effectivities, ZAVListValZAVBinary& out_filters,
    ZAVListValZAVPLMID& out_configurations, unsigned char in_withEffectivities, unsigned char in_withConfigurations)
{
    const ZAVCfgTraceScope scope(
        s_trace,
        "long __cdecl ZAVCfgIndexerNavServicesRestricted::GetFilteringDataForInstances(const class ZAVListValZAVPLMID &,class ZAVListValZAVBinary &,class ZAVListValZAVBinary &,class ZAVListValZAVPLMID &,unsigned char,unsigned char)");
    // Nothing to ask is no failure: S_FALSE is returned and the lists stay as they were.
    if (in_instances.IsEmpty()) {
        return S_FALSE;
    }
    return ZAVCfgInstanceInternalNavServices::RetrieveCompiledForms(
        in_instances, out_effectivities, out_filters, out_configurations, in_withEffectivities, in_withConfigurations);
}

HRESULT ZAVCfgIndexerNavServicesRestricted::GetFilteringDataForInstances(const ZAVListValZAVPLMID& in_instances,
                                                                         ZAVListValZAVBinary& out_effectivities,
                                                                         ZAVListValZAVBinary& out_filters,
                                                                         unsigned char in_withEffectivities,
                                                                         unsigned char in_withConfigurations)
{
    const ZAVCfgTraceScope scope(
        s_trace,
        "long __cdecl ZAVCfgIndexerNavServicesRestricted::GetFilteringDataForInstances(const class ZAVListValZAVPLMID &,class ZAVListValZAVBinary &,class ZAVListValZAVBinary &,unsigned char,unsigned char)");
    if (in_instances.IsEmpty()) {
        return S_FALSE;
    }
    // Receives the configurations and is dropped, as this overload does not return them.
    // in_withConfigurations is passed on unchanged all the same.
    ZAVListValZAVPLMID unwanted;
    return ZAVCfgInstanceInternalNavServices::RetrieveCompiledForms(
        in_instances, out_effectivities, out_filters, unwanted, in_withEffectivities, in_withConfigurations);
}

HRESULT ZAVCfgIndexerNavServicesRestricted::GetFilteringDataForReferences(const ZAVListValZAVPLMID& /*in_references*/,
                                                                          ZAVRawCollint& /*out_statuses*/,
                                                                          ZAVListValZAVBinary& /*out_binaries*/)
{
    return E_NOTIMPL;
}

// Tells whether at least one object of the given type is a child or parent composition binary
// relation. The first match returns S_OK without reading the rest; no match, or no object at all,
// gives S_FALSE.
HRESULT ZAVCfgIndexerNavServicesRestricted::GetCompositionMatrixStatus(ZAVPLMType* in_relationType)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgIndexerNavServicesRestricted::GetCompositionMatrixStatus(class ZAVPLMType *)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        op.Info("Get the Composition Binary relationships");
        for (const Record& record : QueryAllOf(op, Type::Share(in_relationType))) {
            const ZAVPLMID id = record.Id();
            op.Value("currentPLMID", id);
            for (const char* relation : {rel_ChildCompositionBinary, rel_ParentCompositionBinary}) {
                if (IsOfType(op, id, relation, ARelation, "ERROR: IsPLMIDOfType failed")) {
                    return S_OK;
                }
            }
        }
        return S_FALSE;
    });
}

// Adds a code for each kind that has at least one relation. If either relation type is missing, it
// returns S_OK with nothing added and does not look at the other kind's relations, so S_OK alone
// does not mean that a kind exists.
HRESULT ZAVCfgIndexerNavServicesRestricted::GetCompositionMatrixStatus(ZAVRawCollint& out_statuses)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgIndexerNavServicesRestricted::GetCompositionMatrixStatus(class ZAVRawCollint &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        const Types types(op, kStatusWording);
        const Type parent = types.Get({rel_ParentCompositionBinary, ARelation, Need::Optional,
                                       "ERROR: GetPLMType ParentCompositionBinary FAILED."});
        if (!parent) {
            op.Info(" no rel_ParentCompositionBinary");
            return S_OK;
        }
        const Type child = types.Get({rel_ChildCompositionBinary, ARelation, Need::Optional,
                                      "ERROR: GetPLMType ChildCompositionBinary FAILED."});
        if (!child) {
            op.Info("No rel_ChildCompositionBinary");
            return S_OK;
        }

        // The raw pointers are kept alive by parent and child, which outlive the loop. The code
        // for child binaries is added before the one for parent binaries.
        for (const auto& [type, code] : {std::pair(child.get(), ChildBinaries), {parent.get(), ParentBinaries}}) {
            if (op.Check(GetCompositionMatrixStatus(type), "ERROR: GetCompositionMatrixStatus failed") == S_OK) {
                out_statuses.Append(code);
            }
        }
        // Tests the list itself and not what this call added, so S_FALSE depends on the list
        // coming in empty, as GetDictionariesRules passes it.
        return out_statuses.IsEmpty() ? S_FALSE : S_OK;
    });
}

HRESULT ZAVCfgIndexerNavServicesRestricted::GetDictionariesRules(int in_date, ZAVListValZAVPLMID& out_models,
                                                                 ZAVListValZAVBinary& out_binaries)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgIndexerNavServicesRestricted::GetDictionariesRules(int,class ZAVListValZAVPLMID &,class ZAVListValZAVBinary &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        // Starting from two empty lists also gives them the equal length that
        // GetParentCompositionBinaries asks for.
        out_models.RemoveAll();
        out_binaries.RemoveAll();

        ZAVRawCollint kinds;
        // A failure does not get into this branch, as Check ends the operation on it. S_OK with no
        // kind goes past it, and both Locate tests then find nothing, so the result is empty
        // either way.
        if (op.Check(GetCompositionMatrixStatus(kinds), "ERROR: GetCompositionMatrixStatus failed") != S_OK) {
            op.Info("no composition matrix found");
            return S_OK;
        }
        // Locate gives 0 for a code that is not in the list. The child step runs first because the
        // parent step merges its findings into what the lists already hold.
        if (kinds.Locate(ChildBinaries) != 0) {
            op.Check(GetChildCompositionBinaries(in_date, out_models, out_binaries),
                     "ERROR: GetChildCompositionBinaries failed");
        }
        if (kinds.Locate(ParentBinaries) != 0) {
            op.Check(GetParentCompositionBinaries(in_date, out_models, out_binaries),
                     "ERROR: GetParentCompositionBinaries failed");
        }
        return S_OK;
    });
}

HRESULT ZAVCfgIndexerNavServicesRestricted::GetChildCompositionBinaries(int in_date, ZAVListValZAVPLMID& out_models,
                                                                        ZAVListValZAVBinary& out_binaries)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgIndexerNavServicesRestricted::GetChildCompositionBinaries(int,class ZAVListValZAVPLMID &,class ZAVListValZAVBinary &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        // Finding nothing leaves the lists untouched and is still S_OK. Models and rules are
        // appended side by side, which keeps the lists parallel.
        if (const auto found = ZAVCfgModifiedCompositionBinaries::OfProducts(op, ZAVTime(in_date))) {
            out_models.Append(found->models);
            out_binaries.Append(found->rules);
        }
        return S_OK;
    });
}

HRESULT ZAVCfgIndexerNavServicesRestricted::GetParentCompositionBinaries(int in_date, ZAVListValZAVPLMID& io_models,
                                                                         ZAVListValZAVBinary& io_binaries)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgIndexerNavServicesRestricted::GetParentCompositionBinaries(int,class ZAVListValZAVPLMID &,class ZAVListValZAVBinary &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        // Refused because entries are matched by position: with 3 models and 2 binaries, the third
        // model would have no binary. Two empty lists are accepted.
        if (io_models.Size() != io_binaries.Size()) {
            op.Fail(E_INVALIDARG, "ERROR: the lists of models and of binaries differ in length");
        }
        if (const auto found = ZAVCfgModifiedCompositionBinaries::OfBuilds(op, ZAVTime(in_date))) {
            // The lists may already hold the child step's results, so the counts traced next are
            // totals and not what this call added.
            found->MergeInto(io_models, io_binaries);
            op.Count("nb dic", io_models.Size());
            op.Count("nb rules", io_binaries.Size());
        }
        return S_OK;
    });
}
