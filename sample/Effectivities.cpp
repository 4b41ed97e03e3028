/*
 * Decides where each part of the bicycle is fitted, by compiling expressions over options, states,
 * plans, milestones, units and changes. An effectivity keeps a linked form, whose bytes go with
 * pointers to other objects, while its instance gets a self-contained form of the same expression.
 * Changes and effectivities also return an expression that stands for them, which later ones build
 * on. The constructor therefore adds the changes first, and the headlamp before the dynamo that
 * inherits from it.
 */
#include "sample/Effectivities.h"

#include "core/Conversions.h"

#include <array>

namespace sample {
namespace {

namespace authoring = platform::authoring;

// Category and role tell this group of links from the others on the same holder. The links are
// added in the order of `targets`, and an empty list adds none.
void PointAtEach(Repository& repository, const ZAVPLMID& holder, const std::vector<ZAVPLMID>& targets,
                 const char* category, const char* role)
{
    for (const ZAVPLMID& target : targets) {
        repository.PointAt(holder, target, {category, role});
    }
}

void AddPaths(Repository& repository, const ZAVPLMID& holder, const std::vector<ZAVPLMID>& targets, const char* kind)
{
    // Numbering starts at 1 and restarts with each call, so two models and one criterion get 1, 2
    // and then 1 under their own kinds.
    int index = 0;
    for (const ZAVPLMID& target : targets) {
        repository.AddPath(holder, kind, target, ++index);
    }
}

} // namespace

// The bytes and the five groups of links come from one compiled form and belong together. Keep the
// order within each list, because the bytes rely on it.
void SetExpression(Repository& repository, const ZAVPLMID& holder, const LinkedForm& form)
{
    repository.Set(holder, A_Y_Expression, form.bytes);
    PointAtEach(repository, holder, form.models, SR_Category_CriteriaModels, SR_Role_CriteriaModels);
    PointAtEach(repository, holder, form.criteria, SR_Category_ExpressionCriteria, SR_Role_ExpressionCriteria);
    PointAtEach(repository, holder, form.impactingCriteria, SR_Category_ExpressionImpactingCriteria,
                SR_Role_ExpressionImpactingCriteria);
    PointAtEach(repository, holder, form.inheritedEffectivities, SR_Category_InheritedEffectivities,
                SR_Role_InheritedEffectivities);
    PointAtEach(repository, holder, form.inheritedModels, SR_Category_InheritedEffectivitiesModels,
                SR_Role_InheritedEffectivitiesModels);
}

ZAVPLMID AddBareEffectivity(Repository& repository, const ZAVPLMID& owner, const ZAVPLMID& instance)
{
    ZAVPLMID effectivity =
        AddCore(repository, owner, WKMCfgEffectivityName, repository.NameOf(instance).Append(" effectivity"));
    repository.PointAt(effectivity, instance, {SR_Category_FilterableObject, SR_Role_FilterableObject});
    return effectivity;
}

Effectivity AddEffectivity(Repository& repository, const ZAVPLMID& owner, const ZAVPLMID& instance,
                           const Expression& expression)
{
    const ZAVPLMID effectivity = AddBareEffectivity(repository, owner, instance);
    const LinkedForm form = authoring::CompileLinked({{CfgDomain_ConfigChange, expression}});
    SetExpression(repository, effectivity, form);
    // The same expression is compiled a second time for the instance, so a change of expression
    // has to update both objects.
    repository.Set(instance, A_Y_EffectivityCompiledForm, authoring::CompileEffectivity(expression));
    // An expression may name no model, and front() on an empty list is undefined, hence the null
    // identifier.
    const ZAVPLMID model = form.models.empty() ? ZAVPLMID_Null : form.models.front();
    return {effectivity, authoring::Inherited(effectivity, model, expression)};
}

Change AddChange(Repository& repository, const ZAVUnicodeString& name, PublicationStatus status,
                 const Expression& applicability)
{
    const ZAVPLMID change = AddReference(repository, name);
    const ZAVPLMID holder =
        AddCore(repository, change, WKMCfgApplicabilityName, repository.NameOf(change).Append(" applicability"));
    // Stored one higher than the enumerator's value, so that 0 becomes 1.
    repository.Set(holder, A_Y_PublicationStatus, static_cast<int>(status) + 1);
    repository.Set(holder, A_Y_discipline, "Change");
    SetExpression(repository, holder, authoring::CompileLinkedChange({{CfgDomain_ConfigChange, applicability}}));
    // The expression refers to the applicability, not to the change that owns it; for a change
    // action it refers to the action itself.
    return {change, holder, authoring::Change(holder, status, applicability)};
}

Change AddChangeAction(Repository& repository, const ZAVUnicodeString& name, PublicationStatus status,
                       const Expression& applicability)
{
    // Indexed by the enumerator's value, so the entries must keep the order of PublicationStatus.
    // A value past the third entry makes at() throw.
    constexpr std::array kStatuses = {E_UNPUBLISHED_ER, E_OFFICIALIZED_ER, E_REJECTED_ER};
    const LinkedForm form = authoring::CompileLinkedChange({{CfgDomain_ConfigChange, applicability}});
    const ZAVPLMID action = repository.Add(entity_ChangeAction, name);
    // Here the bytes are stored as text in an extension, and the links are numbered paths for the
    // models and criteria, in place of what SetExpression does.
    repository.Extend(action, ext_ApplicabilityExpression,
                      {{A_PublicationStatus, kStatuses.at(static_cast<std::size_t>(status))},
                       {A_MasterExpression, ZAVCfgTypesConversionServices::ConvertBinaryToString(form.bytes)}});
    AddPaths(repository, action, form.models, path_ExpressionContext);
    AddPaths(repository, action, form.criteria, path_ExpressionCriteria);
    return {action, ZAVPLMID_Null, authoring::Change(action, status, applicability)};
}

Effectivities::Effectivities(Repository& repository, const Catalogue& catalogue, const Assembly& assembly)
{
    using namespace authoring;
    constexpr ZAVTime kJune2025(1748736000);
    const ZAVPLMID& model = catalogue.model;
    const Expression steel = Option(catalogue.frame.id, catalogue.steel.id, model);
    const Expression aluminium = Option(catalogue.frame.id, catalogue.aluminium.id, model);
    const Expression lights = MultipleOption(catalogue.equipment.id, catalogue.lights.id, model);
    const Expression rack = MultipleOption(catalogue.equipment.id, catalogue.rack.id, model);
    // An empty bound leaves that side open. This range ends at sequence 2 and the next starts at
    // 3, so the two meet without sharing a state. The numbers, and "1.1" for the launch, repeat
    // those in Catalogue.
    const Expression upTo2025 = Range(model, SeriesKind::ProductState, {}, {catalogue.state2025, 2});
    const Expression from2026 = Range(model, SeriesKind::ProductState, {catalogue.state2026, 3}, {});
    const Expression seriesLine = Value(model, SeriesKind::ManufacturingPlan, {catalogue.seriesLine, 2});
    const Expression launched = Milestones(model, catalogue.gates, {catalogue.launch, "1.1"}, {});

    discBrakes = AddChange(repository, "Disc brakes", PublicationStatus::Unpublished, from2026);
    rackLights =
        AddChangeAction(repository, "Lights on racks", PublicationStatus::Officialized, rack && Dates(kJune2025, {}));

    // The bicycle reference owns the instances, so it owns their effectivities as well.
    const auto fit = [&](const ZAVPLMID& instance, const Expression& where) {
        return AddEffectivity(repository, assembly.bike, instance, where);
    };
    steelFrame = fit(assembly.steelFrame, steel && upTo2025);
    alloyFrame = fit(assembly.alloyFrame, aluminium && seriesLine && launched);
    headlamp = fit(assembly.headlamp, lights || rackLights.reference);
    // Both sides must hold: unit 501 gets no dynamo, even where the headlamp is fitted.
    dynamo = fit(assembly.dynamo, headlamp.inherited && Units(model, 1, 500));
    // The two brakes use the same reference, once negated, so their conditions are opposites and
    // follow the change together.
    rimBrake = fit(assembly.rimBrake, !discBrakes.reference);
    discBrake = fit(assembly.discBrake, discBrakes.reference);

    repository.AddBetween(assembly.dynamo, dynamo.id, rel_UnifiedEffectivityInfo, "Dynamo.1 unified effectivity");
}

} // namespace sample
