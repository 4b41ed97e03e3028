/*
 * The tests fill a small repository with models, product states, builds and the binaries attached
 * to them, then ask the indexer what has changed since `kDate`. Models and binaries come back as
 * two parallel lists, which `Pairs` joins into texts such as "A:first". The child operation starts
 * from modified states and main products, the parent operation from modified builds, and
 * `GetDictionariesRules` combines both. Several tests fill the lists beforehand, because whether
 * an operation appends, fills gaps or replaces is part of what it promises.
 */
#include "harness/Harness.h"

#include "ZAVCfgIndexerNavServicesRestricted.h"
#include "identity/host/Dictionary.h"

using namespace sample;

namespace {

using Services = ZAVCfgIndexerNavServicesRestricted;

struct Indexer : testing::Test {
    static constexpr int kDate = 1000;

    // The default is one past `kDate`, which counts as modified; passing `kDate` itself gives the
    // boundary case, which does not. Objects that never go through here are not taken as modified.
    // Returning the object lets calls be nested.
    ZAVPLMID Modified(const ZAVPLMID& object, int date = kDate + 1)
    {
        repository.Set(object, A_modified, ZAVTime(date));
        return object;
    }

    ZAVPLMID State(const ZAVPLMID& model) { return AddProductState(repository, model, "State", "A", {1, "1"}); }
    ZAVPLMID Build(const ZAVPLMID& model) { return AddBuild(repository, model, "Build"); }

    /// The indexer does not read a binary, so a word will do.
    ZAVPLMID Holding(const ZAVPLMID& holder, const char* relation, const char* word)
    {
        // The binary sits in the attributes of the relation, which has no target. It is stored as
        // hexadecimal text, and the indexer hands back the decoded bytes, so `Pairs` shows the
        // word again.
        repository.Relate(holder, relation, ZAVPLMID_Null,
                          {{A_CompositionBinaryKey, "Key"}, {A_CompositionBinary, platform::ToHex(word)}});
        // Returning the holder allows a second `Holding` around the first, which gives one object
        // two binaries.
        return holder;
    }
    ZAVPLMID StateWith(const ZAVPLMID& model, const char* word)
    {
        return Holding(State(model), rel_ChildCompositionBinary, word);
    }
    ZAVPLMID BuildWith(const ZAVPLMID& model, const char* word)
    {
        return Holding(Build(model), rel_ParentCompositionBinary, word);
    }

    std::vector<std::string> Pairs() const
    {
        EXPECT_EQ(models.Size(), binaries.Size());
        std::vector<std::string> pairs;
        // These lists count from 1. An empty binary leaves nothing after the colon, as in "B:".
        for (int i = 1; i <= models.Size(); ++i) {
            pairs.emplace_back(repository.NameOf(models[i]).Append(":").Append(binaries[i].Bytes()));
        }
        return pairs;
    }

    TraceCapture trace;
    Repository repository;
    ZAVPLMID a = AddModel(repository, "A");
    ZAVPLMID b = AddModel(repository, "B");
    ZAVPLMID c = AddModel(repository, "C");
    ZAVListValZAVPLMID models;
    ZAVListValZAVBinary binaries;
};

} // namespace

TEST_F(Indexer, ContextsPairTheirOwnerWithAllThatTheyPointAt)
{
    const ZAVPLMID bike = AddReference(repository, "Bike");
    const ZAVPLMID old = AddReference(repository, "Old");
    // Pointing at null adds no pair: this context gives exactly (Bike, A) and (Bike, B).
    repository.PointAt(Modified(AttachModels(repository, bike, {a, b})), ZAVPLMID_Null);
    Modified(AttachModels(repository, old, {c}), kDate);
    repository.MarkUnreadable(AttachModels(repository, old, {a}), "Locked");
    // This context is modified and points at a model, but it has no owner to pair it with, so it
    // does not show up in the results.
    repository.PointAt(Modified(repository.Add(WKMCfgContextName, "Ownerless")), a);

    ZAVListValZAVPLMID owners;
    ZAVListValZAVPLMID pointed;
    EXPECT_EQ(Services::GetReferencesContext({old}, owners, pointed), S_FALSE);
    EXPECT_THAT(trace.Errors(), ElementsAre(testing::StartsWith("ERROR: Next ErrorCode (Unreadable) ErrorCatalog (")));
    // Results are appended: the pair (Old, C) is left from the call before. The date query does
    // not add it again, because that context was modified exactly at `kDate`.
    EXPECT_EQ(Services::GetReferencesContext(kDate, owners, pointed), S_FALSE);
    EXPECT_THAT(owners, ElementsAre(old, bike, bike));
    EXPECT_THAT(pointed, ElementsAre(c, a, b));
}

TEST_F(Indexer, HasNoFilteringDataForNoInstanceNorForReferences)
{
    binaries = {ZAVBinary("kept")};
    ZAVRawCollint statuses;
    // One list stands in for both outputs; its single entry must survive all three calls.
    EXPECT_EQ(Services::GetFilteringDataForInstances({}, binaries, binaries, 1, 1), S_FALSE);
    EXPECT_EQ(Services::GetFilteringDataForInstances({}, binaries, binaries, models, 1, 1), S_FALSE);
    EXPECT_EQ(Services::GetFilteringDataForReferences({a}, statuses, binaries), E_NOTIMPL);
    EXPECT_EQ(binaries.Size(), 1);
}

TEST_F(Indexer, TheStatusNamesTheKindsThatExist)
{
    ZAVRawCollint kinds;
    EXPECT_EQ(Services::GetCompositionMatrixStatus(kinds), S_FALSE);
    BuildWith(a, "parent");
    EXPECT_EQ(Services::GetCompositionMatrixStatus(kinds), S_OK);
    StateWith(a, "child");
    EXPECT_EQ(Services::GetCompositionMatrixStatus(kinds), S_OK);
    // Each call adds to the list. The first adds nothing, the second adds 1 for the parent kind,
    // and the third adds 2 and 1 once a child binary exists too.
    EXPECT_THAT(kinds, ElementsAre(1, 2, 1));

    ZAVOmxSR<ZAVPLMType> otherRelation;
    ZAVPLMTypeH(rel_Products).GetPLMType(Out(otherRelation));
    EXPECT_EQ(Services::GetCompositionMatrixStatus(otherRelation.get()), S_FALSE);
}

TEST_F(Indexer, OneModifiedStateBringsTheChildBinariesOfItsWholeModel)
{
    // This state is not modified itself. The bare modified state on the next line is what brings
    // in the binaries of every state of A.
    Holding(StateWith(a, "first"), rel_ChildCompositionBinary, "second");
    Modified(State(a));
    repository.Relate(a, rel_MainProduct, StateWith(a, "main"));
    Modified(State(b));
    Modified(StateWith(c, "old"), kDate);
    models = {b};
    binaries = {ZAVBinary()};

    // With branching or without, the state that is also the main product is reached both ways, and listed twice.
    EXPECT_EQ(Services::GetChildCompositionBinaries(kDate, models, binaries), S_OK);
    // The first "B:" is the pair that was there before the call; the last is new, because B has a
    // modified state but no binary. C is left out, as its state dates from `kDate` exactly.
    EXPECT_THAT(Pairs(), ElementsAre("B:", "A:first", "A:second", "A:main", "A:main", "B:"));
}

TEST_F(Indexer, AMainProductLeadsUpToItsModelAndDownToItsBinaries)
{
    // The product hangs on its model by the main product relation alone, so it can be reached only
    // that way and is not listed twice like the one in the test above.
    const auto mainProduct = [&](const ZAVPLMID& model, const char* word) {
        const ZAVPLMID product = Holding(repository.Add(entity_Products, "Main"), rel_ChildCompositionBinary, word);
        repository.Relate(model, rel_MainProduct, product);
        return product;
    };
    StateWith(a, "state");
    Modified(mainProduct(a, "modified main"));
    Modified(StateWith(b, "modified state"));
    mainProduct(b, "main");

    EXPECT_EQ(Services::GetChildCompositionBinaries(kDate, models, binaries), S_OK);
    // One modified holder is enough in either direction: B's state brings in its unmodified main
    // product, and A's main product brings in its unmodified state.
    EXPECT_THAT(Pairs(), ElementsAre("B:modified state", "B:main", "A:modified main", "A:state"));
}

TEST_F(Indexer, AHolderOfTwoBinariesGivesAPairForEach)
{
    Holding(Modified(StateWith(a, "matrix")), rel_ChildCompositionBinary, "more");
    Holding(Modified(BuildWith(a, "product builds")), rel_ParentCompositionBinary, "plan builds");
    Holding(Modified(BuildWith(b, "product builds")), rel_ParentCompositionBinary, "plan builds");

    // The child pairs come first, followed by the parent pairs model by model. Both binaries of a
    // holder are kept under the same model.
    EXPECT_EQ(Services::GetDictionariesRules(kDate, models, binaries), S_OK);
    EXPECT_THAT(Pairs(), ElementsAre("A:matrix", "A:more", "A:product builds", "A:plan builds", "B:product builds",
                                     "B:plan builds"));
}

TEST_F(Indexer, TheBinariesOfModifiedBuildsAreMergedIn)
{
    const ZAVPLMID d = AddModel(repository, "D");
    const ZAVPLMID e = AddModel(repository, "E");
    Modified(BuildWith(a, "fills"));
    Modified(BuildWith(a, "follows"));
    BuildWith(a, "old");
    Modified(Build(b));
    Modified(BuildWith(c, "beside"));
    Modified(Build(d));
    Modified(BuildWith(e, "new"));
    models = {a, b, c};
    binaries = {ZAVBinary(), ZAVBinary("b"), ZAVBinary("c")};

    EXPECT_EQ(Services::GetParentCompositionBinaries(kDate, models, binaries), S_OK);
    // "fills" takes A's empty place, and "follows" gets a new pair because that place is now
    // taken. C already had a binary, so "beside" is appended too. B's build has none and changes
    // nothing, while D, new to the list, is entered with an empty binary. "old" is missing since
    // its build was not modified.
    EXPECT_THAT(Pairs(), ElementsAre("A:fills", "B:b", "C:c", "A:follows", "C:beside", "D:", "E:new"));

    binaries.RemoveAll();
    // Seven models now face no binaries, and lists of unequal length are refused.
    EXPECT_EQ(Services::GetParentCompositionBinaries(kDate, models, binaries), E_INVALIDARG);
}

TEST_F(Indexer, TheRulesReplaceWhatTheListsHeld)
{
    // These lists are unequal in length too, yet the call succeeds, because it discards their
    // content before starting.
    models = {c};
    EXPECT_EQ(Services::GetDictionariesRules(kDate, models, binaries), S_OK);
    EXPECT_THAT(Pairs(), IsEmpty());

    Modified(StateWith(a, "child"));
    Modified(State(b));
    Modified(BuildWith(b, "parent"));
    EXPECT_EQ(Services::GetDictionariesRules(kDate, models, binaries), S_OK);
    // The child step enters B with an empty binary, for its modified state, and the parent step
    // then fills that place, so B appears once.
    EXPECT_THAT(Pairs(), ElementsAre("A:child", "B:parent"));
}

TEST_F(Indexer, MayLackTheTypesOfBinariesButNotThoseThatLeadToThem)
{
    Modified(StateWith(a, "child"));
    Modified(BuildWith(a, "parent"));
    // Without a binary type there is simply nothing to give, so the status is S_OK. A type on the
    // way from model to holder is required, and lacking it is E_FAIL.
    const struct {
        const char* lacking;
        decltype(&Services::GetDictionariesRules) operation;
        HRESULT status;
    } cases[] = {
        {rel_ChildCompositionBinary, Services::GetChildCompositionBinaries, S_OK},
        {rel_ParentCompositionBinary, Services::GetParentCompositionBinaries, S_OK},
        {rel_ParentCompositionBinary, Services::GetDictionariesRules, S_OK},
        {rel_Products, Services::GetChildCompositionBinaries, E_FAIL},
        {entity_Builds, Services::GetParentCompositionBinaries, E_FAIL},
        {rel_ModelBuilds, Services::GetParentCompositionBinaries, E_FAIL},
    };
    for (const auto& [lacking, operation, status] : cases) {
        platform::Dictionary::Get().LeaveOut(lacking);
        EXPECT_EQ(operation(kDate, models, binaries), status) << lacking;
        EXPECT_THAT(Pairs(), IsEmpty()) << lacking;
        // The dictionary is shared, so it is made whole again before the next case. The checks
        // above must stay EXPECT: a failing ASSERT would leave the function before this line.
        platform::Dictionary::Get().OfferAll();
    }
}
