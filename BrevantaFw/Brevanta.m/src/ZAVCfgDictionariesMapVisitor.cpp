#include "ZAVCfgDictionariesMapVisitor.h"

#include "support/Expressions.h"

using namespace support;

namespace {

PLMCfgInTraceClass s_trace("ZAVCfgDictionariesMapVisitor", "CfgNav");

constexpr Wording kWording = {
    .anyNull = "ERROR: NULL pointer",
    .dictionaryTypeFailed = "ERROR: GetERPLMType failed",
    .readerNull = "ERROR: Call to GetAttributeAccess returns a null pointer",
    .textNull = "ERROR: Call to GetStringValue () returns a null pointer",
    .relationNull = "ERROR: Call to GetSemanticRelation () returns a null pointer",
};

} // namespace

ZAVCfgDictionariesMapVisitor::ZAVCfgDictionariesMapVisitor(ZAVCfgExpressionCacheImpl& cache, ZAVPLMIDHashTable& table,
                                                           ZAVCfgExpressionCacheImpl::KeyMap& seriesMaster,
                                                           ZAVCfgExpressionCacheImpl::KeyListMap& owner2AttachedModels,
                                                           ZAVListValZAVPLMID* processedIds, bool withDescription)
    : ZAVCfgMapVisitorAdapter(cache, table, processedIds), m_mapSeriesMaster(seriesMaster),
      m_mapOwner2AttachedModels(owner2AttachedModels), m_withDescription(withDescription)
{
    constexpr auto kSignature =
        "__cdecl ZAVCfgDictionariesMapVisitor::ZAVCfgDictionariesMapVisitor(class ZAVCfgExpressionCacheImpl &,class ZAVPLMIDHashTable &,class PLMCfgInMapVal &,class PLMCfgInMapVal &,class ZAVListValZAVPLMID *,unsigned char)";
    m_rc = Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        const Types types(op, kWording);
        m_pModelPLMType = types.Get({entity_Model, AnEntity, Need::Expected});
        m_pRelSeriesMasterPLMType = types.Get({rel_SeriesMaster, ARelation, Need::Expected});
        return m_pRelSeriesMasterPLMType ? S_OK : S_FALSE;
    });
}

ZAVPLMIDHashTableVisitor::ZAVBehaviour ZAVCfgDictionariesMapVisitor::VisitImpl(const ZAVPLMID& id,
                                                                               const ZAVIPLMRecordRead& record)
{
    constexpr auto kSignature =
        "enum ZAVPLMIDHashTableVisitor::ZAVBehaviour __cdecl ZAVCfgDictionariesMapVisitor::VisitImpl(const class ZAVPLMID &,const class ZAVIPLMRecordRead &)";
    return Conclude(Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        op.Value("iPLMID", id);
        op.Check(m_rc, "ERROR: an error already detected, quit Visitor... ");
        if (Dispatch(op, id, {op, kWording, record})) {
            Consume(id);
        }
        return S_OK;
    }));
}

bool ZAVCfgDictionariesMapVisitor::Dispatch(const Operation& op, const ZAVPLMID& id, const Record& record)
{
    const PLMCfgInGuid key = KeyOf(op, id);
    if (m_cacheImpl.m_mapGuid2Object.ContainsKey(key)) {
        op.Info("EE dictinary is already created");
        return false;
    }
    const ZAVPLMType& type = TypeOf(op, kWording, id);
    op.Require(m_pModelPLMType, "ERROR: No Model PLMtype");

    if (Inherits(type, m_pModelPLMType)) {
        CreateModel(op, key, record);
    } else if (Inherits(type, m_pRelSeriesMasterPLMType)) {
        const auto [master, model] = EndsOf(op, record);
        m_mapSeriesMaster.Put(master.key, model.key);
    } else if (IsContext(op, id)) {
        RecordAttachedModels(op, record);
    } else {
        return false;
    }
    return true;
}

bool ZAVCfgDictionariesMapVisitor::IsContext(const Operation& op, const ZAVPLMID& id)
{
    const platform::TypeInfo* type = id.Target().type;
    if (const bool* known = m_isContext.Find(type)) {
        return *known;
    }
    const bool isContext =
        IsOfType(op, id, WKMCfgContextName, AnEntity, "ERROR: ZAVCfgDictionaryServices::IsPLMIDOfType FAILED.");
    m_isContext.Insert(type, isContext);
    return isContext;
}

void ZAVCfgDictionariesMapVisitor::CreateModel(const Operation& op, const PLMCfgInGuid& key, const Record& model)
{
    const Attributes attributes = model.ReadAttributes();
    const PLMCfgInString name = CoreText(attributes.Text(A_name));
    op.Info("Dictionary creation: ", name);

    auto dictionary = std::make_unique<PLMCfgEeModelDico>(name, key);
    op.Check(dictionary->enableEvolutionSeries(PLMCfgEeSerialVar::Unit),
             "ERROR: enableEvolutionSeries for UNIT failed.");
    op.Check(Context().AddModelDico(std::move(dictionary)), "ERROR: Unable to add ModelDico into ExpressionContext");
    Register<PLMCfgEeModelDico>(op, key, kWording.anyNull);

    if (m_withDescription) {
        auto& description = m_cacheImpl.RegisterObjectForDescription(key);
        op.Require(attributes.TryText(A_CurrentState, description.m_currentState), "ERROR: pTemp is a NULL pointer");
        op.Require(attributes.TryText(A_MarketingName, description.m_name), "ERROR: pTemp is a NULL pointer");
    }
}

void ZAVCfgDictionariesMapVisitor::RecordAttachedModels(const Operation& op, const Record& context)
{
    PLMCfgInListVal<PLMCfgInGuid> models;
    for (int position = 1, count = context.RelationCount(); position <= count; ++position) {
        const SemanticRelation relation = context.Relation(position);
        const ZAVUnicodeString role = context.RoleOf(relation);
        op.Value("roleName", role);
        if (role == SR_Role_AttachedModel) {
            models.PutBack(KeyOf(op, relation.target));
        }
    }
    m_mapOwner2AttachedModels.Put(KeyOf(op, context.End(A_Y_Owner)), std::move(models));
}
