/*
 * Collects, for a list of instances, the compiled forms of their effectivities and of the
 * configurations that they use. Retrieve looks up each instance in the current store and
 * Forms::Add appends its entries, so the lists that were asked for stay parallel to the instances.
 * The first failure ends the walk, and the caller then gets empty lists.
 */
#include "query/CompiledForms.h"

#include "core/Conversions.h"
#include "query/src/Store.h"
#include "system/src/Checkpoint.h"

namespace platform {
namespace {

bool IsConfiguration(const Object& object)
{
    return object.IsKindOf(ZAVPLMTypeId_WKMCfgConfiguration.Info());
}

bool IsProductConfiguration(const Object& object)
{
    return object.IsKindOf(ZAVPLMTypeH(entity_ProductConfiguration).Info());
}

/// A form is stored as bytes or as their text.
ZAVBinary FormOf(const Object& object, std::string_view attribute)
{
    // A missing attribute is covered as well, since get_if accepts a null pointer and returns
    // null.
    if (const auto* bytes = std::get_if<ZAVBinary>(object.Find(attribute))) {
        return *bytes;
    }
    return ZAVCfgTypesConversionServices::ConvertStringToBinary(object.TextOf(attribute).value_or(""));
}

/// What the instance's instance configurations designate: the last of several, null for none.
const Object* ConfigurationOf(const Object& instance)
{
    const Object* configuration = nullptr;
    // The link is followed backwards: the instance knows its holders, and the other relations of
    // such a holder lead to the configuration.
    instance.holders.ForEach(ZAVPLMTypeId_WKMCfgInstanceConfiguration.Info(), [&](const Object::Holder& holder) {
        for (const Object::Relation& relation : holder.object->relations) {
            const Object* target = relation.object;
            if (target != nullptr && (IsConfiguration(*target) || IsProductConfiguration(*target))) {
                configuration = target;
            }
        }
    });
    return configuration;
}

struct Forms {
    HRESULT Add(const Object* instance);

    bool withEffectivities;
    bool withConfigurations;
    ZAVListValZAVBinary ofEffectivities;
    ZAVListValZAVBinary ofConfigurations;
    ZAVListValZAVPLMID configurations;
};

HRESULT Forms::Add(const Object* instance)
{
    if (instance == nullptr || !instance->IsKindOf(ZAVPLMTypeId_CoreInstance.Info())) {
        return E_INVALIDARG;
    }
    // Looked up only on request, so an unreadable configuration does not fail a call that wants
    // effectivities alone.
    const Object* used = withConfigurations ? ConfigurationOf(*instance) : nullptr;
    if (instance->whyUnreadable || (used != nullptr && used->whyUnreadable)) {
        return E_ACCESSDENIED;
    }
    if (withEffectivities) {
        ofEffectivities.Append(FormOf(*instance, A_Y_EffectivityCompiledForm));
    }
    if (used != nullptr) {
        // An object of both kinds counts as a configuration, because that test comes first.
        ofConfigurations.Append(FormOf(*used, IsConfiguration(*used) ? A_Y_CompiledExpression : A_FilterCompiledForm));
        configurations.Append(ZAVPLMID(used->id));
    } else if (withConfigurations) {
        // Placeholders keep the positions aligned: if the second of three instances has no
        // configuration, both lists still have three entries.
        ofConfigurations.Append(ZAVBinary());
        configurations.Append(ZAVPLMID_Null);
    }
    return S_OK;
}

HRESULT Retrieve(const ZAVListValZAVPLMID& instances, Forms& forms)
{
    if (const auto fault = Checkpoint("RetrieveCompiledForms")) {
        return *fault;
    }
    // Held for the whole loop, as Add works on plain pointers into the store.
    const auto store = Store::Current();
    for (const ZAVPLMID& instance : instances) {
        if (const HRESULT status = forms.Add(store->Find(instance)); FAILED(status)) {
            return status;
        }
    }
    // An incomplete answer counts as a failure, so even forms that were read are dropped by the
    // caller.
    return store->Report().IsEmpty() ? S_OK : E_FAIL;
}

} // namespace
} // namespace platform

HRESULT ZAVCfgInstanceInternalNavServices::RetrieveCompiledForms(
    const ZAVListValZAVPLMID& instances, ZAVListValZAVBinary& effectivityForms, ZAVListValZAVBinary& configurationForms,
    ZAVListValZAVPLMID& configurations, unsigned char withEffectivities, unsigned char withConfigurations)
{
    platform::Forms forms{withEffectivities != 0, withConfigurations != 0};
    const HRESULT status = platform::Retrieve(instances, forms);
    if (FAILED(status)) {
        forms = {};
    }
    // The caller's lists are replaced, not extended, and this happens after a failure too.
    effectivityForms = std::move(forms.ofEffectivities);
    configurationForms = std::move(forms.ofConfigurations);
    configurations = std::move(forms.configurations);
    return status;
}
