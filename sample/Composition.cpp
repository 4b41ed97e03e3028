/*
 * Builds composition rules, stores them in compiled form on relations of the objects that hold
 * them, and turns a compiled filter back into readable names. The constructor first adds the
 * drivetrain and hub models with their states and plan, through the member initialisers, and then
 * writes rules that refer to them. Each rule gives a condition, the model it decides on and what
 * is selected there.
 */
#include "sample/Composition.h"

#include "core/Conversions.h"

using namespace platform::authoring;

namespace sample {

ZAVPLMID AddSubModel(Repository& repository, const ZAVPLMID& parent, const ZAVUnicodeString& name)
{
    ZAVPLMID model = AddModel(repository, name);
    repository.Relate(parent, rel_ModelTemplate, model);
    return model;
}

ZAVPLMID AddCompositionRules(Repository& repository, const ZAVPLMID& holder, const char* kind,
                             const std::vector<Rule>& rules)
{
    // The holder's type, not `kind`, chooses the relation: a build gets the parent one, a product
    // state or a plan the child one.
    const bool isBuild = ZAVPLMTypeDescriptor(holder).IsKindOf(ZAVPLMTypeH(entity_Builds)) == S_OK;
    const ZAVUnicodeString text = ZAVCfgTypesConversionServices::ConvertBinaryToString(CompileComposition(rules));
    // The relation leads to no object; it exists to carry the two attributes.
    return repository.Relate(holder, isBuild ? rel_ParentCompositionBinary : rel_ChildCompositionBinary, ZAVPLMID_Null,
                             {{A_CompositionBinaryKey, kind}, {A_CompositionBinary, text}});
}

Expression StateIs(const ZAVPLMID& model, const ZAVPLMID& state, unsigned sequence)
{
    return Value(model, SeriesKind::ProductState, {state, sequence});
}

Expression PlanIs(const ZAVPLMID& model, const ZAVPLMID& plan, unsigned sequence)
{
    return Value(model, SeriesKind::ManufacturingPlan, {plan, sequence});
}

std::string DescribeFilter(const Repository& repository, const ZAVBinary& filter)
{
    // The reader yields bare physical identifiers, so each is wrapped with the general core entity
    // type, whatever the object's own type is.
    const auto idOf = [](const platform::PhysicalId& id) {
        return ZAVPLMID(ZAVPLMID_Simple{id, ZAVPLMTypeH(PLMType_CoreEntity).Info()});
    };
    const FilterReader reader(filter);
    std::string text;
    for (const platform::PhysicalId& model : reader.Models()) {
        text.append(text.empty() ? "" : "; ").append(repository.NameOf(idOf(model)));
        // The exchange yields ": " once and ", " from then on, giving "A: B, C". A model without
        // selected objects adds just its name.
        const char* separator = ": ";
        for (const platform::PhysicalId& selected : reader.Selected(idOf(model))) {
            text.append(std::exchange(separator, ", ")).append(repository.NameOf(idOf(selected)));
        }
    }
    return text;
}

Composition::Composition(Repository& into, const Catalogue& catalogue)
    : repository(into), drivetrain(AddSubModel(into, catalogue.model, "Drivetrain"))
{
    const ZAVPLMID& bike = catalogue.model;
    const Expression firstUnit = Units(bike, 1, 1);
    const Expression bike2025 = StateIs(bike, catalogue.state2025, 2);
    const Expression bike2026 = StateIs(bike, catalogue.state2026, 3);
    const Expression pilotLine = PlanIs(bike, catalogue.pilotLine, 1);
    const Expression chain = StateIs(drivetrain, chainDrive, 1);
    const Expression belt = StateIs(drivetrain, beltDrive, 2);

    // The rules chain: the 2025 state selects the chain drive, which is in turn the condition that
    // selects the three-speed hub.
    AddCompositionRules(repository, catalogue.state2025, "EffectivityMatrix", {{bike2025, drivetrain, chain}});
    AddCompositionRules(repository, catalogue.state2026, "EffectivityMatrix", {{bike2026, drivetrain, belt}});
    AddCompositionRules(repository, chainDrive, "EffectivityMatrix", {{chain, hub, StateIs(hub, threeSpeed, 1)}});
    AddCompositionRules(repository, beltDrive, "EffectivityMatrix", {{belt, hub, StateIs(hub, eightSpeed, 2)}});
    AddCompositionRules(repository, catalogue.prototype, "ProductBuilds", {{firstUnit, bike, bike2025}});
    AddCompositionRules(repository, catalogue.prototype, "MPBuilds", {{firstUnit, bike, pilotLine}});
    AddCompositionRules(repository, catalogue.pilotLine, "MPBreakdown",
                        {{pilotLine, drivetrain, PlanIs(drivetrain, handAssembly, 1)}});

    // The pilot line holds rules too, but gets no modification time here.
    for (const ZAVPLMID& holder :
         {catalogue.state2025, catalogue.state2026, chainDrive, beltDrive, catalogue.prototype}) {
        repository.Set(holder, A_modified, ZAVTime(kModified));
    }
}

} // namespace sample
