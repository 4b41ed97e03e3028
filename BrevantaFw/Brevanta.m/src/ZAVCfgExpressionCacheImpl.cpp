/*
 * Keeps a description for each object under the text form of its GUID, and answers questions about
 * names, states, revisions and sequence orders from it. RegisterObjectForDescription finds or
 * creates the entry that the builder fills. The getters share one template, Get, which looks up
 * the entry and converts a single field, so they differ only in the field they name and in their
 * trace signature. The constructor also prepares the evaluator context in which the builder
 * creates its objects.
 */
#include "ZAVCfgExpressionCacheImpl.h"

#include "core/Conversions.h"
#include "support/Operation.h"

using namespace support;

namespace {

using MapValues = ZAVCfgExpressionCacheImpl::MapValues;

PLMCfgInTraceClass s_trace("ZAVCfgExpressionCacheImpl", "CfgNav");
const PLMCfgInObjectTypeOwner s_type =
    std::make_unique<PLMCfgInObjectTypeClass>("ZAVCfgExpressionCacheImpl", PLMCfgXMLV2IModelerContext::sType());

// Registration and lookup both build their key here, so the text has the same form on both sides;
// a change to one alone would make every lookup miss.
ZAVUnicodeString TextOf(const PLMCfgInGuid& key)
{
    return ZAVCfgTypesConversionServices::ConvertString(key.toString());
}

// Get chooses between the two overloads by the type of the getter's result.
void Convert(const ZAVUnicodeString& field, PLMCfgInString& text)
{
    text = ZAVCfgTypesConversionServices::ConvertString(field);
}

void Convert(const ZAVUnicodeString& field, PLMCfgInIntHolder& holder)
{
    int number = 0;
    // ConvertToNum gives 1 on success. A text such as "12" gives 12, while "abc" gives 0 without
    // an error, which the caller cannot tell from a stored 0.
    holder = field.ConvertToNum(number) == 1 ? number : 0;
}

/// The whole of a getter.
template <class Result>
HRESULT Get(const ZAVCfgExpressionCacheImpl& cache, const char* signature, const PLMCfgInObject& object,
            ZAVUnicodeString MapValues::*field, Result& result, Here here = {})
{
    const ZAVCfgTraceScope scope(s_trace, signature, here);
    const MapValues* values = nullptr;
    const HRESULT status = cache.GetMapValuesFromPLMCfgInObject(object, values);
    if (FAILED(status)) {
        Operation(s_trace).Error({"GetMapValuesFromPLMCfgInObject failed", here});
        // Leaving before Convert is what keeps the caller's result untouched when there is no
        // description.
        return status;
    }
    Convert(values->*field, result);
    return S_OK;
}

} // namespace

const PLMCfgInObjectTypeClass* ZAVCfgExpressionCacheImpl::sType()
{
    return s_type.get();
}

const PLMCfgInObjectTypeClass* ZAVCfgExpressionCacheImpl::dType() const
{
    return sType();
}

ZAVCfgExpressionCacheImpl::ZAVCfgExpressionCacheImpl(bool withDescription)
    : m_pExpressionContext(std::make_unique<PLMCfgEeExpressionContext>()), m_withDescription(withDescription)
{
    // Switched on at once, because each expression compiled later asks this context for its date
    // variable in DataAssembly::AddDate.
    m_pExpressionContext->ActivateDate();
}

MapValues& ZAVCfgExpressionCacheImpl::RegisterObjectForDescription(const PLMCfgInGuid& key)
{
    const ZAVCfgTraceScope scope(
        s_trace,
        "long __cdecl ZAVCfgExpressionCacheImpl::RegisterObjectForDescription(const class PLMCfgInGuid &,class ZAVCfgExpressionCacheImpl::MapValues *&)");
    const ZAVUnicodeString text = TextOf(key);
    Operation(s_trace).Value("uuidStr", text);
    // Creates the entry on the first call for a key and finds the same one afterwards, so
    // registering a key again keeps what was already filled in.
    return m_descriptions[text];
}

HRESULT ZAVCfgExpressionCacheImpl::GetMapValuesFromPLMCfgInObject(const PLMCfgInObject& object,
                                                                  const MapValues*& values) const
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgExpressionCacheImpl::GetMapValuesFromPLMCfgInObject(const class PLMCfgInObject &,class ZAVCfgExpressionCacheImpl::MapValues *&) const";
    return Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        // The GUID is read from a dictionary object, so an object of another class fails here,
        // before any lookup.
        const auto* described = platform::Cast<PLMCfgEeDicoObject>(&object);
        op.Require(described, "ERROR: pDicoObject is a NULL pointer");
        const ZAVUnicodeString text = TextOf(described->getGuid());
        op.Value("strUuid", text);
        // Find, unlike the operator used for registration, creates nothing, so asking about an
        // unknown object does not add an empty description.
        const MapValues* found = m_descriptions.Find(text);
        op.Require(found, "ERROR: pResult is a NULL pointer");
        // Assigned only after all checks have passed. The pointer leads into m_descriptions, so it
        // holds no longer than until the next registration.
        values = found;
        return S_OK;
    });
}

// Shares m_name with the marketing name getters and the manufacturing plan's display name: an
// entry has one name, whatever its object is.
HRESULT ZAVCfgExpressionCacheImpl::GetDisplayName(const PLMCfgInObject& object, PLMCfgInString& text) const
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgExpressionCacheImpl::GetDisplayName(const class PLMCfgInObject &,class PLMCfgInString &) const";
    return Get(*this, kSignature, object, &MapValues::m_name, text);
}

// The kind of object in the getter's name is not checked: any dictionary object with a description
// gets the name of its entry.
HRESULT ZAVCfgExpressionCacheImpl::GetModelMarketingName(const PLMCfgInObject& object, PLMCfgInString& text) const
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgExpressionCacheImpl::GetModelMarketingName(const class PLMCfgInObject &,class PLMCfgInString &) const";
    return Get(*this, kSignature, object, &MapValues::m_name, text);
}

// The three state getters read this same field, so its text has to suit all of them.
HRESULT ZAVCfgExpressionCacheImpl::GetModelCurrentState(const PLMCfgInObject& object, PLMCfgInString& text) const
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgExpressionCacheImpl::GetModelCurrentState(const class PLMCfgInObject &,class PLMCfgInString &) const";
    return Get(*this, kSignature, object, &MapValues::m_currentState, text);
}

// Product states and manufacturing plans both take their revision from m_revision; there is no
// such getter for models.
HRESULT ZAVCfgExpressionCacheImpl::GetProductStateRevision(const PLMCfgInObject& object, PLMCfgInString& text) const
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgExpressionCacheImpl::GetProductStateRevision(const class PLMCfgInObject &,class PLMCfgInString &) const";
    return Get(*this, kSignature, object, &MapValues::m_revision, text);
}

HRESULT ZAVCfgExpressionCacheImpl::GetProductStateMarketingName(const PLMCfgInObject& object,
                                                                PLMCfgInString& text) const
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgExpressionCacheImpl::GetProductStateMarketingName(const class PLMCfgInObject &,class PLMCfgInString &) const";
    return Get(*this, kSignature, object, &MapValues::m_name, text);
}

HRESULT ZAVCfgExpressionCacheImpl::GetProductStateCurrentState(const PLMCfgInObject& object, PLMCfgInString& text) const
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgExpressionCacheImpl::GetProductStateCurrentState(const class PLMCfgInObject &,class PLMCfgInString &) const";
    return Get(*this, kSignature, object, &MapValues::m_currentState, text);
}

HRESULT ZAVCfgExpressionCacheImpl::GetManufacturingPlanRevision(const PLMCfgInObject& object,
                                                                PLMCfgInString& text) const
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgExpressionCacheImpl::GetManufacturingPlanRevision(const class PLMCfgInObject &,class PLMCfgInString &) const";
    return Get(*this, kSignature, object, &MapValues::m_revision, text);
}

HRESULT ZAVCfgExpressionCacheImpl::GetManufacturingPlanDisplayName(const PLMCfgInObject& object,
                                                                   PLMCfgInString& text) const
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgExpressionCacheImpl::GetManufacturingPlanDisplayName(const class PLMCfgInObject &,class PLMCfgInString &) const";
    return Get(*this, kSignature, object, &MapValues::m_name, text);
}

HRESULT ZAVCfgExpressionCacheImpl::GetManufacturingPlanCurrentState(const PLMCfgInObject& object,
                                                                    PLMCfgInString& text) const
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgExpressionCacheImpl::GetManufacturingPlanCurrentState(const class PLMCfgInObject &,class PLMCfgInString &) const";
    return Get(*this, kSignature, object, &MapValues::m_currentState, text);
}

// The only getter with a number as its result. The text is converted at each call, and one that is
// not a number gives order 0 with S_OK, not a failure.
HRESULT ZAVCfgExpressionCacheImpl::GetOptionSequenceOrder(const PLMCfgInObject& object, PLMCfgInIntHolder& order) const
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgExpressionCacheImpl::GetOptionSequenceOrder(const class PLMCfgInObject &,class PLMCfgInIntHolder &) const";
    return Get(*this, kSignature, object, &MapValues::m_sequenceOrder, order);
}
