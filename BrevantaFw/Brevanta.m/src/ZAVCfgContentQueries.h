#pragma once

#include "ZAVCfgConstants.h"
#include "support/Query.h"

#include <optional>
#include <vector>

/// The queries of ZAVCfgRetrieveModelContentFromEntity, as tables. A type goes by its name in the dictionary, and
/// whatever names a type that a call did not ask for, or did not get, is left out of that call's query.
struct ZAVCfgContentQueries {
    struct TypeRow {
        support::TypeRequest request;
        const char* foundLine = nullptr; ///< traced when the dictionary has the type
    };

    /// Types that are asked for together.
    struct TypeBlock {
        std::vector<ZAVCfgIncludeOption> wantedBy; ///< any one of these; always if there are none
        const char* line;                          ///< traced first, if any
        std::vector<TypeRow> rows;
    };

    struct SelectedEntity {
        const char* type;
        support::SelectCriteria hint = {2, 1};
    };

    /// A hop along semantic relations follows those that say what their holder is an instance of.
    struct Hop {
        const char* from;
        const char* to;
        platform::EndCode link;
    };
    using Hops = std::vector<Hop>;

    /// A condition. It needs every type of its hops or, if it has none, one of its branches.
    struct Path {
        std::optional<platform::ConditionType> type; ///< nothing leaves the platform's default, AllOf
        Hops hops;
        Hops optionalHops = {};
        std::vector<Path> branches = {};
        const char* null = nullptr; ///< the message for a null condition, if not the wording's
    };

    /// What a query is before its criteria.
    struct Frame {
        support::Wording wording;
        std::vector<TypeBlock> types;
        std::vector<SelectedEntity> entities; ///< selected with their names
        std::vector<const char*> relations;   ///< likewise
        int level;
        bool insistsOnQualities = true;
    };

    static const Frame kModels;
    static const Path kModelContent;

    static const Frame kProductConfigurations;
    static const Path kToProductState;
    static const Path kToSelectedOptions;
    static const Path kToSelectedFeatureRelations;
    static const Path kToSelectedVariants;
    static const Path kToSelectedParameters;
    static const Path kToFilterCriteria;
    static const Path kToCompositionBinaries;
    static const Path kToModelsAndTemplates;

    static const Frame kVariants;
    static const Path kVariantsOfSelectedOptions;

    static const Frame kVariantParameters;
    static const Path kParametersOfSelectedOptions;
};
