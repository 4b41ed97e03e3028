#pragma once

#include "core/host/Authoring.h"
#include "sample/Catalogue.h"

namespace sample {

/// A model that is a part of another.
ZAVPLMID AddSubModel(Repository& repository, const ZAVPLMID& parent, const ZAVUnicodeString& name);

/// Compiles the rules into a composition binary of a product state ("EffectivityMatrix"), a manufacturing plan
/// ("MPBreakdown") or a build ("ProductBuilds", "MPBuilds"), and returns the relation that holds it.
ZAVPLMID AddCompositionRules(Repository& repository, const ZAVPLMID& holder, const char* kind,
                             const std::vector<platform::authoring::Rule>& rules);

/// The criterion for one product state, or one manufacturing plan, by its sequence number.
platform::authoring::Expression StateIs(const ZAVPLMID& model, const ZAVPLMID& state, unsigned sequence);
platform::authoring::Expression PlanIs(const ZAVPLMID& model, const ZAVPLMID& plan, unsigned sequence);

/// What a compiled filter selects, as in "City Bike: City Bike 2025; Drivetrain: Chain drive". Units and dates are no
/// objects, and go unnamed.
std::string DescribeFilter(const Repository& repository, const ZAVBinary& filter);

/// What the bicycle is composed of: the model "Drivetrain" and, below it, "Rear hub".
///
///     City Bike 2025 -> Chain drive -> Three-speed hub        unit 1, the prototype -> City Bike 2025, Pilot line
///     City Bike 2026 -> Belt drive  -> Eight-speed hub        Pilot line -> Hand assembly
struct Composition {
    /// When the product states and the build that hold rules were last modified.
    static constexpr int kModified = 1'750'000'000;

    Composition(Repository& into, const Catalogue& catalogue);

    Repository& repository;

    ZAVPLMID drivetrain;
    ZAVPLMID chainDrive = AddProductState(repository, drivetrain, "Chain drive", "A", {1, "1"});
    ZAVPLMID beltDrive = AddProductState(repository, drivetrain, "Belt drive", "B", {2, "1.1"});
    ZAVPLMID plans = AddPlanMaster(repository, drivetrain, "Drivetrain plans");
    ZAVPLMID handAssembly = AddPlan(repository, plans, "Hand assembly", "A", {1, "1"});

    ZAVPLMID hub = AddSubModel(repository, drivetrain, "Rear hub");
    ZAVPLMID threeSpeed = AddProductState(repository, hub, "Three-speed hub", "A", {1, "1"});
    ZAVPLMID eightSpeed = AddProductState(repository, hub, "Eight-speed hub", "B", {2, "1.1"});
};

} // namespace sample
