#include "ZAVCfgChangeNavServices.h"

#include "support/Query.h"

using namespace support;

namespace {

PLMCfgInTraceClass s_trace("ZAVCfgChangeNavServices", "CfgNav");

constexpr Wording kWording = {
    .statementNull = "st is a NULL pointer.",
    .resultsNull = "piResults is a NULL pointer.",
    .readerNull = "pAttrRead is a NULL pointer.",
    .textNull = "pValStr is a NULL pointer.",
};

/// Each level goes one change further along a chain of applicabilities.
constexpr int kImpactLevels = 6;
constexpr Quality kImpactingCriterion = {"Reference4", "CFG_ExpressionImpactingCriteria"};
constexpr Quality kFilterableObject = {"Reference7", "CFG_FilterableObject"};

/// The text of a stored expression that is no longer than this holds nothing.
constexpr int kLongestBlankExpression = 3;

Type CoreType(const Operation& op, const char* name, Here here = {})
{
    return Types(op, kWording).Core(name, {"ERROR: NULL pointer", here});
}

} // namespace

HRESULT ZAVCfgChangeNavServices::GetFilterablesImpactedByChange(const ZAVPLMID& in_change,
                                                                ZAVListValZAVPLMID& out_filterables)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgChangeNavServices::GetFilterablesImpactedByChange(const class ZAVPLMID &,class ZAVListValZAVPLMID &)";
    return Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        if (!out_filterables.IsEmpty()) {
            op.Fail(E_INVALIDARG, "ERROR: Invalid input argument.");
        }
        const Type applicability = CoreType(op, WKMCfgApplicabilityName);
        const Type effectivity = CoreType(op, WKMCfgEffectivityName);
        const Type reference = CoreType(op, PLMCoreReferenceName);
        const Type instance = CoreType(op, PLMCoreInstanceName);

        const Query query(op, kWording);
        query.Mode(Navigate).Level(kImpactLevels).Select(instance, A_PLM_ExternalID).Treat(in_change);
        const Condition impact = query.Where(AllOf);
        impact.Hop(reference, applicability, FromEnd);
        impact.Branch(AnyOf)
            .Hop(applicability, applicability, PointedAtBy, kImpactingCriterion)
            .Hop(applicability, effectivity, PointedAtBy, kImpactingCriterion);
        impact.Branch().Hop(effectivity, instance, PointsAt, kFilterableObject);

        for (const Record& record : query.Run()) {
            out_filterables.Append(record.Id());
        }
        return out_filterables.IsEmpty() ? S_FALSE : S_OK;
    });
}

HRESULT ZAVCfgChangeNavServices::HasChangeApplicabilityExpression(const ZAVPLMID& in_change)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgChangeNavServices::HasChangeApplicabilityExpression(const class ZAVPLMID &)";
    return Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        const Type applicability = CoreType(op, WKMCfgApplicabilityName);
        const Type reference = CoreType(op, PLMCoreReferenceName);

        const Query query(op, kWording);
        query.Mode(Navigate).Level(1).Select(applicability, A_Y_Expression).Treat(in_change);
        op.Check(query.Criteria()->AddFilterRelation(reference.get(), applicability.get(), FromEnd),
                 kWording.hopFailed);

        HRESULT verdict = E_NO_APPLICABILITY;
        for (const Record& record : query.Run()) {
            const ZAVUnicodeString expression = record.ReadAttributes().Text(A_Y_Expression);
            verdict = expression.GetLengthInByte() > kLongestBlankExpression ? S_OK : S_FALSE;
        }
        return verdict;
    });
}
