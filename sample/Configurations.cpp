/*
 * Adds configurations to the bicycle and a fleet whose instances use them. A configuration is
 * either reached through a separate link object, which points at both the instance and the
 * configuration, or pointed at directly by a user such as a port. The constructor creates the
 * objects in its initialisers and fills in their filters and links in its body.
 */
#include "sample/Configurations.h"

#include "core/Conversions.h"
#include "core/host/Authoring.h"

namespace sample {

ZAVPLMID AddConfiguration(Repository& repository, const ZAVPLMID& reference, const ZAVUnicodeString& name)
{
    return AddCore(repository, reference, WKMCfgConfigurationName, name);
}

ZAVPLMID UseConfiguration(Repository& repository, const ZAVPLMID& instance, const ZAVPLMID& configuration)
{
    // The link has no owner and is named after the instance, as in "Bicycle.1 configuration". The
    // mapping flag below goes on the instance, not on the link.
    ZAVPLMID link = AddCore(repository, ZAVPLMID_Null, WKMCfgInstanceConfigurationName,
                            repository.NameOf(instance).Append(" configuration"));
    repository.PointAt(link, instance);
    repository.PointAt(link, configuration);
    repository.Set(instance, A_Y_hasConfigStaticMapping, true);
    return link;
}

ZAVPLMID AddUser(Repository& repository, const ZAVPLMID& owner, std::string_view type, const ZAVUnicodeString& name,
                 const ZAVPLMID& configuration)
{
    ZAVPLMID user = AddCore(repository, owner, type, name);
    repository.PointAt(user, configuration);
    return user;
}

GenericItem AddGenericItem(Repository& repository, const ZAVPLMID& reference, const ZAVUnicodeString& name)
{
    const ZAVPLMID item = repository.Add(entity_GenericPLMItem, name);
    return {item, repository.Relate(reference, rel_xRevisionContext, item)};
}

// Members are initialised in the order the struct declares them, so `fleet` has to stay before its
// three instances, and these before `bikes`.
Configurations::Configurations(Repository& repository, const Catalogue& catalogue, const Assembly& assembly)
    : touring(AddConfiguration(repository, assembly.bike, "Touring")),
      sport(AddConfiguration(repository, assembly.bike, "Sport")),
      frameOfBike(ZAVPLMID::Through({assembly.bike}, assembly.alloyFrame)),
      genericBike(AddGenericItem(repository, assembly.bike, "Any bicycle")),
      fleet(AddReference(repository, "Rental fleet")),
      touringBike(AddInstance(repository, fleet, assembly.bike, "Bicycle.1")),
      commuterBike(AddInstance(repository, fleet, assembly.bike, "Bicycle.2")),
      spareBike(AddInstance(repository, fleet, assembly.bike, "Bicycle.3")), bikes{touringBike, commuterBike, spareBike}
{
    constexpr int kOptionsAndProductStates = 0x3;
    repository.Set(assembly.bike, A_Y_EffectivityKind, kOptionsAndProductStates);

    const auto withFrame = [&](const Offered& option) {
        using namespace platform::authoring;
        return CompileFilter({{catalogue.model, Option(catalogue.frame.id, option.id)}});
    };
    // Both filters come from the same lambda but are stored differently: as a binary on the
    // configuration, as converted text on the product configuration.
    repository.Set(touring, A_Y_CompiledExpression, withFrame(catalogue.steel));
    repository.Set(catalogue.commuter, A_FilterCompiledForm,
                   ZAVCfgTypesConversionServices::ConvertBinaryToString(withFrame(catalogue.aluminium)));

    repository.PointAt(sport, frameOfBike);
    UseConfiguration(repository, touringBike, touring);
    UseConfiguration(repository, commuterBike, catalogue.commuter);
    // The hitch points straight at "Touring", with no link object between.
    AddUser(repository, fleet, PLMPortName, "Trailer hitch", touring);
}

} // namespace sample
