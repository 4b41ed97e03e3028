/*
 * Compiles the applicabilities, effectivities and change actions of the record table into the
 * cache. VisitImpl tells the kind of each record and calls one of three Create methods, which
 * first see that the evaluator context has an object for the record, then gather its bytes and
 * links in a DataAssembly and store the result. A link can be resolved only to an evaluator object
 * that exists already. Effectivities therefore take two runs, one for placeholders and one for
 * data, while the other two kinds are compiled when first visited, and an applicability first
 * creates the changes that it points to.
 */
#include "ZAVCfgExpressionsMapVistor.h"

#include "support/Expressions.h"

using namespace support;

// Files a link under the list of its role, with the position by which the list is sorted later. A
// role without a list is passed over without an error, so callers can hand in relations of all
// roles.
void ZAVCfgExpressionsMapVisitor::Links::Add(std::string_view role, const ZAVPLMID& target, unsigned position)
{
    static constexpr std::pair<std::string_view, ZAVListPtrZAVCfgSRLinkData Links::*> kRoles[] = {
        {SR_Role_CriteriaModels, &Links::models},
        {SR_Role_ExpressionCriteria, &Links::criteria},
        {SR_Role_ExpressionImpactingCriteria, &Links::impacting},
        {SR_Role_InheritedEffectivities, &Links::inherited},
        {SR_Role_InheritedEffectivitiesModels, &Links::inheritedModels},
    };
    for (const auto& [name, list] : kRoles) {
        if (role == name) {
            (this->*list).Append(target, position);
            return;
        }
    }
}

// The visitor uses one Links member for all effectivities, so links left over from one would
// otherwise be compiled into the next.
void ZAVCfgExpressionsMapVisitor::Links::Clear()
{
    for (ZAVListPtrZAVCfgSRLinkData* list : {&models, &criteria, &impacting, &inherited, &inheritedModels}) {
        list->Clear();
    }
}

namespace {

using Data = PLMCfgBinaryExprData;
using PublicationStatus = PLMCfgEePredefEff::PublicationStatus;
using HandlerType = PLMCfgEePredefEff::OperationHandlerType;
using SynchroStatus = ZAVPLMSemanticRelationData::SynchroStatus;

PLMCfgInTraceClass s_trace("ZAVCfgExpressionsMapVisitor", "CfgNav");

constexpr Wording kApplicabilityWording = {.anyNull = "ERROR: NULL pointer", .textNull = "ERROR: pTemp NULL pointer"};
constexpr Wording kChangeActionWording = {
    .readerNull = "ERROR: pAttrAccess is a NULL pointer",
    .textNull = "ERROR: pTemp is a NULL pointer",
};
constexpr Wording kEffectivityWording = {
    .anyNull = "ERROR: NULL pointer",
    .readerNull = "ERROR: pAttrAccess is a NULL pointer",
    .relationNull = "ERROR: pSemanticData is a NULL pointer",
};
constexpr auto kQualifiedTypeTestFailed = "ERROR: ZAVCfgDictionaryServices::IsPLMIDOfType FAILED.";
constexpr auto kTypeTestFailed = "ERROR: IsPLMIDOfType FAILED.";
constexpr auto kTargetNull = "ERROR: pInObject NULL pointer";

/// How the repository spells each publication status.
struct StatusSpelling {
    PublicationStatus status;
    // An applicability stores its status as a number, a change action as a word; each has its own
    // column.
    int ofApplicability;
    std::string_view ofChangeAction;
};

constexpr StatusSpelling kStatusSpellings[] = {
    {PublicationStatus::Unpublished, 1, E_UNPUBLISHED_ER},
    {PublicationStatus::Officialized, 2, E_OFFICIALIZED_ER},
    {PublicationStatus::Rejected, 3, E_REJECTED_ER},
};

// Finds the row whose chosen column equals the stored value: with ofApplicability, 2 gives
// Officialized. The column also fixes the type of the value, so a number is never compared with
// the words. A value without a row, such as 4, fails the record instead of falling back to some
// status.
template <class Spelling>
PublicationStatus StatusOf(const Operation& op, Spelling StatusSpelling::*column, const Spelling& stored)
{
    for (const StatusSpelling& spelling : kStatusSpellings) {
        if (spelling.*column == stored) {
            return spelling.status;
        }
    }
    op.Fail(E_FAIL, "ERROR: unexpected publication status = ", stored);
}

/// What the trace says of each link that is resolved.
enum class LinkLine { None, Target, Key };

/// The compiled data of one record, while it is put together.
class DataAssembly {
public:
    DataAssembly(const Operation& op, ZAVCfgExpressionCacheImpl& cache) : m_op(op), m_cache(cache) {}

    /// Takes the bytes.
    void SetBytes(ZAVBinary&& bytes, Message null)
    {
        m_data->m_pCompiledBuffer = ZAVCfgTypesConversionServices::ConvertBinary(std::move(bytes));
        m_op.Require(m_data->m_pCompiledBuffer, null);
    }

    /// Room for the links of each role.
    template <class Links>
    void Reserve(const Links& links)
    {
        // The sizes come from the lists as they are now, so this belongs after all links are read
        // and before the first Resolve.
        const auto sizeOf = [](const ZAVListPtrZAVCfgSRLinkData& list) { return static_cast<int>(list.Size()); };
        m_data->reserveLists(sizeOf(links.models), sizeOf(links.criteria), sizeOf(links.impacting),
                             sizeOf(links.inherited), sizeOf(links.inheritedModels));
    }

    /// Adds the evaluator objects of the links' targets.
    void Resolve(const ZAVListPtrZAVCfgSRLinkData& links, void (Data::*add)(PLMCfgInObject*), const Message& absent,
                 LinkLine line = LinkLine::None)
    {
        // Objects are added in the order of the list, so the list has to be sorted before. A
        // target without an evaluator object fails the whole record: if the second of three were
        // left out, the third would take its place, and the compiled bytes would then name the
        // wrong object.
        for (const ZAVCfgSRLinkData& link : links) {
            if (line == LinkLine::Target) {
                m_op.Value(absent.Saying("(*(pCur->m_pID))"), link.m_id);
            }
            const PLMCfgInGuid key = KeyOf(m_op, link.m_id, absent.Saying(nullptr));
            if (line == LinkLine::Key) {
                m_op.Info(absent.Saying("uid = "), [&] { return key.toString(); });
            }
            PLMCfgInObject* object = m_cache.m_pExpressionContext->GetEEObject(key);
            m_op.Require(object, absent);
            (*m_data.*add)(object);
        }
    }

    void AddDate()
    {
        const PLMCfgEeDateVar* date = nullptr;
        const HRESULT status = m_cache.m_pExpressionContext->GetDate(date);
        m_op.Check(status, "ERROR : GetDate from EngineContext of cache failed");
        // S_FALSE is a success code and passes Check, so it is tested separately. Without a date
        // the data simply gets no volatile criterion.
        if (status != S_FALSE && date != nullptr) {
            m_data->addVolatileCriteria(date);
        }
    }

    /// Hands the data over to the cache.
    void Store(const PLMCfgInGuid& key)
    {
        // The map keeps a plain pointer and the set takes the ownership. The set comes last,
        // because the move leaves m_data null while the map and the trace still need it. The
        // object itself does not move, so the pointer in the map stays good for as long as the set
        // keeps the data.
        m_cache.m_mapGuid2Object.Put(key, m_data.get());
        m_op.Info("", [&] { return m_data->toString(); });
        m_cache.m_setExpressionData.Put(std::move(m_data));
    }

private:
    const Operation& m_op;
    ZAVCfgExpressionCacheImpl& m_cache;
    // Owned here until Store, so a failure on the way deletes the unfinished data and the cache
    // never gets to see it.
    std::unique_ptr<Data> m_data = std::make_unique<Data>();
};

/// The compiled bytes name their objects by their places in the sorted lists.
void SortByPosition(std::initializer_list<ZAVListPtrZAVCfgSRLinkData*> lists)
{
    for (ZAVListPtrZAVCfgSRLinkData* links : lists) {
        links->Sort();
    }
}

HRESULT LeaveCriteria(const Operation& op, Here here = {})
{
    // S_FALSE passes the callers' Check as a success. Nothing has been stored in m_mapGuid2Object
    // at this point, so a later visit of the same record still compiles it.
    op.Info({"don't process criteria", here});
    return S_FALSE;
}

std::unique_ptr<ZAVBinary> ExpressionOf(const Operation& op, const Attributes& attributes, Message null)
{
    std::unique_ptr<ZAVBinary> bytes;
    op.Check(attributes->GetBinaryValue(A_Y_Expression, Out(bytes)), null.Saying("ERROR: GetBinaryValue FAILED."));
    // Only a null binary fails. An empty one goes back to the caller, and the callers treat it
    // differently.
    op.Require(bytes, null);
    return bytes;
}

ZAVUnicodeString RoleIdOf(const Operation& op, const SemanticRelation& relation)
{
    ZAVUnicodeString role;
    op.Check(relation.data->GetRoleID(role), "ERROR: GetRoleID FAILED.");
    return role;
}

/// The first identifier given for a key stays.
void KeepIdentifier(ZAVCfgExpressionCacheImpl& cache, const PLMCfgInGuid& key, const ZAVPLMID& id)
{
    cache.m_mapGuid2PLMID.PutIfAbsent(key, id);
}

SynchroStatus SynchroStatusOf(const Operation& op, const ZAVPLMSemanticRelationData& relation)
{
    unsigned length = 0;
    op.Check(relation.GetPathLength(length), "ERROR: GetPathLength FAILED.");
    SynchroStatus status = SynchroStatus::Unknown;
    // Indexes count from 0, so this asks for the status of the last element: for a path of length
    // 3, index 2.
    op.Check(relation.GetIndexedSynchroStatus(length - 1, status), "ERROR: GetIndexedSynchroStatus FAILED.");
    return status;
}

/// Only a link to an applicability or to an inherited effectivity can be.
bool IsOutOfSync(const Operation& op, std::string_view role, const ZAVPLMSemanticRelation& relation)
{
    // Links of other roles are dismissed before the relation's data is built and its path is read.
    const bool isInherited = role == SR_Role_InheritedEffectivities;
    if (!isInherited && role != SR_Role_ExpressionImpactingCriteria) {
        return false;
    }
    const ZAVPLMSemanticRelationData data(relation);
    const SynchroStatus status = SynchroStatusOf(op, data);
    if (isInherited) {
        // Any status but Synchronised counts, Unknown included.
        return status != SynchroStatus::Synchronised;
    }
    op.Count("status", static_cast<int>(status));
    // The impacting role can lead to change actions as well as applicabilities. A change action
    // never counts as out of sync, whatever its status, so the type of the target has to be known.
    const bool isChangeAction = IsOfType(op, relation.target, entity_ChangeAction, AnEntity, kTypeTestFailed);
    op.Flag("bIsAChangeAction", isChangeAction);
    return !isChangeAction && status != SynchroStatus::Synchronised;
}

Attributes ApplicabilityExtensionOf(const Operation& op, const Record& changeAction)
{
    // The expression and publication status of a change action are read from an extension and not
    // from its own attributes, so a second reader is opened for the extension's type.
    Type extension;
    op.Check(ZAVPLMTypeH(ext_ApplicabilityExpression).GetPLMType(Out(extension)), "ERROR: GetPLMType failed");
    op.Require(extension, "ERROR: pExtensionType is a null pointer");
    ZAVOmxSR<ZAVIPLMAttributeRead> reader;
    op.Check(changeAction->GetExtensionAttributeAccess(Out(reader), extension.get()), "ERROR: GetAttrAccess2 failed");
    op.Require(reader, "ERROR: pAttrAccess is a null pointer");
    return {op, kChangeActionWording, std::move(reader)};
}

void ReadPaths(const Operation& op, const Record& changeAction, ZAVListPtrZAVCfgSRLinkData& models,
               ZAVListPtrZAVCfgSRLinkData& criteria)
{
    // Paths are numbered from 1, so the last one is at count itself.
    for (int position = 1, count = changeAction.PathCount(); position <= count; ++position) {
        const ZAVPLMPathDataH path = changeAction.Path(position);
        const bool isModel = path.GetPathTypeH().IsKindOf(path_ExpressionContext);
        if (!isModel && !path.GetPathTypeH().IsKindOf(path_ExpressionCriteria)) {
            // A path of another type is no error: it is traced and skipped.
            op.Info("Path is neither a ", path_ExpressionContext, " , neither a ", path_ExpressionCriteria);
            continue;
        }
        const ZAVPLMID target = changeAction.SimpleTarget(path);
        // The dependency index does for a path what the position does for a semantic relation: it
        // is the value by which the list is sorted before the links are resolved.
        ZAVOmxAny index;
        op.Check(path.GetAttrValue(A_DependencyIndex, index), "ERROR: GetAttrValue failed ", A_DependencyIndex);
        op.Count("pos", index.AsDouble());
        op.Info(isModel ? "Model" : "Crit�re");
        (isModel ? models : criteria).Append(target, index.AsDouble());
    }
}

} // namespace

ZAVPLMIDHashTableVisitor::ZAVBehaviour ZAVCfgExpressionsMapVisitor::VisitImpl(const ZAVPLMID& id,
                                                                              const ZAVIPLMRecordRead& record)
{
    constexpr auto kSignature =
        "enum ZAVPLMIDHashTableVisitor::ZAVBehaviour __cdecl ZAVCfgExpressionsMapVisitor::VisitImpl(const class ZAVPLMID &,const class ZAVIPLMRecordRead &)";
    return Conclude(Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        op.Value("iPLMID", id);
        // m_rc holds the failure of an earlier visit. Checking it first makes the visits that
        // follow fail at once, so nothing more is added to the cache after an error.
        op.Check(m_rc, "ERROR: an error already detected, quit Visitor... ");
        // A placeholder lives in the evaluator context but not in this map. The second run
        // therefore still compiles the effectivities that the first one only announced, and skips
        // the applicabilities and change actions that it compiled.
        if (m_cacheImpl.m_mapGuid2Object.ContainsKey(KeyOf(op, id))) {
            op.Info("EE element is already created");
            return S_OK;
        }
        const Kind kind = KindOf(op, id);
        // Only the trace tells of a record of another kind.
        if (kind == Kind::Other && !op.Tracing()) {
            return S_OK;
        }
        // Applicabilities and change actions are compiled in full whichever run this is. An
        // effectivity follows m_processExpressionsCriteria, because it may inherit from one that
        // has not been visited yet.
        if (kind == Kind::Applicability) {
            op.Info("Applicability");
            op.Check(CreateApplicabilityData(id, record, true), "ERROR: CreateApplicabilityData FAILED.");
        }
        op.Flag("m_processExpressionsCriteria", m_processExpressionsCriteria);
        if (kind == Kind::Effectivity) {
            op.Info("Effectivity");
            op.Check(CreateEffectivityData(id, record, m_processExpressionsCriteria),
                     "ERROR: CreateEffectivityData FAILED.");
        } else if (kind == Kind::ChangeAction) {
            op.Info("Change Action");
            op.Check(CreateChangeActionData(id, record, true), "ERROR: CreateChangeActionData FAILED.");
        }
        return S_OK;
    }));
}

ZAVCfgExpressionsMapVisitor::Kind ZAVCfgExpressionsMapVisitor::KindOf(const Operation& op, const ZAVPLMID& id)
{
    // The kind follows from the type alone, so it is remembered for each type, Other included. A
    // thousand records of one type cost at most three type tests together.
    const platform::TypeInfo* type = id.Target().type;
    if (const Kind* known = m_kinds.Find(type)) {
        return *known;
    }
    Kind kind = Kind::Other;
    if (IsOfType(op, id, WKMCfgApplicabilityName, AnEntity, kQualifiedTypeTestFailed)) {
        kind = Kind::Applicability;
    } else if (IsOfType(op, id, WKMCfgEffectivityName, AnEntity, kQualifiedTypeTestFailed)) {
        kind = Kind::Effectivity;
    } else if (IsOfType(op, id, entity_ChangeAction, AnEntity, kTypeTestFailed)) {
        kind = Kind::ChangeAction;
    }
    m_kinds.Insert(type, kind);
    return kind;
}

// Applicabilities

HRESULT ZAVCfgExpressionsMapVisitor::CreateApplicabilityData(const ZAVPLMID& id, const ZAVIPLMRecordRead& record,
                                                             bool processCriteria)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgExpressionsMapVisitor::CreateApplicabilityData(const class ZAVPLMID &,const class ZAVIPLMRecordRead &,unsigned char)";
    return Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        const PLMCfgInGuid key = KeyOf(op, id);
        const Record applicability(op, kApplicabilityWording, record);
        const Attributes attributes = applicability.ReadAttributes();
        // The object may be there already, when another applicability pointed to this one and
        // AnticipateChanges made it. In that case only the data is still to do.
        if (Context().GetEEObject(key) == nullptr) {
            AddApplicabilityReference(op, id, key, applicability, attributes);
        }
        // Calls from AnticipateChanges end here, with the reference made and the links unread.
        if (!processCriteria) {
            return LeaveCriteria(op);
        }

        DataAssembly data(op, m_cacheImpl);
        // An applicability may have an empty expression. It then gets no buffer, but its data is
        // still stored, with the links and the date.
        if (const auto bytes = ExpressionOf(op, attributes, "ERROR: pBinaryExpression NULL pointer");
            !bytes->IsEmpty()) {
            data.SetBytes(std::move(*bytes), "ERROR: pBinaryExpression_CFG NULL pointer");
        }
        Links links;
        for (int position = 1, count = applicability.RelationCount(); position <= count; ++position) {
            const SemanticRelation relation = applicability.Relation(position);
            links.Add(RoleIdOf(op, relation), relation.target, relation.data->GetPosition());
        }
        // Only these three lists are used for an applicability; links with one of the inherited
        // roles are collected but not compiled.
        SortByPosition({&links.models, &links.criteria, &links.impacting});
        // Has to come before the impacting links are resolved: their targets may be records not
        // visited yet, for which GetEEObject still gives null.
        AnticipateChanges(op, links.impacting);
        data.Resolve(links.models, &Data::addCriteriaEeModel, kTargetNull);
        data.Resolve(links.criteria, &Data::addExprCriteria, kTargetNull, LinkLine::Target);
        data.Resolve(links.impacting, &Data::addExprImpactingCriteria, kTargetNull);
        data.AddDate();
        data.Store(key);
        return S_OK;
    });
}

void ZAVCfgExpressionsMapVisitor::AddApplicabilityReference(const Operation& op, const ZAVPLMID& id,
                                                            const PLMCfgInGuid& key, const Record& applicability,
                                                            const Attributes& attributes)
{
    // The reference is named after the owner of the applicability and not after the applicability
    // itself, so the owner's record has to be in the table too; without it the build fails.
    const ZAVPLMID change = applicability.End(A_Y_Owner);
    const PLMCfgInGuid changeKey = KeyOf(op, change);
    const Record changeRecord = RecordOf(op, kApplicabilityWording, change, "ERROR: pECA_Record NULL pointer");
    const PLMCfgInString name =
        CoreText(changeRecord.ReadAttributes("ERROR: pAttrAccess_ECA NULL pointer").Text(A_PLM_ExternalID));

    // The status arrives as text: "3" is read as 3 and becomes Rejected. Text that is not a number
    // fails here, before the spellings are compared.
    int stored = 0;
    op.Require(attributes.Text(A_Y_PublicationStatus).ConvertToNum(stored) == 1, "ERROR: ConvertToNum FAILED.");
    const PublicationStatus status = StatusOf(op, &StatusSpelling::ofApplicability, stored);
    // The discipline alone decides the handler: the workspace name gives Workspace, any other text
    // gives Change.
    const bool isWorkspace =
        CoreText(attributes.Text(A_Y_discipline)).IsEqual(WKMCfgApplicabilityWorkspaceDisciplineName);
    const HandlerType handler = isWorkspace ? HandlerType::Workspace : HandlerType::Change;

    op.Check(Context().AddChangeRef(std::make_unique<PLMCfgEePredefEff>(name, key, status, handler)),
             "ERROR: AddChangeRef FAILED.");
    KeepIdentifier(m_cacheImpl, key, id);
    // Leads from the owning change to its applicability. It is written after AddChangeRef has
    // succeeded, so a refused reference leaves no entry behind.
    m_cacheImpl.m_mapOwner2Applicability.Put(changeKey, key);
}

void ZAVCfgExpressionsMapVisitor::AnticipateChanges(const Operation& op, const ZAVListPtrZAVCfgSRLinkData& changes)
{
    for (const ZAVCfgSRLinkData& link : changes) {
        // Made by an earlier visit or for an earlier link; a second reference for the same key
        // must not be added.
        if (Context().GetEEObject(KeyOf(op, link.m_id)) != nullptr) {
            continue;
        }
        const ZAVPLMID id(link.m_id.Target());
        const Record change = RecordOf(op, kApplicabilityWording, id, kTargetNull);
        // Passing false makes the reference only and does not follow the links of the target, so
        // two changes that point to each other cannot call one another without end. A target of
        // neither kind gets no object here, and Resolve then fails on it.
        if (IsOfType(op, id, WKMCfgApplicabilityName, AnEntity, kQualifiedTypeTestFailed)) {
            op.Check(CreateApplicabilityData(id, *change, false), "ERROR: CreateApplicabilityData FAILED.");
        } else if (IsOfType(op, id, entity_ChangeAction, AnEntity, kTypeTestFailed)) {
            op.Check(CreateChangeActionData(id, *change, false), "ERROR: CreateChangeActionData FAILED.");
        }
    }
}

// Change actions

HRESULT ZAVCfgExpressionsMapVisitor::CreateChangeActionData(const ZAVPLMID& id, const ZAVIPLMRecordRead& record,
                                                            bool processCriteria)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgExpressionsMapVisitor::CreateChangeActionData(const class ZAVPLMID &,const class ZAVIPLMRecordRead &,unsigned char)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        const PLMCfgInGuid key = KeyOf(op, id);
        const Record changeAction(op, kChangeActionWording, record);
        changeAction.ReadAttributes(); // A change action that cannot be read fails here, before its extension.
        const Attributes extension = ApplicabilityExtensionOf(op, changeAction);
        // An applicability that points to this change action may have made the reference before
        // the action's own visit.
        if (Context().GetEEObject(key) == nullptr) {
            AddChangeActionReference(op, id, key, extension);
        }
        // An applicability that only needs the reference stops here, before the expression and the
        // paths are read.
        if (!processCriteria) {
            return LeaveCriteria(op);
        }

        DataAssembly data(op, m_cacheImpl);
        // Without a text the change action has no expression; a text that cannot be read fails.
        if (ZAVUnicodeString text; extension.TryText(A_MasterExpression, text) && !text.IsEmpty()) {
            // The expression of a change action is stored as text and has to be turned into bytes
            // first, unlike those of the other two kinds, which are binary already.
            data.SetBytes(ZAVCfgTypesConversionServices::ConvertStringToBinary(text),
                          "ERROR: pBinaryExpression_CFG is a NULL pointer");
        }
        Links links;
        // The links come from the record's paths and not from its relations, and only as models
        // and criteria. There are no impacting links, so no change has to be made in advance.
        ReadPaths(op, changeAction, links.models, links.criteria);
        SortByPosition({&links.models, &links.criteria});
        data.AddDate();
        op.Info("nb Models = ", links.models.Size());
        data.Resolve(links.models, &Data::addCriteriaEeModel, kTargetNull, LinkLine::Key);
        op.Info("nb crit = ", links.criteria.Size());
        data.Resolve(links.criteria, &Data::addExprCriteria, kTargetNull, LinkLine::Key);
        data.Store(key);
        return S_OK;
    });
}

void ZAVCfgExpressionsMapVisitor::AddChangeActionReference(const Operation& op, const ZAVPLMID& id,
                                                           const PLMCfgInGuid& key, const Attributes& extension)
{
    // The name is an attribute of the change action itself, so its own record is looked up in the
    // table, while the status comes from the extension that the caller has already opened. The
    // handler is always Change, and no owner entry is written as it is for an applicability.
    const Record record = RecordOf(op, kChangeActionWording, id, "ERROR: pCA_Record is a NULL pointer");
    const PLMCfgInString name = CoreText(record.ReadAttributes("ERROR: pAttrAccess_CA is a NULL pointer").Text(A_name));
    const PublicationStatus status =
        StatusOf(op, &StatusSpelling::ofChangeAction, extension.Text(A_PublicationStatus).View());
    op.Check(Context().AddChangeRef(std::make_unique<PLMCfgEePredefEff>(name, key, status, HandlerType::Change)),
             "ERROR: AddChangeRef FAILED.");
    KeepIdentifier(m_cacheImpl, key, id);
}

// Effectivities

HRESULT ZAVCfgExpressionsMapVisitor::CreateEffectivityData(const ZAVPLMID& id, const ZAVIPLMRecordRead& record,
                                                           bool processCriteria)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgExpressionsMapVisitor::CreateEffectivityData(const class ZAVPLMID &,const class ZAVIPLMRecordRead &,unsigned char)";
    constexpr const char* kNull = kEffectivityWording.anyNull;
    return Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        const PLMCfgInGuid key = KeyOf(op, id);
        const Record effectivity(op, kEffectivityWording, record);
        // The placeholder needs no attribute: the reader is opened for the data only.
        if (!processCriteria) {
            AddPlaceholder(op, key);
            return LeaveCriteria(op);
        }
        const Attributes attributes = effectivity.ReadAttributes();
        // Finds the object made in the first run, or makes it now. It is completed in place and
        // not replaced, because data compiled earlier may already point to it.
        PLMCfgInObject& placeholder = AddPlaceholder(op, key);

        DataAssembly data(op, m_cacheImpl);
        // The bytes are handed over even when they are empty; only a null binary or a failed
        // conversion stops the effectivity.
        data.SetBytes(std::move(*ExpressionOf(op, attributes, kNull)), kNull);
        // This refers to the visitor's own member, so the links hold only until the next
        // effectivity is read.
        Links& links = ReadEffectivityLinks(op, key, placeholder, effectivity);
        SortByPosition({&links.models, &links.criteria, &links.impacting, &links.inherited, &links.inheritedModels});
        data.Reserve(links);
        data.Resolve(links.models, &Data::addCriteriaEeModel, "ERROR: pInObject is a NULL pointer");
        data.Resolve(links.criteria, &Data::addExprCriteria, "ERROR: pEEObject is a NULL pointer", LinkLine::Target);
        data.Resolve(links.impacting, &Data::addExprImpactingCriteria, "ERROR: GetEEObject FAILED.", LinkLine::Target);
        // The targets may not have been compiled yet, but the placeholders of the first run are
        // enough, since only the address of the object is added.
        data.Resolve(links.inherited, &Data::addInheritedEffectivity, kNull);
        data.Resolve(links.inheritedModels, &Data::addInheritedEffectivityModel, kNull);
        data.AddDate();
        data.Store(key);
        return S_OK;
    });
}

PLMCfgInObject& ZAVCfgExpressionsMapVisitor::AddPlaceholder(const Operation& op, const PLMCfgInGuid& key)
{
    PLMCfgInObject* object = Context().GetEEObject(key);
    if (object == nullptr) {
        // The name only fills the gap until TieToInstance puts that of the instance in its place.
        op.Check(Context().AddInheritedEff(std::make_unique<PLMCfgEeBasicEff>("TEMPORARY NAME", key)),
                 "ERROR: AddInheritedEff FAILED.");
        // The context has taken the ownership of the new object, so it is fetched back by its key,
        // which also proves that other links will find it.
        object = Context().GetEEObject(key);
        op.Require(object, "ERROR: pEff is a NULL pointer");
    }
    return *object;
}

ZAVCfgExpressionsMapVisitor::Links& ZAVCfgExpressionsMapVisitor::ReadEffectivityLinks(const Operation& op,
                                                                                      const PLMCfgInGuid& key,
                                                                                      PLMCfgInObject& placeholder,
                                                                                      const Record& effectivity)
{
    // The relations are read in place: the list points into the record, and keeps its storage from one to the next.
    m_relations.RemoveAll(ZAVCollec::KeepStorage);
    op.Check(effectivity->GetSRList(m_relations), "ERROR: GetSRList FAILED.");
    op.Info("retrieving dependencies");
    Links& links = m_effectivityLinks;
    links.Clear();
    PLMCfgInGuid instanceKey;
    bool isAnyOutOfSync = false;
    for (const ZAVPLMSemanticRelation* relation : m_relations) {
        op.Require(relation, kEffectivityWording.relationNull);
        op.Value("(*pDdependencyPLMID)", relation->target);
        const std::string_view role = relation->role;
        // This relation leads to the instance that the effectivity belongs to. It is no operand of
        // the expression, so it goes into none of the lists and supplies the key for the flag
        // below.
        if (role == SR_Role_FilterableObject) {
            instanceKey = TieToInstance(op, key, placeholder, relation->target);
        } else {
            // The |= evaluates its right side each time, so a link is still checked, and can still
            // fail, after an earlier one was found out of sync.
            isAnyOutOfSync |= IsOutOfSync(op, role, *relation);
            links.Add(role, relation->target, relation->position);
        }
    }
    // Written after the loop, because the relation to the instance can stand anywhere in the list
    // and the flag covers all links: one out of sync among four gives 1.
    m_cacheImpl.m_mapInstance2SyncFlag.Put(instanceKey, isAnyOutOfSync ? 1 : 0);
    return links;
}

PLMCfgInGuid ZAVCfgExpressionsMapVisitor::TieToInstance(const Operation& op, const PLMCfgInGuid& key,
                                                        PLMCfgInObject& placeholder, const ZAVPLMID& instance)
{
    constexpr auto kNameNull = "ERROR: pAttrAccess_instance is a NULL pointer";
    op.Info("Instance");
    const PLMCfgInGuid instanceKey = KeyOf(op, instance);
    // The identifier kept under the effectivity's key is that of the instance, so a later search
    // by this key leads to the instance and not to the effectivity.
    KeepIdentifier(m_cacheImpl, key, instance);
    m_cacheImpl.m_mapInstance2Effectivity.Put(instanceKey, key);

    const Record record = RecordOf(op, kEffectivityWording, instance, kEffectivityWording.anyNull);
    // Models are attached to the owner and not to the instance, so the owner's key is needed to
    // find them. An owner without models leaves no entry for the instance.
    const PLMCfgInGuid ownerKey = KeyOf(op, record.End(A_Y_Owner));
    // The map is null in the references run, which returns before it gets here; the data run has
    // to supply it.
    op.Require(m_mapOwner2AttachedModels, kEffectivityWording.anyNull);
    if (const auto* models = m_mapOwner2AttachedModels->Get(ownerKey)) {
        m_cacheImpl.m_mapInstance2AttachedModels.Put(instanceKey, *models);
    }

    // The effectivity takes its name from the external identifier of the instance.
    const ZAVUnicodeString name = record.ReadAttributes(kNameNull).Text(A_PLM_ExternalID, kNameNull);
    op.Value("(*pTemp)", name);
    // GetEEObject finds an object by its key alone, whatever its class, so the cast makes sure
    // that it is an effectivity that can be renamed.
    auto* effectivity = platform::Cast<PLMCfgEeBasicEff>(&placeholder);
    op.Require(effectivity, "ERROR: pEff is a NULL pointer");
    effectivity->setName(CoreText(name));
    return instanceKey;
}
