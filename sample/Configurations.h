#pragma once

#include "sample/Catalogue.h"

namespace sample {

/// A configuration that the reference owns.
ZAVPLMID AddConfiguration(Repository& repository, const ZAVPLMID& reference, const ZAVUnicodeString& name);

/// Makes the instance use a configuration or a product configuration, and returns the instance configuration.
ZAVPLMID UseConfiguration(Repository& repository, const ZAVPLMID& instance, const ZAVPLMID& configuration);

/// A port or a connection of the owner that points at the configuration.
ZAVPLMID AddUser(Repository& repository, const ZAVPLMID& owner, std::string_view type, const ZAVUnicodeString& name,
                 const ZAVPLMID& configuration);

/// What the revisions of a reference have in common, with the relation that leads to it.
struct GenericItem {
    ZAVPLMID id;
    ZAVPLMID relation;
};

GenericItem AddGenericItem(Repository& repository, const ZAVPLMID& reference, const ZAVUnicodeString& name);

/// The configurations of the bicycle, and a rental fleet that uses them.
struct Configurations {
    Configurations(Repository& repository, const Catalogue& catalogue, const Assembly& assembly);

    ZAVPLMID touring;     ///< selects the steel frame, as the product configuration "Commuter" does the aluminium one
    ZAVPLMID sport;       ///< has no compiled form
    ZAVPLMID frameOfBike; ///< a complex identifier, at which "Sport" points
    GenericItem genericBike;

    ZAVPLMID fleet;
    ZAVPLMID touringBike;  ///< uses the configuration "Touring"
    ZAVPLMID commuterBike; ///< uses the product configuration "Commuter"
    ZAVPLMID spareBike;    ///< uses none
    ZAVListValZAVPLMID bikes;
};

} // namespace sample
