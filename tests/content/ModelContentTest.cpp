/*
 * Checks what content RunNavigateFromModel brings back for a list of options. The fixture builds
 * one model with all the content the tests expect and names objects and relations after a kind,
 * such as "build" or "date", while counting how many there are of each. Reached runs one query,
 * turns the identifiers back into kinds through their names and compares the counts, so the tests
 * can state expectations as sets and combine them with + and -. What is named "never" belongs to
 * no expected set. Later tests take types out of the dictionary or make the query itself fail.
 */
#include "harness/Harness.h"

#include "ZAVCfgRetrieveModelContentFromEntity.h"
#include "identity/host/Dictionary.h"

#include <map>
#include <set>

namespace {

using Retrieve = ZAVCfgRetrieveModelContentFromEntity;
using Kinds = std::set<std::string>;

Kinds operator+(Kinds kinds, const Kinds& more)
{
    kinds.insert(more.begin(), more.end());
    return kinds;
}

Kinds operator-(Kinds kinds, const Kinds& fewer)
{
    std::erase_if(kinds, [&](const std::string& kind) { return fewer.contains(kind); });
    return kinds;
}

/// A model with every kind of content. Each object and each relation is named after its kind.
class ModelContent : public testing::Test {
protected:
    // The members are ready by now, the model included. A chain such as track, milestone and
    // dependency shares one kind, so that losing a single link shows up as a part.
    ModelContent()
    {
        Relate("template", Add("template", entity_Model), rel_ModelTemplate, model);
        Relate("never", model, rel_ModelTemplate, Add("never", entity_Model));
        Below("model rule", model, rel_ConfigurationRules, entity_ConfigurationRule);
        Relate("build binary", Below("build", model, rel_ModelBuilds, entity_Builds).id, rel_ParentCompositionBinary);

        const ZAVPLMID track = Below("date", model, rel_ConfigurationCriteria, entity_Track).id;
        Relate("date", Below("date", track, rel_ConfigurationItem, entity_Milestone).id, rel_Dependency);

        const ZAVPLMID refined = Below("refined", model, rel_RefinedDictionary, entity_TQB).id;
        const ZAVPLMID feature = Below("refined", refined, rel_ConfigurationFeatures, entity_ConfigurationFeature).id;
        Below("refined", feature, rel_ConfigurationOptions, entity_ConfigurationOption);

        AddPlan();
        AddState();
    }

    /// The kinds that come back, in one query; one that comes in part is marked.
    Kinds Reached(const ZAVRawCollint& options) const
    {
        RecordSetPtr records;
        const platform::CallProbe probe;
        EXPECT_EQ(Retrieve::RunNavigateFromModel(model, options, Out(records)), S_OK);
        EXPECT_EQ(probe.Count("Query"), 1);

        std::map<std::string, int> counts;
        for (const ZAVPLMID& id : records ? IdsOf(*records) : ZAVListValZAVPLMID()) {
            ++counts[repository.NameOf(id).ConvertToChar()];
        }
        Kinds kinds;
        // The counts must match exactly. The kind "date" covers 5 identifiers, two objects and
        // three relations, so 4 of them would give "part of date", and so would 6 if one came
        // twice. Kinds that do not come back at all are missing from the set.
        for (const auto& [kind, count] : counts) {
            kinds.insert(count == m_counts.at(kind) ? kind : "part of " + kind);
        }
        // The model itself is expected back whatever the options; taking it out leaves an empty
        // set for a query without options.
        EXPECT_EQ(kinds.erase("model"), 1U);
        return kinds;
    }

private:
    ZAVPLMID Add(const char* kind, const char* type)
    {
        ++m_counts[kind];
        return repository.Add(type, kind);
    }

    // Without a last argument the relation has a null far end, which is enough where a test looks
    // for the relation itself.
    ZAVPLMID Relate(const char* kind, const ZAVPLMID& from, const char* relation, const ZAVPLMID& to = {})
    {
        ++m_counts[kind];
        return repository.AddBetween(from, to, relation, kind);
    }

    sample::Offered Below(const char* kind, const ZAVPLMID& from, const char* relation, const char* type)
    {
        const ZAVPLMID object = Add(kind, type);
        return {object, Relate(kind, from, relation, object)};
    }

    void AddPlan()
    {
        const ZAVPLMID master = Add("plan", entity_ManufacturingPlanMaster);
        Relate("plan", master, rel_SeriesMaster, model);
        const ZAVPLMID plan = Below("plan", master, rel_ManagedSeries, entity_ManufacturingPlan).id;
        Relate("plan binary", plan, rel_ChildCompositionBinary);
        Relate("planned build", plan, rel_PlannedBuilds);
        Relate("plan derivation", plan, rel_DERIVED);
        Relate("plan derivation", plan, rel_DERIVED_ABSTRACT);
    }

    void AddState()
    {
        const ZAVPLMID state = Below("state", model, rel_Products, entity_Products).id;
        Relate("state binary", state, rel_ChildCompositionBinary);
        Relate("state build", state, rel_ProductBuild);
        Relate("state plan", state, rel_AssociatedManufacturingPlans);
        Relate("derivation", state, rel_DERIVED);
        Relate("derivation", state, rel_DERIVED_ABSTRACT);
        // This relation type is not one of the two above, despite the similar name, and is not
        // followed; neither are the selected options of a configuration.
        Relate("never", state, rel_Derived);
        Relate("never", Below("configuration", state, rel_ProductConfiguration, entity_ProductConfiguration).id,
               rel_SelectedOptions);

        Below("state rule", state, rel_BooleanCompatibilityRule, entity_BooleanCompatibilityRule);
        Below("state rule", state, rel_MarketingPreference, entity_MarketingPreference);
        Relate("resource", {}, rel_ResourceUsage, Below("resource", state, rel_ResourceLimit, entity_FixedResource).id);

        // The feature's relation gets a rule here, besides the one AddVariant gives the option's
        // relation, so rules on both levels are covered.
        AddInclusionRule(AddVariant(state, rel_ConfigurationFeatures));
        AddVariant(state, rel_VariesBy);
    }

    /// Gives the feature's relation.
    ZAVPLMID AddVariant(const ZAVPLMID& state, const char* relation)
    {
        const auto feature = Below("variant", state, relation, entity_ConfigurationFeature);
        const auto option = Below("variant", feature.id, rel_ConfigurationOptions, entity_ConfigurationOption);
        Below("image", feature.id, rel_PrimaryImage, entity_Image);
        Below("image", option.id, rel_PrimaryImage, entity_Image);
        AddInclusionRule(option.relation);
        // Points at the option's relation under another category, so it resembles an inclusion
        // rule but must not be taken for one.
        repository.PointAt(Relate("never", {}, rel_LeftExpression), option.relation, {.category = "Other"});
        return feature.relation;
    }

    void AddInclusionRule(const ZAVPLMID& subject)
    {
        const ZAVPLMID left = Relate("inclusion", Add("inclusion", entity_InclusionRule), rel_LeftExpression);
        sample::MakeInstanceOf(repository, left, subject);
    }

    // Stands before the model, whose initialiser calls Add and so already needs both this map and
    // the repository.
    std::map<std::string, int> m_counts;

protected:
    platform::Repository repository;
    const ZAVPLMID model = Add("model", entity_Model);
};

const Kinds kVariants = {"state", "derivation", "variant", "refined"};
const Kinds kRules = {"state", "model rule", "state rule", "resource"};
const Kinds kMatrix = {"template", "state", "state binary", "state build", "state plan", "derivation"};
const Kinds kPlansInMatrix = {"plan", "plan binary", "planned build", "plan derivation"};

const ZAVRawCollint kEveryOption = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
const Kinds kEverything = kVariants + kRules + kMatrix + kPlansInMatrix +
                          Kinds{"build", "build binary", "date", "configuration", "image", "inclusion"};

} // namespace

TEST_F(ModelContent, EachOptionBringsItsOwnAndSomePairsBringMore)
{
    // An option alone brings its own kinds, and some need a partner: images alone give just the
    // state, and images with variants add the image objects and relations; rules with variants add
    // the inclusion rules. A repeated option counts once, and 0, 12 and -1 are ignored without an
    // error.
    const std::pair<ZAVRawCollint, Kinds> cases[] = {
        {{}, {}},
        {{IncludeVariant}, kVariants},
        {{IncludeProductStates}, {"state", "state plan", "derivation"}},
        {{IncludeBuilds, IncludeBuilds}, {"build"}},
        {{IncludeMP}, {"plan"}},
        {{IncludeDates}, {"date"}},
        {{IncludeRules}, kRules},
        {{IncludeImages}, {"state"}},
        {{IncludeProductConfiguration}, {"state", "configuration"}},
        {{IncludeCompositionMatrix}, kMatrix},
        {{IncludexRevision, IfNotAlreadyInSession, 0, 12, -1}, {}},
        {{IncludeVariant, IncludeImages}, kVariants + Kinds{"image"}},
        {{IncludeRules, IncludeVariant}, kVariants + kRules + Kinds{"inclusion"}},
        {{IncludeBuilds, IncludeCompositionMatrix}, kMatrix + Kinds{"build", "build binary"}},
        {{IncludeMP, IncludeCompositionMatrix}, kMatrix + kPlansInMatrix},
        {kEveryOption, kEverything},
    };
    for (const auto& [options, kinds] : cases) {
        EXPECT_EQ(Reached(options), kinds) << testing::PrintToString(options);
    }
}

TEST_F(ModelContent, ADictionaryWithoutAnOptionalTypeLosesOnlyThatTypesPaths)
{
    const std::pair<const char*, Kinds> cases[] = {
        {rel_RefinedDictionary, {"refined"}},
        {rel_Dependency, {"date"}},
        {rel_PlannedBuilds, {"planned build"}},
        {rel_ChildCompositionBinary, {"state binary", "plan binary"}},
        {rel_ParentCompositionBinary, {"build binary"}},
        {rel_ResourceUsage, {"resource"}},
        {rel_LeftExpression, {"inclusion"}},
        {rel_ModelTemplate, {"template"}},
        {entity_Builds, {"build", "build binary"}},
        {entity_Image, {"image"}},
        {entity_ManufacturingPlanMaster, kPlansInMatrix},
    };
    for (const auto& [type, lost] : cases) {
        // Offers all types again first, so that each case lacks one type and losses do not add up.
        platform::Dictionary::Get().OfferAll();
        platform::Dictionary::Get().LeaveOut(type);
        EXPECT_EQ(Reached(kEveryOption), kEverything - lost) << type;
    }
}

TEST_F(ModelContent, ARequiredTypeIsMissedOnlyByTheOptionsThatNeedIt)
{
    // The relation to builds is required, unlike the entity type of a build above, but a query for
    // plans does not miss it.
    platform::Dictionary::Get().LeaveOut(rel_ModelBuilds);
    EXPECT_EQ(Reached({IncludeMP}), Kinds{"plan"});

    RecordSetPtr earlier;
    ASSERT_EQ(Retrieve::RunNavigateFromModels({}, {}, Out(earlier)), S_OK);
    // A plain pointer to a valid set, so that the failed call can be shown to leave the argument
    // as it was while earlier still owns the set.
    ZAVIPLMCompRecordReadSet* records = earlier.get();
    const TraceCapture trace;
    EXPECT_EQ(Retrieve::RunNavigateFromModel(model, {IncludeBuilds}, records), E_FAIL);
    EXPECT_EQ(records, earlier.get());
    EXPECT_THAT(trace.Errors(), ElementsAre("NULL pointer"));
}

TEST_F(ModelContent, TheTraceNamesTheOptionsAndReportsOnAFailedQuery)
{
    const ZAVRawCollint options = {IncludeVariant, IfNotAlreadyInSession, 0, 12};
    std::size_t query = 0;
    RecordSetPtr records;
    {
        // A trial run finds which call is the query: it is the last one made, so with 8 recorded
        // calls its index is 7. The block ends this probe before the next one starts.
        const platform::CallProbe probe;
        Retrieve::RunNavigateFromModel(model, options, Out(records));
        query = probe.Calls().size() - 1;
    }
    const TraceCapture trace(Tracing::On);
    const platform::CallProbe probe(query, platform::Fault::Failure);
    EXPECT_EQ(Retrieve::RunNavigateFromModel(model, options, Out(records)), platform::kInjectedFailure);
    EXPECT_THAT(trace.Errors(), ElementsAre("ERROR: Query FAILED."));
    // Known options are traced by name, and 0 and 12 by their number.
    for (const char* line : {"criteria = [IncludeVariant]", "criteria = [IfNotAlreadyInSession]", "criteria = [0]",
                             "criteria = [12]", "States", "Main Derived", "nbErrors = 1"}) {
        EXPECT_TRUE(trace.Has(line)) << line;
    }
}
