/*
 * Answers which configurations a list of core instances uses, and separately whether each instance
 * has its configuration flag set. UsageQuestion checks the request and resolves the types on
 * construction, then writes itself into whatever query filter it is given. AnswerByQuery puts it
 * to a statement and hands out the record set, while AnswerByExpand puts it to the expand service
 * and reads the records back from a result handler. HasConfiguration does without the question: it
 * reads one Boolean attribute and returns the flags in the order of the instances.
 */
#include "ZAVCfgConfiguredEntityUsageAccess.h"

#include "ZAVCfgExpandResult.h"
#include "support/Query.h"

using namespace support;

namespace {

PLMCfgInTraceClass s_trace("ZAVCfgConfiguredEntityUsageAccess", "CfgNav");

constexpr Wording kWording = {
    .statementNull = "st is a NULL pointer.",
    .resultsNull = "piResults is a NULL pointer.",
};

// One instance of another type fails the whole request, while an empty list passes. The result is
// compared with S_OK because S_FALSE is a success code as well and would slip through a plain
// success test.
void RequireCoreInstances(const Operation& op, const ZAVListValZAVPLMID& instances)
{
    const Types types(op, kWording);
    for (const ZAVPLMID& instance : instances) {
        op.Require(types.IdOf(instance).HasSameCoreType(ZAVPLMTypeId_CoreInstance) == S_OK,
                   "ERROR: Check if input object PLMID is of PLMCoreInstance type FAILED.");
    }
}

/// The question of which configurations the instances use, to be put to a statement or to an expand.
class UsageQuestion {
public:
    /// Checks the request and looks up its types. Without the second list, product configurations are no part of it.
    UsageQuestion(const Operation& op, const ZAVListValZAVPLMID& instances,
                  const ZAVListValZAVString& configurationAttributes,
                  const ZAVListValZAVString* productConfigurationAttributes = nullptr)
        : m_instances(instances), m_configurationAttributes(configurationAttributes),
          m_productConfigurationAttributes(productConfigurationAttributes)
    {
        RequireCoreInstances(op, instances);
        // Guarantees that PutTo adds at least one of its two last hops. An empty first list is
        // accepted if the second has entries; when both are empty, or the first is empty and there
        // is no second, the request is refused.
        if (configurationAttributes.IsEmpty() && !WantsProductConfigurations()) {
            op.Fail(E_INVALIDARG, "ERROR: No attribute requested!");
        }

        Types types(op, kWording);
        m_instance = types.ById(ZAVPLMTypeId_CoreInstance);
        m_instanceConfiguration = types.ById({WKMCfgInstanceConfigurationName, PLMConnectionName});
        m_configuration = types.ById({WKMCfgConfigurationName, PLMConnectionName});
        // Goes by the presence of the list, not by its content: an empty list still has the type
        // looked up, and PutTo then opens a branch that holds only the configuration hop.
        if (productConfigurationAttributes != nullptr) {
            m_productConfiguration = types.ById({"Configuration", "Product Configuration"});
        }
    }

    // Takes the filter part alone, so the same question serves a Query and a bare expand filter.
    // Nothing is executed here; that is left to the caller.
    void PutTo(const QueryFilter& filter) const
    {
        filter.Mode(Navigate).SelectEach(m_configuration, m_configurationAttributes);
        if (WantsProductConfigurations()) {
            filter.SelectEach(m_productConfiguration, *m_productConfigurationAttributes);
        }
        filter.Treat(m_instances);

        const Condition road = filter.Where(AllOf).Hop(m_instance, m_instanceConfiguration, PointedAtBy);
        // The instance configuration may point at either kind of object, so the last hops go under
        // AnyOf. Placed directly on the road, which is AllOf, they would both have to hold for the
        // same instance configuration. With no product type there is one hop and no need for a
        // branch.
        const Condition lastHop = m_productConfiguration ? road.Branch(AnyOf) : road;
        if (!m_configurationAttributes.IsEmpty()) {
            lastHop.Hop(m_instanceConfiguration, m_configuration, PointsAt);
        }
        if (WantsProductConfigurations()) {
            lastHop.Hop(m_instanceConfiguration, m_productConfiguration, PointsAt);
        }
    }

private:
    bool WantsProductConfigurations() const
    {
        return m_productConfigurationAttributes != nullptr && !m_productConfigurationAttributes->IsEmpty();
    }

    // The lists are held by reference and the optional one by pointer, so a question must not
    // outlive the arguments it was built from.
    const ZAVListValZAVPLMID& m_instances;
    const ZAVListValZAVString& m_configurationAttributes;
    const ZAVListValZAVString* m_productConfigurationAttributes;
    Type m_instance;
    Type m_instanceConfiguration;
    Type m_configuration;
    Type m_productConfiguration;
};

HRESULT AnswerByQuery(const Operation& op, const UsageQuestion& question, ZAVIPLMCompRecordReadSet*& results)
{
    const Query query(op, kWording);
    question.PutTo(query);
    query.ExecuteInto(results);
    return CheckResults(op, results);
}

HRESULT AnswerByExpand(const Operation& op, const UsageQuestion& question, ZAVListPtrZAVIPLMRecordRead& records)
{
    ZAVOmxSR<ZAVIPLMCompExpandService> service;
    op.Check(ZAVPLMComponentServices::GetExpandService(Out(service)), "ERROR: GetExpandService failed");
    op.Require(service, "ERROR: pExpandService is a null pointer");

    ZAVOmxSR<ZAVIPLMCompQueryFilter> filter;
    op.Check(service->CreateExpandFilter(Out(filter)), "ERROR: CreateExpandFilter FAILED.");
    op.Require(filter, kWording.anyNull);
    // The braces build a temporary wrapper around the expand filter. The selections and hops stay
    // in the filter itself, which has to be filled before Expand is called.
    question.PutTo({op, kWording, filter});

    ZAVOmxSR<ZAVIPLMExpandResultHandler> handler;
    op.Check(ZAVCfgExpandResult::GetExpandResult(Out(handler)), "ERROR: GetExpandResult failed");
    op.Require(handler, "ERROR: pExpandResult is a null pointer");
    op.Check(service->Expand(filter.get(), handler.get()), "ERROR: Expand FAILED.");

    ZAVOmxSR<ZAVICfgExpandResult> result;
    // Expand has delivered into the handler; the same object is now asked for the interface
    // through which the records can be read.
    op.Check(QueryInterface<ZAVICfgExpandResult>(*handler, IID_ZAVICfgExpandResult, Out(result)),
             "ERROR: QueryInterface on ZAVICfgExpandResult failed");
    op.Require(result, "ERROR: pCfgExpandResult is a null pointer");
    return op.Check(result->Read(records), "ERROR: Read failed");
}

} // namespace

HRESULT ZAVCfgConfiguredEntityUsageAccess::GetConfiguration(const ZAVListValZAVPLMID& in_instances,
                                                            ZAVListValZAVString& in_attributes,
                                                            ZAVIPLMCompRecordReadSet*& out_results)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgConfiguredEntityUsageAccess::GetConfiguration(const class ZAVListValZAVPLMID &,class ZAVListValZAVString &,class ZAVIPLMCompRecordReadSet *&)";
    return Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        // No second list is passed, so product configurations are left out and an empty
        // in_attributes is refused. The temporary question lives until AnswerByQuery returns.
        return AnswerByQuery(op, UsageQuestion(op, in_instances, in_attributes), out_results);
    });
}

HRESULT ZAVCfgConfiguredEntityUsageAccess::GetConfigurations(
    const ZAVListValZAVPLMID& in_instances, const ZAVListValZAVString& in_configurationAttributes,
    const ZAVListValZAVString& in_productConfigurationAttributes, ZAVIPLMCompRecordReadSet*& out_results)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgConfiguredEntityUsageAccess::GetConfigurations(const class ZAVListValZAVPLMID &,const class ZAVListValZAVString &,const class ZAVListValZAVString &,class ZAVIPLMCompRecordReadSet *&)";
    return Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        const UsageQuestion question(op, in_instances, in_configurationAttributes, &in_productConfigurationAttributes);
        return AnswerByQuery(op, question, out_results);
    });
}

HRESULT ZAVCfgConfiguredEntityUsageAccess::GetConfigurations(
    const ZAVListValZAVPLMID& in_instances, const ZAVListValZAVString& in_configurationAttributes,
    const ZAVListValZAVString& in_productConfigurationAttributes, ZAVListPtrZAVIPLMRecordRead& out_records)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgConfiguredEntityUsageAccess::GetConfigurations(const class ZAVListValZAVPLMID &,const class ZAVListValZAVString &,const class ZAVListValZAVString &,class ZAVListPtrZAVIPLMRecordRead &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        const UsageQuestion question(op, in_instances, in_configurationAttributes, &in_productConfigurationAttributes);
        return AnswerByExpand(op, question, out_records);
    });
}

HRESULT ZAVCfgConfiguredEntityUsageAccess::HasConfiguration(const ZAVListValZAVPLMID& in_instances,
                                                            ZAVListValZAVBoolean& out_flags)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgConfiguredEntityUsageAccess::HasConfiguration(const class ZAVListValZAVPLMID &,class ZAVListValZAVBoolean &)";
    return Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        // Emptied before the first check, so a request refused for a wrong instance leaves no
        // flags from an earlier call.
        out_flags.RemoveAll();
        RequireCoreInstances(op, in_instances);
        const Type instance = Types(op, kWording).ById(ZAVPLMTypeId_CoreInstance);

        const Query query(op, kWording);
        query.Mode(OwnAttributes).Select(instance, A_Y_hasConfigStaticMapping).Treat(in_instances);

        // A record's identifier is simple, so its physical part is key enough, at a third of the size.
        ZAVOmxOHMap<platform::PhysicalId, unsigned char> flags;
        for (const Record& record : query.Run()) {
            unsigned char flag = 0;
            op.Check(record.ReadAttributes()->GetBooleanValue(A_Y_hasConfigStaticMapping, flag),
                     "ERROR: GetBooleanValue FAILED.");
            // Keyed by identifier because the loop below goes by the caller's list and does not
            // depend on the order in which the records arrive.
            flags[record.Id().Target().physicalId] = flag;
        }
        // Adds one flag for each entry of the input, in its order and with repeats, so positions
        // in the two lists match.
        for (const ZAVPLMID& id : in_instances) {
            // Only an identifier of size 1 is looked up, as the map's keys come from simple ones.
            // For sizes 1, 2 and 1 the second flag is 0 and the other two come from the map.
            const bool isSimple = id.Size() == 1;
            out_flags.Append(isSimple ? flags[id.Target().physicalId] : 0);
        }
        return S_OK;
    });
}
