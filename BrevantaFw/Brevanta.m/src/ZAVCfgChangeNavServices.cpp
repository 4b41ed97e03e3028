/*
 * Answers questions about the applicability of changes: the expression a change carries, whether
 * it has one, and which instances it affects. FetchApplicabilityData queries once for a list of
 * changes and hands out a cache; GetApplicabilityData then reads single changes from that cache,
 * so the fetch has to come first. The other two methods run their own query on each call and don't
 * use the cache. The work of each method runs inside Traced, and a failing check ends it there.
 */
#include "ZAVCfgChangeNavServices.h"

#include "ZAVCfgExpressionCacheBuilder.h"
#include "ZAVCfgExpressionCacheImpl.h"
#include "query/RelatedObjects.h"
#include "support/Expressions.h"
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

HRESULT ZAVCfgChangeNavServices::FetchApplicabilityData(const ZAVListValZAVPLMID& in_changes,
                                                        ZAVCfgExpressionCache*& out_expressionCache)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgChangeNavServices::FetchApplicabilityData(const class ZAVListValZAVPLMID &,class ZAVCfgExpressionCache *&)";
    return Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        RecordSet records;
        op.Check(ZAVCfgRetrieveExpressionRelatedObjects::RunNavigateQueryForApplicabilityPointedObj(in_changes,
                                                                                                    Out(records)),
                 "ERROR: RunNavigateQueryForApplicabilityPointedObj failed.");
        // Reached only when the query succeeded, so a failed query leaves the caller's pointer
        // unchanged. The cache is built with descriptions whether or not a later
        // GetApplicabilityData asks for them.
        out_expressionCache = NewExpressionCache(op, records, /*withDescription=*/true);
        return S_OK;
    });
}

HRESULT ZAVCfgChangeNavServices::GetApplicabilityData(const ZAVCfgExpressionCache& in_expressionCache,
                                                      const ZAVPLMID& in_change, unsigned char in_withDescription,
                                                      ZAVUnicodeString& out_applicabilityExpression)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgChangeNavServices::GetApplicabilityData(const class ZAVCfgExpressionCache &,const class ZAVPLMID &,unsigned char,class ZAVUnicodeString &)";
    return Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        const ZAVCfgExpressionCacheImpl* cache = in_expressionCache.m_pImpl.get();
        if (cache == nullptr) {
            return E_FAIL;
        }
        // Two steps: the change's key gives the identifier of its applicability, which in turn
        // gives the stored expression data. A change without an entry yields E_NO_APPLICABILITY;
        // an entry whose object isn't expression data fails the operation instead.
        const PLMCfgInGuid* applicability = cache->m_mapOwner2Applicability.Get(KeyOf(op, in_change));
        if (applicability == nullptr) {
            return E_NO_APPLICABILITY;
        }
        const auto* data = platform::Cast<PLMCfgBinaryExprData>(cache->m_mapGuid2Object.Get(*applicability));
        op.Require(data, "NULL pointer");
        // An applicability without bytes has nothing to parse: S_FALSE, with the caller's text
        // left as it was.
        if (!HasBytes(*data)) {
            return S_FALSE;
        }

        const auto expressions = Parse(op, *data, "NULL pointer");
        // The parse result is asked by domain, and only the ConfigChange expression is written
        // out. One of another type fails below.
        const auto* expression = platform::Cast<PLMCfgEeChangeExpression>(expressions->Get(CfgDomain_ConfigChange));
        op.Require(expression, "Retrieved expression isn't a PLMCfgEeChangeExpression");
        PLMCfgXMLV2ExpressionData written;
        return ZAVCfgXMLExprParser::Write(*expression, *cache, out_applicabilityExpression, written,
                                          in_withDescription != 0);
    });
}

HRESULT ZAVCfgChangeNavServices::GetFilterablesImpactedByChange(const ZAVPLMID& in_change,
                                                                ZAVListValZAVPLMID& out_filterables)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgChangeNavServices::GetFilterablesImpactedByChange(const class ZAVPLMID &,class ZAVListValZAVPLMID &)";
    return Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        // Results are appended, so the list has to come in empty; anything else is E_INVALIDARG
        // before a type is looked up.
        if (!out_filterables.IsEmpty()) {
            op.Fail(E_INVALIDARG, "ERROR: Invalid input argument.");
        }
        const Type applicability = CoreType(op, WKMCfgApplicabilityName);
        const Type effectivity = CoreType(op, WKMCfgEffectivityName);
        const Type reference = CoreType(op, PLMCoreReferenceName);
        const Type instance = CoreType(op, PLMCoreInstanceName);

        const Query query(op, kWording);
        // Only instances are selected, so the applicabilities and effectivities on the way give no
        // records and the loop below needs no type test.
        query.Mode(Navigate).Level(kImpactLevels).Select(instance, A_PLM_ExternalID).Treat(in_change);
        // From the change to the applicabilities in which it is the from end, then over the
        // impacting criterion to a further applicability or to an effectivity, and from an
        // effectivity to the instance it points at as its filterable object.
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

        // Stands when no record comes back. Otherwise the last record decides: a text of 3 bytes
        // gives S_FALSE, one of 4 bytes S_OK.
        HRESULT verdict = E_NO_APPLICABILITY;
        for (const Record& record : query.Run()) {
            const ZAVUnicodeString expression = record.ReadAttributes().Text(A_Y_Expression);
            verdict = expression.GetLengthInByte() > kLongestBlankExpression ? S_OK : S_FALSE;
        }
        return verdict;
    });
}
