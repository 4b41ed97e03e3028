/*
 * Fills a repository with sample data as a side effect of construction: default member
 * initialisers call the authoring functions and keep the identifiers they return. An Assembly is
 * given a Catalogue that is already built, since it reads the model from it. Initialisers run in
 * declaration order, so a member may use only those above it, and moving one up can pass on an
 * identifier that is not set yet.
 */
#pragma once

#include "sample/Authoring.h"

namespace sample {

/// What the bicycle maker offers: the model "City Bike" with its evolution and its variants. Each member adds its
/// object, in this order.
struct Catalogue {
    Repository& repository;

    ZAVPLMID model = AddModel(repository, "City Bike");

    // Each tree index extends the one before, so the three states form a single line without
    // branches. Expressions elsewhere repeat the sequence numbers by hand, as 2 for `state2025`
    // and 3 for `state2026` in Composition and Effectivities, so change them together.
    ZAVPLMID state2024 = AddProductState(repository, model, "City Bike 2024", "A", {1, "1"});
    ZAVPLMID state2025 = AddProductState(repository, model, "City Bike 2025", "B", {2, "1.1"});
    ZAVPLMID state2026 = AddProductState(repository, model, "City Bike 2026", "C", {3, "1.1.1"});

    ZAVPLMID prototype = AddBuild(repository, model, "Prototype 1");

    ZAVPLMID plans = AddPlanMaster(repository, model, "City Bike plans");
    ZAVPLMID pilotLine = AddPlan(repository, plans, "Pilot line", "A", {1, "1"});
    ZAVPLMID seriesLine = AddPlan(repository, plans, "Series line", "B", {2, "1.1"});

    ZAVPLMID gates = AddTrack(repository, model, "Development gates");
    ZAVPLMID designFreeze = AddMilestone(repository, gates, "Design freeze", "1");
    ZAVPLMID launch = AddMilestone(repository, gates, "Launch", "1.1");

    Offered frame = AddFeature(repository, state2024, "Frame", Selection::Single, 1);
    Offered steel = AddOption(repository, frame.id, "Steel", 1);
    Offered aluminium = AddOption(repository, frame.id, "Aluminium", 2);

    // Expressions on this feature are built with MultipleOption, those on the single-choice frame
    // with Option.
    Offered equipment = AddFeature(repository, state2024, "Equipment", Selection::Multiple, 2);
    Offered lights = AddOption(repository, equipment.id, "Lights", 1);
    Offered rack = AddOption(repository, equipment.id, "Rack", 2);

    ZAVPLMID commuter = AddProductConfiguration(repository, state2025, "Commuter");
};

/// The bicycle as its engineers see it: one reference, configured by the model, and the instances of its parts.
struct Assembly {
    Repository& repository;
    const Catalogue& catalogue;

    ZAVPLMID bike = AddReference(repository, "Bicycle");
    ZAVPLMID context = AttachModels(repository, bike, {catalogue.model});

    ZAVPLMID steelFrame = AddInstance(repository, bike, AddReference(repository, "Steel frame"), "Steel frame.1");
    ZAVPLMID alloyFrame = AddInstance(repository, bike, AddReference(repository, "Alloy frame"), "Alloy frame.1");
    ZAVPLMID headlamp = AddInstance(repository, bike, AddReference(repository, "Headlamp"), "Headlamp.1");
    ZAVPLMID dynamo = AddInstance(repository, bike, AddReference(repository, "Dynamo"), "Dynamo.1");
    ZAVPLMID rimBrake = AddInstance(repository, bike, AddReference(repository, "Rim brake"), "Rim brake.1");
    ZAVPLMID discBrake = AddInstance(repository, bike, AddReference(repository, "Disc brake"), "Disc brake.1");
    ZAVPLMID saddle = AddInstance(repository, bike, AddReference(repository, "Saddle"), "Saddle.1");

    // Reads the members above, so it stays last; a part added there has to be listed here too.
    ZAVListValZAVPLMID instances = {steelFrame, alloyFrame, headlamp, dynamo, rimBrake, discBrake, saddle};
};

} // namespace sample
