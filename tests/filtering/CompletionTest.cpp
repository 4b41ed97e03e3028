/*
 * Tests how a filter on one model is completed with the selections that composition rules make in
 * the models below it. The tests build hierarchies of models, run the completion through its
 * public hook, and look at the filter, the traced errors and the number of calls made. Those
 * counts show what the caches do: a repeated run should need no query and still give the same
 * bytes. Chains, diamonds, cycles, random graphs and unreadable or null records cover the walk
 * from level to level.
 */
#include "harness/Harness.h"

#include "ZAVCfgFilteringNavServices.h"
#include "ZAVCfgIndexerNavServicesRestricted.h"
#include "filtering/Peer.h"
#include "identity/host/Dictionary.h"
#include "system/host/CallProbe.h"

#include <numeric>
#include <random>
#include <set>

using namespace sample;
using namespace platform::authoring;
using testing::Contains;
using testing::StartsWith;

namespace {

// The outcome of one run. The three counts are numbers of calls seen by the probe, not figures
// that the completion reports itself.
struct Completed {
    HRESULT status;
    ZAVBinary filter;
    int queries;
    int levels;
    int identifiersMade;
    std::vector<std::string> errors;
};

Completed Complete(const ZAVBinary& filter)
{
    ZAVAdpConfigFilterCompletion* hook = nullptr;
    GetZAVAdpConfigFilterCompletionImpl(&hook);
    const TraceCapture trace;
    const platform::CallProbe probe;
    // Filled beforehand, so that an output left untouched can be told from one that was emptied.
    // The probe starts after the hook is obtained and counts the completion alone.
    ZAVBinary out("before");
    const HRESULT status = hook->CompleteFilterCompiledForm(filter, out);
    return {status,
            out,
            probe.Count("Query"),
            probe.Count("prepareFilterForContext"),
            probe.Count("GenerateUuidFromPLMPhysicalId"),
            trace.Errors()};
}

/// Models with one product state each, which selects that of every child.
struct Hierarchy : testing::Test {
    struct Node {
        ZAVPLMID model;
        Expression selected;
    };

    Node Add()
    {
        const ZAVPLMID model = AddModel(repository, "Model");
        return {model, StateIs(model, AddProductState(repository, model, "State", "A", {1, "1"}), 1)};
    }

    /// A state holds one matrix, so each link brings a state of its own to hold its rule. Returns the template.
    ZAVPLMID Link(const Node& parent, const Node& child)
    {
        // The rule says that where the parent's state is selected, the child's is too. The
        // template below makes the child part of the hierarchy. The rule sits on a holder state,
        // not on the state that the filter selects.
        AddCompositionRules(repository, AddProductState(repository, parent.model, "Holder", "B", {2, "2"}),
                            "EffectivityMatrix", {{parent.selected, child.model, child.selected}});
        return repository.Relate(parent.model, rel_ModelTemplate, child.model);
    }

    /// Returns the last of the new models.
    Node AddChain(Node top, int length)
    {
        // Each round links the old end to a new model and moves on: length 2 gives top, a, b and
        // returns b. Length 0 adds nothing and returns top itself, which ACycleFails relies on.
        for (int i = 0; i < length; ++i) {
            const Node below = Add();
            Link(std::exchange(top, below), below);
        }
        return top;
    }

    static Completed CompleteFrom(const Node& node) { return Complete(CompileFilter({{node.model, node.selected}})); }

    // The status is checked first, so the filter is read only after a success; a failed run leaves
    // it empty.
    static bool Selects(const Completed& completed, const Node& node)
    {
        return completed.status == S_OK && FilterReader(completed.filter).SelectsExactly(node.model, node.selected);
    }

    // Must stay above root, whose initializer calls Add and so needs a repository that is already
    // built.
    Repository repository;
    Node root = Add();
};

/// The children of each model, all by number.
using Templates = std::vector<std::vector<std::size_t>>;

struct Walk {
    std::set<std::size_t> reached;
    int levels = 0;
    int places = 0; ///< in all levels, where a model stands once for each parent in the level above
};

// Repeats the expected walk on plain numbers. Parents are made unique before their children are
// gathered, but children are not. With 0 over 1 and 2, and both over 3, the levels are {0}, {1, 2}
// and {3, 3}: 3 levels, 5 places, 4 models reached. Models already reached are expanded again at a
// deeper level, so the loop ends only for templates without a cycle.
Walk WalkFrom(std::size_t top, const Templates& templates)
{
    Walk walk;
    for (std::vector level = {top}; !level.empty(); ++walk.levels) {
        walk.places += static_cast<int>(level.size());
        const std::set parents(level.begin(), level.end());
        level.clear();
        for (const std::size_t parent : parents) {
            walk.reached.insert(parent);
            level.insert(level.end(), templates[parent].begin(), templates[parent].end());
        }
    }
    return walk;
}

} // namespace

TEST(Completion, SelectsTheStatesTwoLevelsDownAndThenNeedsNoQuery)
{
    const ProductLine line;
    const ZAVPLMID& bike = line.catalogue.model;
    const auto filterFor = [&](const Expression& criteria) { return CompileFilter({{bike, criteria}}); };

    const Completed first = Complete(filterFor(StateIs(bike, line.catalogue.state2026, 3)));
    EXPECT_EQ(DescribeFilter(line.repository, first.filter),
              "City Bike: City Bike 2026; Drivetrain: Belt drive; Rear hub: Eight-speed hub");

    // Selects another state than the first run and still needs no query: what is remembered
    // belongs to the models and not to one selection.
    const Completed second = Complete(filterFor(StateIs(bike, line.catalogue.state2025, 2)));
    EXPECT_EQ(DescribeFilter(line.repository, second.filter),
              "City Bike: City Bike 2025; Drivetrain: Chain drive; Rear hub: Three-speed hub");
    EXPECT_EQ(second.queries, 0);
}

TEST(Completion, LeavesAloneWhatNamesNoModel)
{
    const ZAVBinary global = CompileFilter({{ZAVPLMID_Null, Dates(ZAVTime(1), ZAVTime(2))}});
    const ZAVBinary otherDomain = CompileFilter({{ZAVPLMID_Null, True(), CfgDomain_EngineeringActivation}});
    // Without a filter the output is not touched and keeps "before". A filter that names no model
    // is copied to it unchanged.
    const std::pair<ZAVBinary, ZAVBinary> cases[] = {
        {ZAVBinary(), ZAVBinary("before")}, {global, global}, {otherDomain, otherDomain}};
    for (const auto& [in, out] : cases) {
        const Completed completed = Complete(in);
        EXPECT_EQ(completed.status, S_OK);
        EXPECT_EQ(completed.filter, out);
    }
}

TEST_F(Hierarchy, WhatCannotBeCompletedGivesAnEmptyOutput)
{
    const Node other = Add();
    const ZAVPLMID noModel = AddReference(repository, "No model");
    // Gives this model a binary under a key that the completion does not know. It matters only to
    // the last case, since the one with two models fails on their number.
    AddCompositionRules(repository, AddBuild(repository, other.model, "Build"), "Recipe", {});
    const std::pair<ZAVBinary, const char*> cases[] = {
        {CompileEffectivity(root.selected), "ERROR : binary is of unexpected type : unable to cast into a filter"},
        {CompileFilter({{root.model, root.selected}, {other.model, other.selected}}),
         "ERROR : Domain effectivity for Config Change shows an unexpected nb of model criterias : 2"},
        {CompileFilter({{noModel, True()}}), "ERROR : GetModelPLMIDFromEngineUUID FAILED"},
        {CompileFilter({{other.model, other.selected}}), "ERROR : unknown type of CCB : key is Recipe"},
    };
    for (const auto& [filter, error] : cases) {
        const Completed completed = Complete(filter);
        EXPECT_EQ(completed.status, E_FAIL);
        EXPECT_TRUE(completed.filter.IsEmpty());
        EXPECT_THAT(completed.errors, Contains(error));
    }
}

TEST_F(Hierarchy, DamagedBytesFailWithAnEmptyOutput)
{
    const std::string sound(CompileFilter({{root.model, root.selected}}).Bytes());
    // Starts at 1 because an empty filter is no damaged one: it succeeds and leaves the output
    // alone.
    for (std::size_t length = 1; length < sound.size(); ++length) {
        const Completed cut = Complete(ZAVBinary(sound.substr(0, length)));
        EXPECT_EQ(cut.status, E_UNABLE_TO_READ_COMPILED_FORM);
        EXPECT_TRUE(cut.filter.IsEmpty());

        // A changed byte may well spell another sound filter.
        std::string changed = sound;
        // Flipping all eight bits makes sure that the byte differs from the sound one, whatever
        // its value.
        changed[length] ^= '\xFF';
        const Completed completed = Complete(ZAVBinary(changed));
        EXPECT_EQ(FAILED(completed.status), completed.filter.IsEmpty());
    }
}

TEST_F(Hierarchy, IsCompletedBeyondTheReachOfOneQuery)
{
    const Node middle = AddChain(root, 10);
    // The bottom is 35 levels below the root and 25 below the middle. The root's second run shows
    // that all levels were kept, the run from the middle that they also serve another entry.
    const Node bottom = AddChain(middle, 25);

    EXPECT_TRUE(Selects(CompleteFrom(root), bottom));
    EXPECT_EQ(CompleteFrom(root).queries, 0);
    EXPECT_TRUE(Selects(CompleteFrom(middle), bottom));
}

TEST_F(Hierarchy, TheOutputDoesNotDependOnWhatIsCached)
{
    // Where the root's query ends, the first branch needs another and the second is known.
    AddChain(root, 12);
    const Node known = AddChain(root, 10);
    AddChain(known, 2);
    // Fills the caches for the second branch only, so the root's first run mixes known and new
    // levels. Its second run finds everything known and must give equal bytes.
    CompleteFrom(known);

    const Completed first = CompleteFrom(root);
    EXPECT_EQ(first.status, S_OK);
    EXPECT_EQ(CompleteFrom(root).filter, first.filter);
}

TEST_F(Hierarchy, StackedDiamondsAndShortcutsAreNoCycle)
{
    Node top = root;
    // Each diamond offers two ways down, so 40 of them make 2^40 paths to the last joint. A walk
    // along each path would not end in useful time; one that merges equal models in a level has 81
    // levels to the joint.
    for (int diamond = 0; diamond < 40; ++diamond) {
        const Node joint = Add();
        Link(AddChain(top, 1), joint);
        Link(AddChain(top, 1), joint);
        top = joint;
    }
    // Puts the last joint one level below the root as well as 80 below it. Meeting a model again
    // at another depth must not be taken for a cycle.
    Link(root, top);
    const Node bottom = AddChain(top, 1);

    EXPECT_TRUE(Selects(CompleteFrom(root), bottom));
}

TEST_F(Hierarchy, ATemplateThatTwoQueriesReturnCountsOnce)
{
    const Node otherRoot = Add();
    const Node shared = AddChain(root, 1);
    Link(otherRoot, shared);
    AddChain(shared, 1);
    CompleteFrom(root);
    CompleteFrom(otherRoot);

    // Each model of a level has its engine identifier made, so a doubled child shows in the count.
    const Node plain = Add();
    AddChain(plain, 2);
    CompleteFrom(plain);
    // Both hierarchies are chains of three models and both runs find their caches filled. By the
    // count used in the random test below, each makes 1 + 2 * 3 = 7 identifiers; a child listed
    // twice would give 9.
    EXPECT_EQ(CompleteFrom(root).identifiersMade, CompleteFrom(plain).identifiersMade);
}

TEST_F(Hierarchy, RandomHierarchiesAreWalkedLevelByLevelFromAnyModel)
{
    constexpr std::size_t kModels = 40;
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);

        // Most parents are near, which makes the hierarchy deep. The others cut it short.
        std::vector<Node> nodes = {Add()};
        Templates templates(kModels);
        for (std::size_t child = 1; child < kModels; ++child) {
            nodes.push_back(Add());
            // The nearest parent is one or two numbers back. The minimum keeps child 1 from going
            // below 0. As a parent's number is always the smaller one, no cycle can arise.
            std::set parents = {child - 1 - random() % std::min<std::size_t>(child, 2)};
            // Seeds 1, 2 and 3 add a further parent in about one, two or three of six cases, seed
            // 4 in none. The set absorbs a parent drawn twice.
            if (random() % 6 < seed % 4) {
                parents.insert(random() % child);
            }
            for (const std::size_t parent : parents) {
                Link(nodes[parent], nodes[child]);
                templates[parent].push_back(child);
            }
        }

        std::vector<std::size_t> entries(kModels);
        std::iota(entries.begin(), entries.end(), 0);
        // Entering in mixed order lets each run meet caches filled from other places in the
        // hierarchy, above or below its own.
        std::shuffle(entries.begin(), entries.end(), random);
        for (const std::size_t entry : entries) {
            const Walk expected = WalkFrom(entry, templates);
            const Completed completed = CompleteFrom(nodes[entry]);
            ASSERT_EQ(completed.status, S_OK);
            const FilterReader reader(completed.filter);
            EXPECT_EQ(reader.Models().size(), expected.reached.size());
            for (const std::size_t model : expected.reached) {
                EXPECT_TRUE(reader.SelectsExactly(nodes[model].model, nodes[model].selected));
            }

            const Completed again = CompleteFrom(nodes[entry]);
            EXPECT_EQ(again.filter, completed.filter);
            EXPECT_EQ(again.queries, 0);
            EXPECT_EQ(again.levels, expected.levels);
            EXPECT_EQ(again.identifiersMade, 1 + 2 * expected.places) << "one to look each place up, one to prepare it";
        }
    }
}

TEST_F(Hierarchy, ACycleFails)
{
    // How far below the filter's model the cycle starts, and its length.
    for (const auto& [depth, length] : {std::pair(0, 1), {0, 2}, {3, 1}, {2, 25}, {30, 3}}) {
        const Node top = Add();
        const Node entry = AddChain(top, depth);
        // Closes the cycle. Length 1 links the entry to itself; length 25 adds 24 models and leads
        // the last one back.
        Link(AddChain(entry, length - 1), entry);

        const Completed completed = CompleteFrom(top);
        EXPECT_EQ(completed.status, E_FAIL);
        EXPECT_TRUE(completed.filter.IsEmpty());
        EXPECT_THAT(completed.errors, ElementsAre(StartsWith("ERROR : the model templates form a cycle")));
    }
}

TEST_F(Hierarchy, AnAnswerWithAnUnreadableRecordServesButIsAskedForAgain)
{
    const Node child = AddChain(root, 1);
    const Node grandchild = AddChain(child, 1);
    repository.MarkUnreadable(Link(root, Add()), "Locked");
    repository.MarkUnreadable(repository.Relate(root.model, rel_Products, repository.Add(entity_Products, "Secret")),
                              "Locked");
    EXPECT_TRUE(Selects(CompleteFrom(root), grandchild));

    // Only a new template and a new binary of the root lead here.
    const Node late = AddChain(root, 2);
    EXPECT_TRUE(Selects(CompleteFrom(root), late));
}

TEST_F(Hierarchy, TakesTheMainProductTheRootPlanAndTheBuildsOfAModelWithoutAProduct)
{
    const Node byMainProduct = Add();
    const Node byRootPlan = Add();
    const ZAVPLMID mainProduct = repository.Add(entity_Products, "Main");
    repository.Relate(root.model, rel_MainProduct, mainProduct);
    // No template is made for either child here. The rules on the main product and on the root
    // plan are what brings them into the filter.
    AddCompositionRules(repository, mainProduct, "EffectivityMatrix",
                        {{root.selected, byMainProduct.model, byMainProduct.selected}});
    const ZAVPLMID rootPlan = repository.Add(entity_ManufacturingPlan, "Root plan");
    repository.Relate(AddPlanMaster(repository, root.model, "Plans"), rel_ManagedRoot, rootPlan);
    AddCompositionRules(repository, rootPlan, "MPBreakdown", {{root.selected, byRootPlan.model, byRootPlan.selected}});

    const Completed completed = CompleteFrom(root);
    EXPECT_TRUE(Selects(completed, byMainProduct));
    EXPECT_TRUE(Selects(completed, byRootPlan));

    // Has no product state, so its build alone carries the rule: unit 1 of this model selects the
    // root's state.
    const ZAVPLMID bare = AddModel(repository, "Bare");
    AddCompositionRules(repository, AddBuild(repository, bare, "Build"), "ProductBuilds",
                        {{Units(bare, 1, 1), root.model, root.selected}});
    const Completed first = Complete(CompileFilter({{bare, Units(bare, 1, 1)}}));
    EXPECT_TRUE(Selects(first, root));
    const Completed second = Complete(CompileFilter({{bare, Units(bare, 1, 1)}}));
    EXPECT_EQ(second.filter, first.filter);
    EXPECT_EQ(second.queries, 0);
}

TEST_F(Hierarchy, TheIndexerGivesTheMainProductsBinaryThatTheCompletionApplies)
{
    constexpr int kDate = 1000;
    const Node byMainProduct = Add();
    const ZAVPLMID state = AddProductState(repository, root.model, "Other", "B", {2, "2"});
    const ZAVPLMID mainProduct = repository.Add(entity_Products, "Main");
    repository.Relate(root.model, rel_MainProduct, mainProduct);
    const std::vector<Rule> rules = {{root.selected, byMainProduct.model, byMainProduct.selected}};
    AddCompositionRules(repository, mainProduct, "EffectivityMatrix", rules);
    EXPECT_TRUE(Selects(CompleteFrom(root), byMainProduct));

    // Down from a modified product state of the model, and up from the modified main product itself.
    for (const auto& [modified, unmodified] : {std::pair(state, mainProduct), {mainProduct, state}}) {
        // One object is set to 1001, just past the date of 1000, and the other to the date itself.
        // Both are set in each round, so the first round leaves nothing behind for the second.
        repository.Set(modified, A_modified, ZAVTime(kDate + 1));
        repository.Set(unmodified, A_modified, ZAVTime(kDate));
        ZAVListValZAVPLMID models;
        ZAVListValZAVBinary binaries;
        EXPECT_EQ(ZAVCfgIndexerNavServicesRestricted::GetChildCompositionBinaries(kDate, models, binaries), S_OK);
        EXPECT_THAT(models, ElementsAre(root.model));
        EXPECT_THAT(binaries, ElementsAre(CompileComposition(rules)));
    }
}

TEST_F(Hierarchy, IsRememberedWhereTheDictionaryLacksTheOptionalTypes)
{
    const Node child = AddChain(root, 1);
    // Here the dictionary itself lacks the types, which is a definite answer and may be
    // remembered. A lookup that merely gives nothing leaves the level in doubt and is made again.
    for (const char* type : {entity_Builds, rel_ModelBuilds, rel_MainProduct, rel_ManagedRoot}) {
        platform::Dictionary::Get().LeaveOut(type);
    }
    EXPECT_TRUE(Selects(CompleteFrom(root), child));
    EXPECT_EQ(CompleteFrom(root).queries, 0);
}

TEST_F(Hierarchy, ANullRecordIsPassedOverAmongTheBinariesAndFailsAmongTheTemplates)
{
    AddChain(root, 2);
    const ZAVBinary filter = CompileFilter({{root.model, root.selected}});
    const auto complete = [&](ZAVBinary& out) {
        // A new service for each run, so that all runs start cold and make the same calls. Only
        // then does a call's number in the recorded run point at the same call in a run with a
        // fault.
        ZAVCfgFilteringNavServices::GetSingleton() = ZAVCfgFilteringNavServicesPeer::New();
        return ZAVCfgFilteringNavServices::GetSingleton().ApplyAllCompositionMatricesOnFilter(filter, out);
    };
    ZAVBinary sound;
    std::vector<platform::CallProbe::Call> calls;
    {
        const platform::CallProbe probe;
        ASSERT_EQ(complete(sound), S_OK);
        calls = probe.Calls();
    }

    // Each query's records are read after the lookup of the type that it looks up last.
    int binaryReads = 0;
    int templateReads = 0;
    std::string query;
    for (std::size_t call = 0; call < calls.size(); ++call) {
        if (calls[call].name == "GetERPLMType") {
            // Next does not say what it reads, so the type looked up last stands for the query in
            // progress.
            query = calls[call].subject;
        }
        if (calls[call].name != "Next" || (query != rel_ChildCompositionBinary && query != rel_ModelTemplate)) {
            continue;
        }
        SCOPED_TRACE("call " + std::to_string(call) + " reads " + query);
        const bool isBinary = query == rel_ChildCompositionBinary;
        ++(isBinary ? binaryReads : templateReads);
        const TraceCapture trace;
        ZAVBinary out;
        // Makes the call of this number give null and leaves the others as they are. Among the
        // binaries the output must equal the sound one; among the templates it must be empty.
        const platform::CallProbe probe(call, platform::Fault::NullResult);
        EXPECT_EQ(complete(out), isBinary ? S_OK : E_FAIL);
        EXPECT_EQ(out, isBinary ? sound : ZAVBinary());
        EXPECT_EQ(trace.Errors().empty(), isBinary);
    }
    // Guards against a loop that matched no call and so tested nothing.
    EXPECT_GT(binaryReads, 2);
    EXPECT_GT(templateReads, 2);
}
