#include "sample/Authoring.h"

namespace sample {
namespace {

ZAVPLMID AddSeriesValue(Repository& repository, std::string_view type, const ZAVUnicodeString& name,
                        const ZAVUnicodeString& revision, const Rank& rank)
{
    return repository.Add(type, name,
                          {{A_revision, revision}, {A_revindex, rank.sequence}, {A_NodeIndex, rank.treeIndex}});
}

} // namespace

ZAVPLMID AddModel(Repository& repository, const ZAVUnicodeString& name)
{
    return repository.Add(entity_Model, name, {{A_MarketingName, name}, {A_CurrentState, "Active"}});
}

ZAVPLMID AddProductState(Repository& repository, const ZAVPLMID& model, const ZAVUnicodeString& name,
                         const ZAVUnicodeString& revision, const Rank& rank)
{
    ZAVPLMID state = AddSeriesValue(repository, entity_Products, name, revision, rank);
    repository.Set(state, A_MarketingName, name);
    repository.Relate(model, rel_Products, state);
    return state;
}

ZAVPLMID AddProductConfiguration(Repository& repository, const ZAVPLMID& productState, const ZAVUnicodeString& name)
{
    ZAVPLMID configuration = repository.Add(entity_ProductConfiguration, name);
    repository.Relate(productState, rel_ProductConfiguration, configuration);
    return configuration;
}

ZAVPLMID AddBuild(Repository& repository, const ZAVPLMID& model, const ZAVUnicodeString& name)
{
    ZAVPLMID build = repository.Add(entity_Builds, name);
    repository.Relate(model, rel_ModelBuilds, build);
    return build;
}

ZAVPLMID AddPlanMaster(Repository& repository, const ZAVPLMID& model, const ZAVUnicodeString& name)
{
    ZAVPLMID master = repository.Add(entity_ManufacturingPlanMaster, name);
    repository.Relate(master, rel_SeriesMaster, model);
    return master;
}

ZAVPLMID AddPlan(Repository& repository, const ZAVPLMID& master, const ZAVUnicodeString& name,
                 const ZAVUnicodeString& revision, const Rank& rank)
{
    ZAVPLMID plan = AddSeriesValue(repository, entity_ManufacturingPlan, name, revision, rank);
    repository.Set(plan, A_Title, name);
    repository.Relate(master, rel_ManagedSeries, plan);
    return plan;
}

ZAVPLMID AddTrack(Repository& repository, const ZAVPLMID& model, const ZAVUnicodeString& name)
{
    ZAVPLMID track = repository.Add(entity_Track, name, {{A_MilestoneDiscipline, "Engineering"}});
    repository.Relate(model, rel_ConfigurationCriteria, track);
    return track;
}

ZAVPLMID AddMilestone(Repository& repository, const ZAVPLMID& track, const ZAVUnicodeString& name,
                      const ZAVUnicodeString& treeIndex)
{
    ZAVPLMID milestone = repository.Add(entity_Milestone, name);
    repository.Extend(milestone, ext_DerivationIndex, {{A_NodeIndex, treeIndex}});
    repository.Relate(track, rel_ConfigurationItem, milestone);
    return milestone;
}

Offered AddFeature(Repository& repository, const ZAVPLMID& productState, const ZAVUnicodeString& name,
                   Selection selection, int order)
{
    const ZAVPLMID feature =
        repository.Add(entity_ConfigurationFeature, name,
                       {{A_DisplayName, name},
                        {ZAVPLMDicCstDef::s().logicalId, name},
                        {A_Configuration_Selection_Type, selection == Selection::Single ? "Single" : "Multiple"}});
    return {feature, repository.Relate(productState, rel_ConfigurationFeatures, feature, {{A_SequenceOrder, order}})};
}

Offered AddOption(Repository& repository, const ZAVPLMID& feature, const ZAVUnicodeString& name, int order)
{
    const ZAVPLMID option = repository.Add(entity_ConfigurationOption, name, {{A_DisplayName, name}});
    return {option, repository.Relate(feature, rel_ConfigurationOptions, option, {{A_SequenceOrder, order}})};
}

ZAVPLMID AddCore(Repository& repository, const ZAVPLMID& owner, std::string_view type, const ZAVUnicodeString& name)
{
    return repository.AddUnder(owner, type, name, {{A_PLM_ExternalID, name}});
}

ZAVPLMID AddReference(Repository& repository, const ZAVUnicodeString& name)
{
    return AddCore(repository, ZAVPLMID_Null, PLMCoreReferenceName, name);
}

ZAVPLMID AddInstance(Repository& repository, const ZAVPLMID& owner, const ZAVPLMID& reference,
                     const ZAVUnicodeString& name)
{
    return repository.AddBetween(owner, reference, PLMCoreInstanceName, name, {{A_PLM_ExternalID, name}});
}

ZAVPLMID AttachModels(Repository& repository, const ZAVPLMID& reference, const ZAVListValZAVPLMID& models)
{
    ZAVPLMID context =
        AddCore(repository, reference, WKMCfgContextName, repository.NameOf(reference).Append(" context"));
    for (const ZAVPLMID& model : models) {
        repository.PointAt(context, model, {SR_Category_AttachedModel, SR_Role_AttachedModel});
    }
    return context;
}

} // namespace sample
