/*
 * Adds objects and selections around an existing catalogue, mostly as a new object plus the
 * relation that leads to it. Relations can themselves point at a definition, which is how a
 * selected option is tied to the relation that offers it. The constructor needs a catalogue whose
 * options and product configuration are already added.
 */
#include "sample/Content.h"

namespace sample {

Offered AddRelated(Repository& repository, const ZAVPLMID& from, std::string_view relation, std::string_view type,
                   const ZAVUnicodeString& name)
{
    const ZAVPLMID object = repository.Add(type, name);
    return {object, repository.Relate(from, relation, object)};
}

ZAVPLMID MakeInstanceOf(Repository& repository, const ZAVPLMID& relation, const ZAVPLMID& definition)
{
    repository.PointAt(relation, definition, {.category = "ISINSTANCEOF"});
    return relation;
}

// Uses both halves of the pair: the new relation leads to the option itself, and is an instance of
// the relation that offers it. The identifier returned is that of the new relation.
ZAVPLMID SelectOption(Repository& repository, const ZAVPLMID& configuration, const Offered& featureOrOption)
{
    const ZAVPLMID selected = repository.Relate(configuration, rel_SelectedOptions, featureOrOption.id);
    return MakeInstanceOf(repository, selected, featureOrOption.relation);
}

ZAVPLMID SelectParameter(Repository& repository, const ZAVPLMID& configuration, const ZAVPLMID& parameter)
{
    // A parameter comes without an offering relation, so the parameter serves as both target and
    // definition.
    return MakeInstanceOf(repository, repository.Relate(configuration, rel_SelectedOptions, parameter), parameter);
}

void FreezeFilters(Repository& repository, const ZAVPLMID& model, const ZAVUnicodeString& modelVersion,
                   const ZAVUnicodeString& manufacturingPlan, const ZAVUnicodeString& unit)
{
    repository.Extend(model, ext_CfgPreComputedInformation,
                      {{A_FrozenModelVersionFCB, modelVersion},
                       {A_FrozenManufacturingPlanFCB, manufacturingPlan},
                       {A_FrozenUnitFCB, unit}});
}

Content::Content(Repository& repository, const Catalogue& catalogue)
{
    AddRelated(repository, catalogue.model, rel_ConfigurationRules, entity_ConfigurationRule, "Racks need steel");
    AddRelated(repository, catalogue.state2024, rel_MarketingPreference, entity_MarketingPreference, "Offer lights");
    AddRelated(repository, catalogue.frame.id, rel_PrimaryImage, entity_Image, "frame.png");
    FreezeFilters(repository, catalogue.model, "up to 2025", "pilot line", "");

    // Gives the offering relation its own definition, so that `steelChosen` below leads back in
    // two steps: to this relation, then to the steel option.
    MakeInstanceOf(repository, catalogue.steel.relation, catalogue.steel.id);
    equipmentChosen = SelectOption(repository, catalogue.commuter, catalogue.equipment);
    steelChosen = SelectOption(repository, catalogue.commuter, catalogue.steel);
    frameSizeChosen =
        SelectParameter(repository, catalogue.commuter, repository.Add(entity_VariantParameter, "Frame size"));
}

} // namespace sample
