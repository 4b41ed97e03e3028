/*
 * Builds filter objects, either from the compiled form stored on a configuration or, for
 * engineering activation, from an expression that is simply true. The stored form is read by one
 * query on the configuration's own attributes; the type of the configuration decides the attribute
 * and how it is read. The activation filter gets its condition twice, compiled and as XML, from
 * one true node. Both builders want a null output pointer and set it in their last step, so a
 * failure before that leaves it null.
 */
#include "ZAVCfgFilterNavServices.h"

#include "core/Conversions.h"
#include "core/Filter.h"
#include "core/XmlWriter.h"
#include "support/Query.h"

using namespace support;

namespace {

PLMCfgInTraceClass s_trace("ZAVCfgFilterNavServices", "CfgNav");

constexpr Wording kWording = {
    .anyNull = "ERROR: NULL pointer",
    .readerNull = "piResults is a NULL pointer.",
};

// A pointer that is already set would be overwritten and its reference lost, so the caller has to
// pass null. The builders check this before they do anything else.
void RequireUnset(const Operation& op, const ZAVIPLMFilterConfig* out_filter, Here here = {})
{
    if (out_filter != nullptr) {
        op.Fail(E_INVALIDARG, {"ERROR: input pointer is NOT NULL.", here});
    }
}

// QueryInterface adds the caller's reference, as COM has it, so the filter outlives the builder's
// own smart pointer. The second check covers a query that reports success but gives no pointer.
void HandOut(const Operation& op, ZAVBaseUnknown& filter, ZAVIPLMFilterConfig*& out_filter, Here here = {})
{
    op.Check(QueryInterface(filter, IID_ZAVIPLMFilterConfig, out_filter), {"ERROR: QueryInterface FAILED.", here});
    op.Require(out_filter, {"ERROR: NULL pointer.", here});
}

// An attribute without a value gives an empty binary and is no error, whereas ReadText fails when
// it gets no text.
ZAVBinary ReadBytes(const Operation& op, const Attributes& attributes, const char* attribute)
{
    std::unique_ptr<ZAVBinary> form;
    op.Check(attributes->GetBinaryValue(attribute, Out(form)), "ERROR: GetBinaryValue FAILED.");
    return form ? std::move(*form) : ZAVBinary();
}

ZAVBinary ReadText(const Operation& op, const Attributes& attributes, const char* attribute)
{
    std::unique_ptr<ZAVUnicodeString> text;
    op.Check(attributes->GetStringValue(attribute, Out(text)), "ERROR: GetStringValue FAILED for ", attribute);
    op.Require(text, kWording.anyNull);
    return ZAVCfgTypesConversionServices::ConvertStringToBinary(*text);
}

/// Where and how a kind of configuration keeps its compiled form.
struct Storage {
    const char* attribute;
    ZAVBinary (*read)(const Operation&, const Attributes&, const char* attribute);
};

// A type of neither kind ends in op.Fail, which does not return; that is why no value follows it.
// A further kind of configuration needs a branch here with its attribute and reader.
Storage StorageOf(const Operation& op, const ZAVPLMID& configuration, const ZAVPLMTypeId& typeId)
{
    if (IsKindOf(typeId, ZAVPLMTypeId_WKMCfgConfiguration)) {
        return {A_Y_CompiledExpression, ReadBytes};
    }
    if (IsKindOf(typeId, ZAVPLMTypeH(entity_ProductConfiguration))) {
        return {A_FilterCompiledForm, ReadText};
    }
    op.Fail(E_INVALIDARG, "ERROR: input is ", ZAVPLMTypeDescriptor(typeId).GetTypeName(),
            " physical id = ", configuration.GetPhysicalId().ToString());
}

ZAVBinary ReadCompiledForm(const Operation& op, const ZAVPLMID& configuration)
{
    const ZAVPLMTypeId typeId = Types(op, kWording).IdOf(configuration);
    const Type type = Types(op, kWording).ById(typeId);

    const Query query(op, kWording);
    query.Mode(OwnAttributes).Treat(configuration);
    const Storage storage = StorageOf(op, configuration, typeId);
    op.Info("Att", " = ", storage.attribute);
    query.Select(type, storage.attribute);

    Records records = query.Run();
    const std::optional<Record> record = records.First();
    // No record means an empty form, which BuildConfigFilter passes on to the filter like a stored
    // one.
    if (!record) {
        return {};
    }
    ZAVBinary form = storage.read(op, record->ReadAttributes(), storage.attribute);
    op.Value("(*pCompiledExprBinary)", [&] { return ZAVCfgTypesConversionServices::ConvertBinaryToString(form); });
    return form;
}

// The true node becomes a normal form, is set in a strict filter on the current view under the
// engineering activation domain, and is then serialized. The filter takes the form over, so dnf is
// spent after setDnf.
ZAVBinary CompileActivation(const Operation& op, const PLMCfgEeTrue& always)
{
    auto dnf = PLMCfgEeDnfConvertor::NodeRef2Dnf(always.getNodeRef());
    op.Require(dnf, "ERROR: Unable to convert TrueNode into Dnf");
    PLMCfgFltFilter filter(PLMCfgExpressionView::Current, PLMCfgFltFilter::SelectionMode::Strict);
    filter.setDnf(CfgDomain_EngineeringActivation, PLMCfgInGuid(), std::move(dnf));

    PLMCfgBioBufferOut buffer;
    op.Check(PLMCfgCompiledBinaryParser::Write(filter, buffer), "ERROR: PLMCfgCompiledBinaryParser::Write FAILED.");
    return ZAVCfgTypesConversionServices::ConvertBinary(buffer);
}

// The XML has to say the same as the binary from CompileActivation, since both describe one
// filter; a change to the one calls for the same change to the other.
ZAVUnicodeString WriteActivation(const Operation& op, const PLMCfgEeTrue& always)
{
    PLMCfgEeEffectivityExpression expression;
    expression.setGlobalCriteria(always.getNodeRef());

    ZAVUnicodeString xml;
    PLMCfgXMLV2ExpressionData data;
    op.Check(
        ZAVCfgXMLExprParser::Write(expression, PLMCfgXMLV2ModelerContextImpl(), xml, data, /*withDescription=*/false),
        "ERROR: ZAVCfgXMLExprParser::Write FAILED.");
    return xml;
}

} // namespace

HRESULT ZAVCfgFilterNavServices::BuildConfigFilter(const ZAVPLMID& in_configuration, ZAVIPLMFilterConfig*& out_filter)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgFilterNavServices::BuildConfigFilter(const class ZAVPLMID &,class ZAVIPLMFilterConfig *&)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        RequireUnset(op, out_filter);
        if (in_configuration.IsNull()) {
            op.Fail(E_INVALIDARG, "ERROR: input id config filter is null.");
        }
        ZAVBinary form = ReadCompiledForm(op, in_configuration);

        const ZAVOmxSR<ZAVCfgNavConfiguration> filter(new ZAVCfgNavConfiguration);
        op.Check(filter->SetCompiledExpressionBinary(std::move(form)), "ERROR: SetBinaryDNF FAILED.");
        op.Check(filter->SetPLMID(in_configuration), "ERROR: SetPLMID FAILED.");
        HandOut(op, *filter, out_filter);
        return S_OK;
    });
}

HRESULT ZAVCfgFilterNavServices::BuildEngineeringActivationFilter(ZAVIPLMFilterConfig*& out_filter)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgFilterNavServices::BuildEngineeringActivationFilter(class ZAVIPLMFilterConfig *&)";
    return Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        RequireUnset(op, out_filter);
        const PLMCfgEeTrue always;
        const ZAVBinary form = CompileActivation(op, always);
        const ZAVUnicodeString xml = WriteActivation(op, always);

        const ZAVOmxSR<ZAVCfgVolatileConfigFilter> filter(new ZAVCfgVolatileConfigFilter);
        op.Check(filter->SetXMLExpression(CfgDomain_EngineeringActivation, xml), "ERROR: SetXMLExpression FAILED.");
        op.Check(filter->SetCompiledBinaryForm(form), "ERROR: SetCompiledBinaryForm FAILED.");
        HandOut(op, *filter, out_filter);
        return S_OK;
    });
}
