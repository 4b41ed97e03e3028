#pragma once

#include "sample/Catalogue.h"

namespace sample {

/// An object of any type with the relation that leads to it.
Offered AddRelated(Repository& repository, const ZAVPLMID& from, std::string_view relation, std::string_view type,
                   const ZAVUnicodeString& name);

/// Says what a relation is an instance of, and returns that relation.
ZAVPLMID MakeInstanceOf(Repository& repository, const ZAVPLMID& relation, const ZAVPLMID& definition);

/// Each adds a selected option to a product configuration, and returns it.
ZAVPLMID SelectOption(Repository& repository, const ZAVPLMID& configuration, const Offered& featureOrOption);
ZAVPLMID SelectParameter(Repository& repository, const ZAVPLMID& configuration, const ZAVPLMID& parameter);

void FreezeFilters(Repository& repository, const ZAVPLMID& model, const ZAVUnicodeString& modelVersion,
                   const ZAVUnicodeString& manufacturingPlan, const ZAVUnicodeString& unit);

/// The rest of what the model "City Bike" holds: rules, an image, frozen filters, and the choices of "Commuter".
struct Content {
    Content(Repository& repository, const Catalogue& catalogue);

    ZAVPLMID equipmentChosen;
    ZAVPLMID steelChosen;
    ZAVPLMID frameSizeChosen;
};

} // namespace sample
