#pragma once

#include "core/host/Authoring.h"
#include "sample/Catalogue.h"

namespace sample {

using platform::authoring::Expression;
using platform::authoring::LinkedForm;
using platform::authoring::PublicationStatus;

/// Gives an effectivity or an applicability its compiled expression, and its links in the order that the bytes expect.
void SetExpression(Repository& repository, const ZAVPLMID& holder, const LinkedForm& form);

/// An effectivity of an instance, kept under the instance's owner, that has no expression yet.
ZAVPLMID AddBareEffectivity(Repository& repository, const ZAVPLMID& owner, const ZAVPLMID& instance);

struct Effectivity {
    ZAVPLMID id;
    Expression inherited; ///< what stands for it in an effectivity that inherits it
};

/// An effectivity in the configuration-change domain. The instance gets its self-contained form, so the expression's
/// series values need their places.
Effectivity AddEffectivity(Repository& repository, const ZAVPLMID& owner, const ZAVPLMID& instance,
                           const Expression& expression);

struct Change {
    ZAVPLMID id;
    ZAVPLMID applicability; ///< null for a change action, which holds its expression itself
    Expression reference;   ///< what stands for it in an expression
};

/// A change, which is a core reference, with the applicability that it owns.
Change AddChange(Repository& repository, const ZAVUnicodeString& name, PublicationStatus status,
                 const Expression& applicability);
Change AddChangeAction(Repository& repository, const ZAVUnicodeString& name, PublicationStatus status,
                       const Expression& applicability);

/// Where each part of the bicycle is fitted. The saddle has no effectivity.
struct Effectivities {
    Effectivities(Repository& repository, const Catalogue& catalogue, const Assembly& assembly);

    Change discBrakes; ///< unpublished: from the state of 2026 on
    Change rackLights; ///< a change action, officialised: with a rack, from June 2025 on

    Effectivity steelFrame; ///< steel, up to the state of 2025
    Effectivity alloyFrame; ///< aluminium, on the series line, from the launch on
    Effectivity headlamp;   ///< with lights, or where `rackLights` applies
    Effectivity dynamo;     ///< inherits the headlamp's, for the units 1 to 500
    Effectivity rimBrake;   ///< where `discBrakes` does not apply
    Effectivity discBrake;  ///< where it does
};

} // namespace sample
