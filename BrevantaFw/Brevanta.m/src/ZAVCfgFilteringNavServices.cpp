/*
 * Completes a compiled filter by walking down the model templates below the filter's model and
 * preparing the filter level by level with their composition matrices; it also looks up object
 * identifiers. Completion reads the binary into a filter, finds its one model, runs the walk and
 * writes the filter back. The work runs inside Traced or Untraced, which supply the Operation
 * through which a failing step ends the call. GetSingleton shares one instance, so templates,
 * matrices and filter models gathered for one filter serve the next. The identifier cache fills
 * only between UseMap and ResetMap.
 */
#include "ZAVCfgFilteringNavServices.h"

#include "ZAVCfgCompositionQueries.h"
#include "ZAVCfgIdentifierQueries.h"
#include "support/Expressions.h"

using namespace support;

namespace {

PLMCfgInTraceClass s_trace("ZAVCfgFilteringNavServices", "CfgNav");

ZAVPLMID_Any MapKeyOf(const ZAVUnicodeString& text)
{
    ZAVPLMID_Any key;
    key.FromString(text);
    return key;
}

PLMCfgInGuid EngineIdOf(const Operation& op, const ZAVPLMID& model)
{
    return KeyOf(op, model, "ERROR : GenerateUuidFromPLMPhysicalId FAILED");
}

// Keeps the set of partial keys in step with the last answer stored. A key in the set is queried
// again although the cache has it, until a complete answer removes it.
template <class Key>
void MarkPartial(std::unordered_set<Key>& partial, const Key& key, bool isPartial)
{
    if (isPartial) {
        partial.insert(key);
    } else {
        partial.erase(key);
    }
}

/// Takes away, from the top, each model that has no parent left. Only a cycle, and what is below it, stays.
bool HasCycleBelow(const ZAVPLMID& root, const std::map<ZAVPLMID, ZAVListValZAVPLMID, ZAVPLMIDLess>& templates)
{
    // Goes on below each child for which the step says so, and counts the models visited.
    const auto descend = [&](const auto& step) {
        // Goes by index because visited grows during the loop, which can invalidate iterators. A
        // model without an entry counts as a leaf.
        std::vector<ZAVPLMID> visited = {root};
        for (std::size_t next = 0; next < visited.size(); ++next) {
            if (const auto entry = templates.find(visited[next]); entry != templates.end()) {
                std::copy_if(entry->second.begin(), entry->second.end(), std::back_inserter(visited), step);
            }
        }
        return visited.size();
    };
    // Counts the parent links of each model reached. If A has the children B and C, and both have
    // the child D, then D gets 2.
    platform::HashMap<ZAVPLMID, int> parentsLeft;
    // The first pass lets a child in at its first link only, so each model is visited once and the
    // pass ends even in a cycle. Root is there from the start.
    const std::size_t all = descend([&](const ZAVPLMID& child) { return ++parentsLeft[child] == 1 && child != root; });
    // A link back to root is a cycle by itself. Otherwise the second pass takes links away and
    // goes on only below a model that has none left. With A over B, B over C and C over B, B keeps
    // 1 of its 2 links, so 1 model of 3 is visited and the result is true. With A, B, C and D as
    // above, all 4 are visited and it is false.
    return parentsLeft.Contains(root) ||
           descend([&](const ZAVPLMID& child) { return --parentsLeft[child] == 0; }) < all;
}

std::string ToString(const PLMCfgCompositionMatrices& matrices)
{
    std::string text;
    for (const auto& [model, binaries] : matrices) {
        text.append(model.toString()).append(" :");
        for (const PLMCfgInString& binary : binaries) {
            text.append(" ").append(binary);
        }
        text += '\n';
    }
    return text;
}

std::unique_ptr<PLMCfgInObject> ReadObject(const Operation& op, const ZAVBinary& compiled)
{
    const auto buffer = ZAVCfgTypesConversionServices::ConvertBinary(compiled);
    op.Require(buffer, "ERROR : Convert ZAVBinary to PLMCfgBioBuffer FAILED");
    std::unique_ptr<PLMCfgInObject> object;
    op.Check(PLMCfgCompiledBinaryParser::Read(*buffer, Out(object)), "ERROR : CompiledBinaryParser::Read FAILED");
    op.Require(object, "ERROR : CompiledBinaryParser read failed : null pointer returned");
    return object;
}

/// The engine identifier of the model that the filter is about; nothing for a filter that needs no completion.
std::optional<PLMCfgInGuid> ModelOf(const Operation& op, const PLMCfgFltFilter& filter)
{
    const PLMCfgFltDomainFilter* domain = filter.getFilterForDomain(CfgDomain_ConfigChange);
    if (domain == nullptr) {
        op.Info("Filter does not apply on config change - Do nothing");
        return std::nullopt;
    }
    const auto& criteria = domain->getModelCriteria();
    // Exactly one criterion is required, because begin() is read next without another test; none
    // or two fail the operation.
    op.Require(criteria.GetLength() == 1,
               "ERROR : Domain effectivity for Config Change shows an unexpected nb of model criterias : ",
               criteria.GetLength());
    const PLMCfgInGuid& model = criteria.begin()->key;
    if (!model.IsValuated()) {
        op.Info("Filter applies on config change global criteria - Do nothing");
        return std::nullopt;
    }
    return model;
}

// Returns the parser's success status. Emptiness is tested after the write and again after the
// conversion, so an empty binary is a failure and not a completed filter.
HRESULT WriteFilter(const Operation& op, const PLMCfgFltFilter& filter, ZAVBinary& compiled)
{
    PLMCfgBioBufferOut buffer;
    const HRESULT status =
        op.Check(PLMCfgCompiledBinaryParser::Write(filter, buffer), "ERROR : PLMCfgCompiledBinaryParser::Write fAILed");
    op.Require(buffer.GetLength() > 0, "ERROR : it is unexpected to have an empty engine binary at that point.");
    compiled = ZAVCfgTypesConversionServices::ConvertBinary(buffer);
    op.Require(!compiled.IsEmpty(), "ERROR : it is unexpected to have an empty ZAVBinary at that point.");
    return status;
}

} // namespace

/// The walk of one filter down the templates of its model.
class ZAVCfgFilteringNavServices::Completion {
public:
    Completion(ZAVCfgFilteringNavServices& services, const Operation& op, PLMCfgFltFilter& filter)
        : m_services(services), m_op(op), m_filter(filter)
    {}

    // Goes down breadth first from the filter's model. Each level is prepared before the next is
    // looked up, so the filter meets the levels from the top down.
    void Run(const PLMCfgInGuid& engineId) const
    {
        const ZAVPLMID root = FindModel(engineId);
        ZAVListValZAVPLMID level = {root};

        // One query for the binaries of the whole hierarchy spares the levels theirs.
        ZAVListValZAVPLMID all = level;
        // The children returned are not needed here; the call is made for what it adds to all and
        // to the template cache. If the root's templates are cached already, no query runs and all
        // keeps the root alone.
        ChildrenOf(level, all);
        FetchBinaries(all);

        // Only a cycle keeps the walk from ending, so it is looked for when the walk gets long, and ever more rarely.
        int suspectDepth = kFirstSuspectDepth;
        for (int depth = 0; !level.IsEmpty(); ++depth) {
            // Checks at depths 8, 16, 32 and so on. The check sees only the templates cached so
            // far, so passing at 8 does not rule out a cycle that closes deeper.
            if (depth == suspectDepth) {
                m_op.Require(!HasCycleBelow(root, m_services.m_ModelTemplateCache),
                             "ERROR : the model templates form a cycle below ", root);
                suspectDepth *= 2;
            }
            // Still needed after the fetch above, which covers only the root when its templates
            // came from the cache. Complete binaries already held cost no query.
            FetchBinaries(level);
            Prepare(level, depth == 0);
            ZAVListValZAVPLMID found;
            level = ChildrenOf(level, found);
        }
    }

private:
    static constexpr int kFirstSuspectDepth = 8;

    ZAVPLMID FindModel(const PLMCfgInGuid& engineId) const
    {
        ZAVPLMID model;
        m_op.Check(m_services.GetModelPLMIDFromEngineUUID(engineId, model),
                   "ERROR : GetModelPLMIDFromEngineUUID FAILED");
        ZAVCfgCompositionQueries::TraceDump(m_op, "Filter Dico PLMID retrieved : ", model);
        return model;
    }

    ZAVListValZAVPLMID ChildrenOf(const ZAVListValZAVPLMID& level, ZAVListValZAVPLMID& found) const
    {
        ZAVListValZAVPLMID children;
        m_op.Check(m_services.GetAllChildrenModels(level, children, found), "ERROR : GetAllChildrenModels FAILED");
        return children;
    }

    // Works on the matrices kept in the services, so they add up over levels and filters. The call
    // can succeed and leave the pointer null when there is no answer and no map yet; that must end
    // the operation, since Prepare dereferences it.
    void FetchBinaries(const ZAVListValZAVPLMID& models) const
    {
        auto& matrices = m_services.m_pCompositionMatrices;
        m_op.Check(m_services.GetAllCompositionBinaryForModel(models, matrices),
                   "ERROR : GetAllCompositionBinaryForModel FAILED");
        m_op.Require(matrices, "ERROR : GetAllCompositionBinaryForModel returned a null pointer, unexpected");
        m_op.Info("Retrieved map of composition matrices by dictionary id : \n", [&] { return ToString(*matrices); });
    }

    // Needs FetchBinaries to have succeeded for the level, as it reads the shared matrices.
    // isFirstLevel is true for the root alone.
    void Prepare(const ZAVListValZAVPLMID& level, bool isFirstLevel) const
    {
        PLMCfgInListVal<PLMCfgInGuid> engineIds;
        for (const ZAVPLMID& model : level) {
            engineIds.PutBack(EngineIdOf(m_op, model));
        }
        m_op.Check(PLMCfgPrivateFilteringServices::prepareFilterForContext(
                       m_filter, engineIds, *m_services.m_pCompositionMatrices, isFirstLevel),
                   "ERROR : prepareFilterForContext FAILED");
    }

    ZAVCfgFilteringNavServices& m_services;
    const Operation& m_op;
    PLMCfgFltFilter& m_filter;
};

// The instance

ZAVCfgFilteringNavServices& ZAVCfgFilteringNavServices::GetSingleton()
{
    static ZAVCfgFilteringNavServices singleton;
    return singleton;
}

// Hands out the address of the static instance, so the caller must not delete it. A null argument
// is ignored.
void GetZAVAdpConfigFilterCompletionImpl(ZAVAdpConfigFilterCompletion** out_completion)
{
    if (out_completion != nullptr) {
        *out_completion = &ZAVCfgFilteringNavServices::GetSingleton();
    }
}

ZAVCfgFilteringNavServices::ZAVCfgFilteringNavServices() = default;

ZAVCfgFilteringNavServices::ZAVCfgFilteringNavServices(const ZAVCfgFilteringNavServices& /*other*/)
    : ZAVCfgFilteringNavServices()
{
    Operation(s_trace).Line("We are not supposed to make copies of that object !!");
}

ZAVCfgFilteringNavServices::~ZAVCfgFilteringNavServices()
{
    ResetMap();
}

ZAVCfgFilteringNavServices& ZAVCfgFilteringNavServices::operator=(const ZAVCfgFilteringNavServices& other)
{
    if (this != &other) {
        ZAVAdpConfigFilterCompletion::operator=(other);
        const auto& matrices = other.m_pCompositionMatrices;
        m_pCompositionMatrices = matrices ? std::make_unique<PLMCfgCompositionMatrices>(*matrices) : nullptr;
        m_PLMIDCache = other.m_PLMIDCache;
        m_UseMap = other.m_UseMap;
        m_ModelTemplateCache = other.m_ModelTemplateCache;
        m_FilterModels = other.m_FilterModels;
        // The partial marks have to travel with the caches they describe; without them an
        // incomplete entry would pass as complete and not be queried again.
        m_PartialMatrices = other.m_PartialMatrices;
        m_PartialTemplates = other.m_PartialTemplates;
    }
    return *this;
}

// Filter completion

HRESULT ZAVCfgFilteringNavServices::CompleteFilterCompiledForm(const ZAVBinary& in, ZAVBinary& out)
{
    return ApplyAllCompositionMatricesOnFilter(in, out);
}

// An empty input returns S_OK and leaves out as the caller passed it. A filter that needs no
// completion gives back a copy of the input, and a failure gives an empty out.
HRESULT ZAVCfgFilteringNavServices::ApplyAllCompositionMatricesOnFilter(const ZAVBinary& in, ZAVBinary& out)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgFilteringNavServices::ApplyAllCompositionMatricesOnFilter(const class ZAVBinary &,class ZAVBinary &)";
    const HRESULT status = Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        if (in.IsEmpty()) {
            op.Info("Empty compiled form - Do nothing");
            return S_OK;
        }
        out = in;
        const auto object = ReadObject(op, in);
        // Points into object, which must therefore live until WriteFilter is done.
        auto* filter = platform::Cast<PLMCfgFltFilter>(object.get());
        op.Require(filter, "ERROR : binary is of unexpected type : unable to cast into a filter");

        const auto model = ModelOf(op, *filter);
        if (!model) {
            return S_OK;
        }
        Completion(*this, op, *filter).Run(*model);
        return WriteFilter(op, *filter, out);
    });
    // When a step fails, out can still hold the uncompleted input, which a caller could take for a
    // completed filter.
    if (FAILED(status)) {
        out = ZAVBinary();
    }
    return status;
}

// A model is stored only after its lookup succeeded, so a failure is tried again next time. This
// cache does not depend on UseMap, and ResetMap leaves it alone.
HRESULT ZAVCfgFilteringNavServices::GetModelPLMIDFromEngineUUID(const PLMCfgInGuid& in_uuid, ZAVPLMID& out_model)
{
    return Untraced(s_trace, [&](const Operation& op) {
        if (const ZAVPLMID* known = m_FilterModels.Find(in_uuid)) {
            out_model = *known;
        } else {
            op.Check(GetPLMIDFromEngineUUID(entity_Model, in_uuid, out_model), "ERROR: GetPLMIDFromEngineUUID failed");
            m_FilterModels.Insert(in_uuid, out_model);
        }
        op.Value("out_ZAVPLMID", out_model);
        return S_OK;
    });
}

// Appends to oChildren without emptying it. ioAll goes to the query alone, so it gets nothing for
// models answered from the cache.
HRESULT ZAVCfgFilteringNavServices::GetAllChildrenModels(const ZAVListValZAVPLMID& iModels,
                                                         ZAVListValZAVPLMID& oChildren, ZAVListValZAVPLMID& ioAll)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgFilteringNavServices::GetAllChildrenModels(const class ZAVListValZAVPLMID &,class ZAVListValZAVPLMID &,class ZAVListValZAVPLMID &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        // Without this, a model reached through two parents would add its children twice.
        ZAVListValZAVPLMID parents = iModels;
        parents.RemoveDuplicates();

        ZAVListValZAVPLMID unknown;
        for (const ZAVPLMID& model : parents) {
            if (m_ModelTemplateCache.contains(model) && !m_PartialTemplates.contains(model)) {
                op.Info("Using cache for Model Templates");
            } else {
                op.Info("Need to query model template");
                unknown.Append(model);
            }
        }
        if (!unknown.IsEmpty()) {
            auto answer = ZAVCfgCompositionQueries::TemplatesBelow(op, unknown, ioAll);
            for (auto& [model, children] : answer.children) {
                // An entry that is cached and complete is passed over. A new or partial one takes
                // the children of this answer, and its mark follows the answer.
                const auto [entry, isNew] = m_ModelTemplateCache.try_emplace(model);
                if (isNew || m_PartialTemplates.contains(model)) {
                    entry->second = std::move(children);
                    MarkPartial(m_PartialTemplates, model, answer.isPartial);
                }
            }
        }

        // Only now, so that the order does not depend on which of the models were known.
        for (const ZAVPLMID& model : parents) {
            // at() throws for a model without an entry, so the answer has to include each model
            // asked for, even one without children.
            oChildren.Append(m_ModelTemplateCache.at(model));
        }
        return S_OK;
    });
}

// Fetches binaries only for models that the map lacks or holds in part. The map is keyed by engine
// identifier, so each model is converted first. ioMap is created only when there is an answer, so
// S_OK with a null map is possible.
HRESULT ZAVCfgFilteringNavServices::GetAllCompositionBinaryForModel(const ZAVListValZAVPLMID& iModels,
                                                                    std::unique_ptr<PLMCfgCompositionMatrices>& ioMap)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgFilteringNavServices::GetAllCompositionBinaryForModel(const class ZAVListValZAVPLMID &,class PLMCfgInMap *&)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        const auto isKnown = [&](const PLMCfgInGuid& model) {
            return ioMap->ContainsKey(model) && !m_PartialMatrices.contains(model);
        };
        ZAVListValZAVPLMID unknown;
        for (const ZAVPLMID& model : iModels) {
            if (!ioMap || !isKnown(EngineIdOf(op, model))) {
                unknown.Append(model);
            }
        }
        auto answer = unknown.IsEmpty() ? std::nullopt : ZAVCfgCompositionQueries::BinariesOf(op, unknown);
        if (!answer) {
            return S_OK;
        }

        if (!ioMap) {
            ioMap = std::make_unique<PLMCfgCompositionMatrices>();
        }
        for (auto& [model, binaries] : answer->binaries) {
            // The marks are kept in the service and not in the map, so they fit as long as the
            // same map is passed, as FetchBinaries does.
            ioMap->Put(model, std::move(binaries));
            MarkPartial(m_PartialMatrices, model, answer->isPartial);
        }
        return S_OK;
    });
}

// Identifiers

HRESULT ZAVCfgFilteringNavServices::GetPLMIDFromEngineUUID(const ZAVUnicodeString& in_type,
                                                           const std::list<PLMCfgInGuid>& in_uuids,
                                                           ZAVListValZAVPLMID& out_plmids)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgFilteringNavServices::GetPLMIDFromEngineUUID(const class ZAVUnicodeString &,const class std::list<class PLMCfgInGuid> &,class ZAVListValZAVPLMID &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        op.Value("in_type", in_type);
        for (const PLMCfgInGuid& uuid : in_uuids) {
            op.Info("", [&] { return uuid.toString(); });
        }
        // A failure is held back in status so that the identifiers gathered up to then are traced
        // before it is returned. The list is appended to, so earlier entries are traced too.
        const HRESULT status = Operation::Attempt([&] {
            ZAVCfgIdentifierQueries::AppendByEngineId(op, in_type, in_uuids, out_plmids);
            return S_OK;
        });
        for (const ZAVPLMID& plmid : out_plmids) {
            op.Value("out_plmids [i]", plmid);
        }
        return status;
    });
}

HRESULT ZAVCfgFilteringNavServices::GetPLMIDFromEngineUUID(const ZAVUnicodeString& in_type, const PLMCfgInGuid& in_uuid,
                                                           ZAVPLMID& out_plmid)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgFilteringNavServices::GetPLMIDFromEngineUUID(const class ZAVUnicodeString &,const class PLMCfgInGuid &,class ZAVPLMID &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        ZAVListValZAVPLMID found;
        op.Check(GetPLMIDFromEngineUUID(in_type, std::list{in_uuid}, found), "ERROR: GetPLMIDFromEngineUUID failed");
        // No match and several matches both fail. The lists count from 1, so found[1] is the
        // single entry.
        op.Require(found.Size() == 1, "ERROR: CAPLMID not found");
        out_plmid = found[1];
        return S_OK;
    });
}

HRESULT ZAVCfgFilteringNavServices::GetPLMIDFromLogicalID(const ZAVListValZAVUnicodeString& in_logicalIDs,
                                                          ZAVListValZAVPLMID& out_plmids)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgFilteringNavServices::GetPLMIDFromLogicalID(const class ZAVListValZAVUnicodeString &,class ZAVListValZAVPLMID &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        op.Count("nbLids", in_logicalIDs.Size());
        // An empty list is refused before the query. An identifier without a feature is no failure
        // here: it gets a null entry, and the caller decides.
        if (in_logicalIDs.IsEmpty()) {
            op.Fail(E_INVALIDARG, "ERROR: no Logical ids");
        }
        out_plmids = ZAVCfgIdentifierQueries::FeaturesByLogicalId(op, in_logicalIDs);
        return S_OK;
    });
}

// Fills the null entries of the map and leaves the others. Without a null entry the inner call
// gets an empty list and fails with E_INVALIDARG.
HRESULT ZAVCfgFilteringNavServices::GetPLMIDFromLogicalID(IdentifierMap& io_plmids)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgFilteringNavServices::GetPLMIDFromLogicalID(class ZAVOmxOHMap<class ZAVPLMID_Any,class ZAVPLMID> &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        ZAVListValZAVUnicodeString lids;
        for (const auto& [key, plmid] : io_plmids) {
            if (plmid.IsNull()) {
                op.Value("lid", key.ToString());
                lids.Append(key.ToString());
            }
        }
        ZAVListValZAVPLMID features;
        op.Check(GetPLMIDFromLogicalID(lids, features), "ERROR: GetPLMIDFromLogicalID failed");

        // features runs parallel to lids, from 1. With the lids a, b, c and no feature for b, a is
        // written to the map before the operation fails.
        for (int i = 1; i <= lids.Size(); ++i) {
            if (features[i].IsNull()) {
                op.Fail(E_INVALIDARG, "the  dependency ", lids[i], " was not found");
            }
            op.Value("lids [i]", lids[i]);
            io_plmids[MapKeyOf(lids[i])] = features[i];
        }
        return S_OK;
    });
}

// Tries the cache, then one query by physical identifier, then logical identifiers for what is
// left. Cached hits are written to out_plmids before the query, so they are there even if it
// fails.
HRESULT ZAVCfgFilteringNavServices::GetPLMIDFromUUID(const std::vector<ZAVUnicodeString>& in_uuids,
                                                     IdentifierMap& out_plmids)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgFilteringNavServices::GetPLMIDFromUUID(const class std::vector<class ZAVUnicodeString> &,class ZAVOmxOHMap<class ZAVPLMID_Any,class ZAVPLMID> &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        if (in_uuids.empty()) {
            op.Info("no uuid");
            return S_FALSE;
        }
        IdentifierMap missed;
        for (const ZAVUnicodeString& uuid : in_uuids) {
            const ZAVPLMID_Any key = MapKeyOf(uuid);
            op.Value("uuid", uuid);
            if (const ZAVPLMID* cached = m_PLMIDCache.Find(key)) {
                op.Info("cache");
                op.Value("(*pPLMID)", *cached);
                out_plmids[key] = *cached;
            } else {
                op.Info("new");
                missed.Insert(key, ZAVPLMID_Null);
            }
        }
        if (missed.IsEmpty()) {
            return S_OK;
        }

        // S_FALSE is a success code, so Check lets it through. The fallback must run only then, as
        // it fails on a map without null entries.
        if (op.Check(ZAVAdpQueryPLMIDByPhysicalId(missed), "ERROR: ZAVAdpQueryPLMIDByPhysicalId failed") == S_FALSE) {
            op.Info("some elements were not found in the DB: are they features that need to be searched with the lid?");
            op.Check(GetPLMIDFromLogicalID(missed), "ERROR: GetPLMIDFromLogicalID failed");
        }
        for (const auto& [key, plmid] : missed) {
            op.Value("pPair->value", plmid);
            if (m_UseMap) {
                m_PLMIDCache.Insert(key, plmid);
            }
            out_plmids[key] = plmid;
        }
        return S_OK;
    });
}

// Searches only the map passed in. out_PLMID is set to null before the failure, so it does not
// keep an old value.
HRESULT ZAVCfgFilteringNavServices::GetPLMIDFromPid(const IdentifierMap& in_plmids, const ZAVUnicodeString& in_pid,
                                                    ZAVPLMID& out_PLMID)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgFilteringNavServices::GetPLMIDFromPid(class ZAVOmxOHMap<class ZAVPLMID_Any,class ZAVPLMID> &,class ZAVUnicodeString,class ZAVPLMID &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        op.Value("in_pid", in_pid);
        const ZAVPLMID* found = in_plmids.Find(MapKeyOf(in_pid));
        out_PLMID = found != nullptr ? *found : ZAVPLMID_Null;
        if (found == nullptr) {
            op.Fail(E_INVALIDARG, "ERROR: the map has no pid ", in_pid);
        }
        op.Value("out_PLMID", out_PLMID);
        return S_OK;
    });
}

HRESULT ZAVCfgFilteringNavServices::UseMap()
{
    constexpr auto kSignature = "long __cdecl ZAVCfgFilteringNavServices::UseMap(void)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation&) {
        m_PLMIDCache.RemoveAll();
        m_UseMap = true;
        return S_OK;
    });
}

HRESULT ZAVCfgFilteringNavServices::ResetMap()
{
    constexpr auto kSignature = "long __cdecl ZAVCfgFilteringNavServices::ResetMap(void)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation&) {
        // Clearing and switching off go together: lookups read the cache without testing m_UseMap,
        // so entries left behind would still be served.
        m_PLMIDCache.RemoveAll();
        m_UseMap = false;
        return S_OK;
    });
}

HRESULT ZAVCfgFilteringNavServices::GetOptionsRel(const ZAVListValZAVPLMID& in_listOptions,
                                                  ZAVListValZAVPLMID& out_relations)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgFilteringNavServices::GetOptionsRel(const class ZAVListValZAVPLMID &,class ZAVListValZAVPLMID &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        op.Count("nbOpt", in_listOptions.Size());
        if (in_listOptions.IsEmpty()) {
            op.Fail(E_INVALIDARG, "ERROR: no options");
        }
        ZAVCfgIdentifierQueries::AppendOptionRelations(op, in_listOptions, out_relations);
        return S_OK;
    });
}
