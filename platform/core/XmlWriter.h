#pragma once

#include "core/Expression.h"

/// Where the XML writer gets descriptions. An operation that is not overridden gives E_NOTIMPL; the writer leaves out
/// a description that fails or is empty.
class PLMCfgXMLV2IModelerContext : public PLMCfgInObject {
public:
    PLMCFG_DECLARE_TYPE;

    /// Of a feature or an option.
    virtual HRESULT GetDisplayName(const PLMCfgInObject&, PLMCfgInString&) const { return E_NOTIMPL; }
    virtual HRESULT GetModelMarketingName(const PLMCfgInObject&, PLMCfgInString&) const { return E_NOTIMPL; }
    virtual HRESULT GetModelCurrentState(const PLMCfgInObject&, PLMCfgInString&) const { return E_NOTIMPL; }
    virtual HRESULT GetProductStateRevision(const PLMCfgInObject&, PLMCfgInString&) const { return E_NOTIMPL; }
    virtual HRESULT GetProductStateMarketingName(const PLMCfgInObject&, PLMCfgInString&) const { return E_NOTIMPL; }
    virtual HRESULT GetProductStateCurrentState(const PLMCfgInObject&, PLMCfgInString&) const { return E_NOTIMPL; }
    virtual HRESULT GetManufacturingPlanRevision(const PLMCfgInObject&, PLMCfgInString&) const { return E_NOTIMPL; }
    virtual HRESULT GetManufacturingPlanDisplayName(const PLMCfgInObject&, PLMCfgInString&) const { return E_NOTIMPL; }
    virtual HRESULT GetManufacturingPlanCurrentState(const PLMCfgInObject&, PLMCfgInString&) const { return E_NOTIMPL; }
    /// Of a feature or an option.
    virtual HRESULT GetOptionSequenceOrder(const PLMCfgInObject&, PLMCfgInIntHolder&) const { return E_NOTIMPL; }

protected:
    PLMCfgXMLV2IModelerContext() = default;
};

/// A context that describes nothing.
class PLMCfgXMLV2ModelerContextImpl final : public PLMCfgXMLV2IModelerContext {};

/// The references that the writer wrote, each once, in the order of the XML.
struct PLMCfgXMLV2ExpressionData {
    PLMCfgInSet<const PLMCfgEeDicoObject*> changeReferences;
    PLMCfgInSet<const PLMCfgEeDicoObject*> inheritedEffectivities;
};

class ZAVCfgXMLExprParser {
public:
    /// Replaces `xml` and adds to `data`; a failure touches neither. The context is asked only with descriptions.
    /// E_FAIL for an expression that is nested too deeply or whose shared parts, written out, would be too many;
    /// E_INVALIDARG for one that was not read against a context.
    static HRESULT Write(const PLMCfgEeExpression& expression, const PLMCfgXMLV2IModelerContext& context,
                         ZAVUnicodeString& xml, PLMCfgXMLV2ExpressionData& data, bool withDescription);
};
