#pragma once

#include "BrevantaExport.h"
#include "query/Records.h"

/// From a configuration or a product configuration to what uses it and to what it configures. Any thread may ask.
/// Beside the statuses named below, each operation gives that of a failing step, and what it wrote until then stays.
class BREVANTA_EXPORT ZAVCfgConfigurationNavServices {
public:
    /// Replaces the content of the lists with the instances that use the configuration through an instance
    /// configuration, and with the ports and connections that point at it, each once. Beside each object, at the same
    /// position, stand the values of its identifying attributes, joined without a separator. An occurrence is listed by
    /// the complex identifier that its instance configuration points at, with the values of its instance.
    ///
    /// S_OK, S_FALSE when nothing uses it, E_INVALIDARG when the object is no configuration. E_FAIL when another
    /// configuration points at it; an instance configuration that names no instance is a failure too.
    static HRESULT GetConfigurationUsages(const ZAVPLMID& in_configuration, ZAVListValZAVPLMID& out_instances,
                                          ZAVListValZAVUnicodeString& out_instanceValues,
                                          ZAVListValZAVPLMID& out_portsAndConnections,
                                          ZAVListValZAVUnicodeString& out_portAndConnectionValues);

    /// The references to which the product configuration's model is attached. They are appended to `out_entities`,
    /// whereas `out_values` is emptied first (without deleting what it pointed at), so the two are in step only if
    /// `out_entities` comes empty. Each reference gets a new list of the attributes' values, which the caller deletes;
    /// an attribute without a value gives the empty text. With branching on, a product configuration of a model's main
    /// product leads to the references of that model as well.
    ///
    /// Success is S_FALSE, whether or not references were found; none is found when the dictionary lacks a type on the
    /// way to the model, whereas a failing lookup fails. E_INVALIDARG when the object is no product configuration, and
    /// E_FAIL when the query's answer is incomplete.
    static HRESULT GetConfiguredEntities(const ZAVPLMID& in_productConfiguration,
                                         const ZAVListValZAVString& in_attributes, ZAVListValZAVPLMID& out_entities,
                                         ZAVListPtrZAVListOfZAVUnicodeString& out_values);

    /// The reference that owns the configuration. Replaces the list's content with the values of its attributes; an
    /// attribute without a value gives the empty text.
    ///
    /// S_OK, S_FALSE with `out_entity` unchanged when there is none, E_INVALIDARG when the object is no configuration,
    /// E_FAIL when the query's answer is incomplete.
    static HRESULT GetConfiguredEntity(const ZAVPLMID& in_configuration, const ZAVListValZAVString& in_attributes,
                                       ZAVPLMID& out_entity, ZAVListValZAVUnicodeString& out_values);

private:
    // The caller releases the set, also after a failure.

    /// The connections and ports that point at the configuration, and the configuration itself.
    static HRESULT GetConfigurationUsages(const ZAVPLMID& in_configuration, ZAVIPLMCompRecordReadSet*& out_set);
    /// The objects, showing the attributes that sum up their types.
    static HRESULT GetMaskAttributesValues(const ZAVListValZAVPLMID& in_objects, ZAVIPLMCompRecordReadSet*& out_set);
};
