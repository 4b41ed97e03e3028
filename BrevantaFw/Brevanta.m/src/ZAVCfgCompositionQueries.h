#pragma once

#include "core/Containers.h"
#include "support/Operation.h"

#include <optional>

/// The two queries behind filter completion. A failing step fails the operation that asks. An answer is partial when
/// error records were passed over, or may be missing for another reason.
class ZAVCfgCompositionQueries {
public:
    struct Templates {
        /// The direct children of the models asked for, and of those below them as far as the query could tell.
        platform::HashMap<ZAVPLMID, ZAVListValZAVPLMID> children;
        bool isPartial = false;
    };

    /// Appends the child of every template relation to `found`.
    static Templates TemplatesBelow(const support::Operation& op, const ZAVListValZAVPLMID& models,
                                    ZAVListValZAVPLMID& found);

    struct Binaries {
        /// By the engine identifier of each model asked for, once each and in the order asked, also when it has none.
        std::vector<std::pair<PLMCfgInGuid, PLMCfgInListVal<PLMCfgInString>>> binaries;
        bool isPartial = false;
    };

    /// Nothing when the dictionary has no composition binaries.
    static std::optional<Binaries> BinariesOf(const support::Operation& op, const ZAVListValZAVPLMID& models);

    /// With tracing on, writes the label and the model's dump.
    static void TraceDump(const support::Operation& op, support::Message label, const ZAVPLMID& model);
};
