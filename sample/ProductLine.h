#pragma once

#include "sample/Catalogue.h"
#include "sample/Composition.h"
#include "sample/Configurations.h"
#include "sample/Content.h"
#include "sample/Effectivities.h"

#include <string>

namespace sample {

/// A small bicycle maker's data. Constructing it makes and fills the process's repository.
struct ProductLine {
    Repository repository;
    Catalogue catalogue{repository};
    Composition composition{repository, catalogue};
    Assembly assembly{repository, catalogue};
    Effectivities effectivities{repository, catalogue, assembly};
    Configurations configurations{repository, catalogue, assembly};
    Content content{repository, catalogue};

    /// The names of objects, separated by commas.
    std::string Names(const ZAVListValZAVPLMID& objects) const;
};

} // namespace sample
