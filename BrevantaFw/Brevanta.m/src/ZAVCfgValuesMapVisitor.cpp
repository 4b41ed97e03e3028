/*
 * Fills an existing expression cache from relation records met while visiting a hash table: a
 * configuration-item relation places a milestone on its track, a configuration-options relation
 * adds an option to its feature. The constructor looks up the two relation types and stores the
 * outcome in m_rc; VisitImpl checks GetRC before it picks CreateMilestone or CreateOption by type.
 * Both turn the ends of the relation into GUID keys and write through Context(), so tracks and
 * features have to be cached before this visitor meets their relations.
 */
#include "ZAVCfgValuesMapVisitor.h"

#include "support/Expressions.h"

using namespace support;

namespace {

PLMCfgInTraceClass s_trace("ZAVCfgValuesMapVisitor", "CfgNav");

constexpr Wording kWording = {.anyNull = "ERROR: NULL pointer", .dictionaryTypeFailed = "ERROR: GetERPLMType failed"};
constexpr auto kMilestoneTextNull = "ERROR: Call to GetStringValue () returns a null pointer";

// Reads the index as text from the milestone's ext_DerivationIndex extension and parses it. A
// failed type lookup or an unparsable text leaves the caller's operation through op, so no default
// index is ever returned.
PLMCfgInTreeEvalIndex PlaceOnTrack(const Operation& op, const Record& milestone)
{
    ZAVPLMTypeId extension;
    op.Check(ZAVPLMTypeH(ext_DerivationIndex).GetPLMTypeId(extension), "ERROR: GetPLMTypeId FAILED.");
    const PLMCfgInString index = CoreText(milestone.ReadAttributes(extension).Text(
        A_NodeIndex, kMilestoneTextNull, "ERROR: Unable to retrieve Milestone RevIndex."));
    op.Info("Milestones TreeEvalIndex ", index);
    return TreeIndexOf(op, index);
}

} // namespace

ZAVCfgValuesMapVisitor::ZAVCfgValuesMapVisitor(ZAVCfgExpressionCacheImpl& cache, ZAVPLMIDHashTable& table)
    : ZAVCfgMapVisitorAdapter(cache, table, nullptr)
{
    // A constructor cannot return a status, so Untraced turns a failing lookup into one that m_rc
    // keeps for the visits to come.
    m_rc = Untraced(s_trace, [&](const Operation& op) {
        const Types types(op, kWording);
        m_pConfigurationItemPLMType =
            types.Relation(rel_ConfigurationItem, "m_pConfigurationItemPLMType is a null pointer");
        m_pRelConfigurationOptionsPLMType = types.Get({rel_ConfigurationOptions, ARelation, Need::Insisted, nullptr,
                                                       "ERROR: m_pRelConfigurationOptionsPLMType is a null pointer"});
        return S_OK;
    });
}

ZAVPLMIDHashTableVisitor::ZAVBehaviour ZAVCfgValuesMapVisitor::VisitImpl(const ZAVPLMID& id,
                                                                         const ZAVIPLMRecordRead& record)
{
    constexpr auto kSignature =
        "enum ZAVPLMIDHashTableVisitor::ZAVBehaviour __cdecl ZAVCfgValuesMapVisitor::VisitImpl(const class ZAVPLMID &,const class ZAVIPLMRecordRead &)";
    return Conclude(Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        op.Value("iPLMID", id);
        // After a failed setup the type members may be unset, so no record is compared with them.
        op.Check(GetRC(), "init failed");
        const ZAVPLMType& type = TypeOf(op, kWording, id);
        // Derived types match too. A record of neither type is passed over with S_OK.
        if (Inherits(type, m_pConfigurationItemPLMType)) {
            // Check fails on negative statuses only, so the S_FALSE of a skipped milestone still
            // ends in S_OK here.
            op.Check(CreateMilestone(record), "ERROR: CreateMilestone FAILED.");
        } else if (Inherits(type, m_pRelConfigurationOptionsPLMType)) {
            op.Check(CreateOption(record), "ERROR: CreateOption failed");
        }
        return S_OK;
    }));
}

HRESULT ZAVCfgValuesMapVisitor::CreateMilestone(const ZAVIPLMRecordRead& relation)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgValuesMapVisitor::CreateMilestone(const class ZAVPLMID &,const class ZAVIPLMRecordRead &)";
    return Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        const auto [from, milestone] = EndsOf(op, {op, kWording, relation});
        // The from end is the track. Its absence is tested first because it is an ordinary case
        // here, not an error.
        if (Context().GetEEObject(from.key) == nullptr) {
            return S_FALSE;
        }
        const auto& track = EvaluatorObject<PLMCfgEeMilestonesVar>(
            op, from.key, "ERROR: Retrieved element isn't a PLMCfgEeMilestonesVar");
        if (const PLMCfgEeDicoObject* held = Context().GetEEObject(milestone.key)) {
            // A milestone of several tracks is made once, and placed on each.
            if (const auto* made = platform::Cast<PLMCfgEeMilestone>(held)) {
                // Name and index come from the cached milestone, so its record is not read again;
                // only the track differs.
                op.Check(Context().AddMilestone(track, milestone.key, made->getName(), made->getIndex()),
                         "ERROR: Unable to add Milestone to EeExpressionContext");
            }
            return S_FALSE;
        }

        const Record record =
            RecordOf(op, kWording, milestone.id, "ERROR: Retrieve a null pointer on ZAVIPLMRecordRead",
                     "ERROR: Unable to retrieve Milestone value.");
        const PLMCfgInString name = CoreText(
            record.ReadAttributes().Text(A_name, kMilestoneTextNull, "ERROR: Unable to retrieve Milestone name."));
        op.Info("MilestonesTrack name ", name);

        // PlaceOnTrack runs while the arguments are evaluated, so a milestone with an unreadable
        // index fails before anything is added to the context.
        op.Check(Context().AddMilestone(track, milestone.key, name, PlaceOnTrack(op, record)),
                 "ERROR: Unable to add Milestone to EeExpressionContext");
        // Has to follow AddMilestone, since it works on the element that call put under this key.
        Register<PLMCfgEeMilestone>(op, milestone.key, "ERROR: Unable to retrieve create Milestone",
                                    "ERROR: Retrieved element isn't a PLMCfgEeMilestone");
        return S_OK;
    });
}

HRESULT ZAVCfgValuesMapVisitor::CreateOption(const ZAVIPLMRecordRead& relation)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgValuesMapVisitor::CreateOption(const class ZAVPLMID &,const class ZAVIPLMRecordRead &)";
    return Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        const Record offer(op, kWording, relation);
        const PLMCfgInGuid featureKey = KeyOf(op, offer.End(A_from));
        const auto* feature = platform::Cast<PLMCfgEeDicoObject>(m_cacheImpl.m_mapGuid2Object.Get(featureKey));
        // A null feature fails the operation with E_FAIL, whereas CreateMilestone answers an
        // absent track with S_FALSE.
        op.Require(feature, kWording.anyNull);

        const ZAVPLMID option = offer.End(A_to);
        const PLMCfgInGuid key = KeyOf(op, option);
        const PLMCfgInString name =
            CoreText(RecordOf(op, kWording, option, kWording.anyNull).ReadAttributes().Text(A_name));
        // Check hands back any status that is not negative, so a success code other than S_OK
        // reaches VisitImpl, which accepts it.
        return op.Check(Context().AddConfigFeatureOption(name, key, *feature), "ERROR: AddConfigFeatureOption FAILED.");
    });
}
