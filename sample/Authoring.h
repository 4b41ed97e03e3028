#pragma once

#include "query/host/Repository.h"

/// Each function adds an object with the attributes and links that the services expect of its kind.
namespace sample {

using platform::Repository;

ZAVPLMID AddModel(Repository& repository, const ZAVUnicodeString& name);

/// The place of a product state or a manufacturing plan in its series.
struct Rank {
    int sequence;
    ZAVUnicodeString treeIndex; ///< read in place of the sequence number with branching on
};

ZAVPLMID AddProductState(Repository& repository, const ZAVPLMID& model, const ZAVUnicodeString& name,
                         const ZAVUnicodeString& revision, const Rank& rank);
ZAVPLMID AddProductConfiguration(Repository& repository, const ZAVPLMID& productState, const ZAVUnicodeString& name);
ZAVPLMID AddBuild(Repository& repository, const ZAVPLMID& model, const ZAVUnicodeString& name);

ZAVPLMID AddPlanMaster(Repository& repository, const ZAVPLMID& model, const ZAVUnicodeString& name);
ZAVPLMID AddPlan(Repository& repository, const ZAVPLMID& master, const ZAVUnicodeString& name,
                 const ZAVUnicodeString& revision, const Rank& rank);

ZAVPLMID AddTrack(Repository& repository, const ZAVPLMID& model, const ZAVUnicodeString& name);
ZAVPLMID AddMilestone(Repository& repository, const ZAVPLMID& track, const ZAVUnicodeString& name,
                      const ZAVUnicodeString& treeIndex);

/// A feature or an option, with the relation that offers it.
struct Offered {
    ZAVPLMID id;
    ZAVPLMID relation;
};

enum class Selection { Single, Multiple };

Offered AddFeature(Repository& repository, const ZAVPLMID& productState, const ZAVUnicodeString& name,
                   Selection selection, int order = 1);
Offered AddOption(Repository& repository, const ZAVPLMID& feature, const ZAVUnicodeString& name, int order = 1);

/// An object of a core type, or of a customisation of one, whose external identifier is its name. The owner may be
/// null.
ZAVPLMID AddCore(Repository& repository, const ZAVPLMID& owner, std::string_view type, const ZAVUnicodeString& name);
ZAVPLMID AddReference(Repository& repository, const ZAVUnicodeString& name);
ZAVPLMID AddInstance(Repository& repository, const ZAVPLMID& owner, const ZAVPLMID& reference,
                     const ZAVUnicodeString& name);

/// Gives the reference a configuration context that points at the models, and returns the context.
ZAVPLMID AttachModels(Repository& repository, const ZAVPLMID& reference, const ZAVListValZAVPLMID& models);

} // namespace sample
