/*
 * Checks what can be read from a single entity: its dictionaries, effectivity domains, generic
 * item and instances, and the models its effectivities use. Tests build their objects in the
 * fixture's repository, call a static access method, and compare the status, the output arguments
 * and often the captured error lines. Some outputs hold old content on entry, because the methods
 * differ in whether they empty, extend or leave alone what they are given. Where the platform
 * calls themselves matter, a probe is opened first to record them or to make one fail.
 */
#include "harness/Harness.h"

#include "ZAVCfgConfiguredEntityAccess.h"
#include "ZAVCfgConfiguredEntityPrivateAccess.h"
#include "identity/host/Dictionary.h"

using namespace sample;
using Access = ZAVCfgConfiguredEntityAccess;

namespace {

// The ids are made by member initialisers that use the repository, so the repository must stay
// declared above them.
struct ConfiguredEntity : testing::Test {
    TraceCapture trace;
    Repository repository;
    ZAVPLMID entity = AddReference(repository, "Entity");
    ZAVPLMID other = AddReference(repository, "Other");
    ZAVPLMID model = AddModel(repository, "Model");
    ZAVPLMID otherModel = AddModel(repository, "Other model");
};

} // namespace

TEST_F(ConfiguredEntity, HasTheDictionariesOfItsContextAndOfItsContextPaths)
{
    AttachModels(repository, other, {otherModel});
    // The list goes in with a model and must come out empty: an entity without dictionaries clears
    // it and gives S_FALSE, which is not an error.
    ZAVListValZAVPLMID models = {otherModel};
    EXPECT_EQ(Access::GetDictionaries(entity, models), S_FALSE);
    EXPECT_THAT(models, IsEmpty());

    const ZAVPLMID byPath = AddModel(repository, "By path");
    AttachModels(repository, entity, {model});
    // Configuration context paths count and expression context paths do not, so otherModel stays
    // out. The target reached through other is expected as plain byPath. The model is both
    // attached and at the end of a path, and is listed twice: duplicates are kept.
    repository.AddPath(entity, path_ConfigurationContext, ZAVPLMID::Through({other}, byPath));
    repository.AddPath(entity, path_ExpressionContext, otherModel);
    repository.AddPath(entity, path_ConfigurationContext, model);
    EXPECT_EQ(Access::GetDictionaries(entity, models), S_OK);
    EXPECT_THAT(models, ElementsAre(byPath, model, model));
}

TEST_F(ConfiguredEntity, ACoreEntityReachesItsDictionariesByARelationIfThatTypeExists)
{
    const ZAVPLMID change = repository.Add(entity_ChangeAction, "Change");
    repository.Relate(change, rel_ConfigurationContext, model);
    repository.Relate(change, rel_Dependency, otherModel);

    ZAVListValZAVPLMID models;
    EXPECT_EQ(Access::GetDictionaries(change, models), S_OK);
    EXPECT_THAT(models, ElementsAre(model));
    // The relation made above is still there, but without its type in the dictionary it cannot be
    // followed: S_FALSE, not a failure.
    platform::Dictionary::Get().LeaveOut(rel_ConfigurationContext);
    EXPECT_EQ(Access::GetDictionaries(change, models), S_FALSE);
}

// Criteria are appended to what the list holds, and 2 is added once however many bits call for it:
// kind 0x002 turns {99} into {99, 21, 2}, and 0x1FF still has a single 2, ahead of 25, 24 and 26.
// The change control flag is 1 in the rows with history or authority set, except kinds 0x000 and
// 0x008, where it is 0 despite the authority.
TEST_F(ConfiguredEntity, TheBitsOfItsEffectivityKindGiveItsDomains)
{
    // No row expects this value of a flag, so a flag that the call leaves unwritten shows up even
    // where 0 is expected.
    constexpr int kOld = 99;
    const struct {
        int kind;
        bool history;
        bool authority;
        int domainFlag;
        int changeControl;
        ZAVRawCollint criteria;
    } cases[] = {
        {0x000, false, true, 0, 0, {kOld}},        {0x004, true, false, 0, 1, {kOld}},
        {0x008, false, true, 8, 0, {kOld}},        {0x001, false, true, 0, 1, {kOld, 31}},
        {0x002, true, false, 0, 1, {kOld, 21, 2}}, {0x010, false, false, 0, 0, {kOld, 22, 2}},
        {0x020, false, true, 0, 1, {kOld, 23, 2}}, {0x040, false, true, 0, 1, {kOld, 2, 24}},
        {0x080, false, true, 0, 1, {kOld, 2, 25}}, {0x1FF, false, true, 8, 1, {kOld, 21, 22, 23, 31, 2, 25, 24, 26}},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.kind);
        repository.Set(entity, A_Y_EffectivityKind, expected.kind);
        repository.Set(entity, A_Y_ChangeHistory, expected.history);
        repository.Set(entity, A_Y_AuthorityControl, expected.authority);
        unsigned char domainFlag = kOld;
        unsigned char alwaysSet = kOld;
        unsigned char changeControl = kOld;
        ZAVRawCollint criteria = {kOld};

        EXPECT_EQ(Access::GetDomainsStatus(entity, domainFlag, alwaysSet, changeControl, criteria), S_OK);
        EXPECT_EQ(domainFlag, expected.domainFlag);
        EXPECT_EQ(changeControl, expected.changeControl);
        EXPECT_EQ(criteria, expected.criteria);
    }
}

TEST_F(ConfiguredEntity, WithoutARecordItsDomainsStayUntouched)
{
    // This id has the core reference type but no object in the repository. It passes the type
    // check that model fails, hence S_OK without a trace line for the one, and E_FAIL with a
    // single line for the other.
    const ZAVPLMID unknown(ZAVPLMID_Simple{{{1}}, ZAVPLMTypeId_CoreReference.Info()});
    for (const auto& [object, status] : {std::pair(unknown, S_OK), std::pair(model, E_FAIL)}) {
        unsigned char domainFlag = 7;
        unsigned char alwaysSet = 7;
        unsigned char changeControl = 7;
        ZAVRawCollint criteria;
        EXPECT_EQ(Access::GetDomainsStatus(object, domainFlag, alwaysSet, changeControl, criteria), status);
        // The middle flag becomes 1 even when the call fails. The other two keep the caller's 7,
        // so a caller has to initialise them.
        EXPECT_THAT((std::array{domainFlag, alwaysSet, changeControl}), ElementsAre(7, 1, 7));
    }
    EXPECT_THAT(trace.Errors(), ElementsAre("ERROR: Check if input object PLMID is of PLMCoreReference type FAILED."));
}

TEST_F(ConfiguredEntity, HasAGenericItemOnlyThroughACrossRevisionRelation)
{
    // The item belongs to other and is tied to entity by a mere dependency, which must not count.
    repository.Relate(entity, rel_Dependency, AddGenericItem(repository, other, "Other item").id);
    GenericItem found;
    EXPECT_EQ(Access::GetGenericPLMItem(entity, found.id, found.relation), E_FAIL);
    // The id is also read on entry. While it is null the failure concerns the item; with an id in
    // it the failure concerns the relation, as the two messages show in that order.
    found.id = other;
    EXPECT_EQ(Access::GetGenericPLMItem(entity, found.id, found.relation), E_FAIL);
    EXPECT_THAT(trace.Errors(), ElementsAre("No GenericPLMItem retrieved", "No xRevisionContext retrieved"));

    const GenericItem item = AddGenericItem(repository, entity, "Item");
    EXPECT_EQ(Access::GetGenericPLMItem(entity, found.id, found.relation), S_OK);
    EXPECT_EQ(found.id, item.id);
    EXPECT_EQ(found.relation, item.relation);
}

TEST_F(ConfiguredEntity, AFailedQueryForItsGenericItemIsTracedWithTheErrorStack)
{
    GenericItem found;
    std::size_t query = 0;
    {
        // This run only records, to find the position of the first call named "Query". The same
        // request on the same objects repeats the sequence, so the position also holds for the run
        // that makes it fail.
        const platform::CallProbe probe;
        Access::GetGenericPLMItem(entity, found.id, found.relation);
        // at() throws when the record ends without a query, so the loop cannot run past the end.
        while (probe.Calls().at(query).name != "Query") {
            ++query;
        }
    }
    // Opened after the recording run, which leaves an error line of its own because the entity has
    // no generic item.
    const TraceCapture details(Tracing::On);
    const platform::CallProbe probe(query, platform::Fault::Failure);
    EXPECT_EQ(Access::GetGenericPLMItem(entity, found.id, found.relation), platform::kInjectedFailure);
    EXPECT_TRUE(details.Has("nbErrors = 1"));
    EXPECT_TRUE(details.Has("(*pDiag) = [The repository did not answer.]"));
    EXPECT_THAT(details.Errors(), ElementsAre("Query FAILED."));
}

TEST_F(ConfiguredEntity, ItsInstancesComeLevelByLevelInStepWithTheirForms)
{
    const ZAVPLMID part = AddReference(repository, "Part");
    const ZAVPLMID top = AddInstance(repository, entity, part, "Part.1");
    const ZAVPLMID below = AddInstance(repository, part, AddReference(repository, "Screw"), "Screw.1");
    AddInstance(repository, other, part, "Part.2");
    const ZAVBinary form("form");
    // The upper instance gets no form and reads as an empty ZAVBinary, which keeps both lists
    // equally long.
    repository.Set(below, A_Y_EffectivityCompiledForm, form);

    ZAVListValZAVPLMID instances;
    ZAVListValZAVBinary forms;
    // Both calls append. The form for one entity goes one level down and adds top; the list form
    // with depth 2 adds top, then below. Part.2 sits in other and stays out.
    EXPECT_EQ(Access::GetInstances(entity, instances, forms), S_OK);
    EXPECT_EQ(Access::GetInstances({entity}, 2, instances, forms), S_OK);
    EXPECT_THAT(instances, ElementsAre(top, top, below));
    EXPECT_THAT(forms, ElementsAre(ZAVBinary(), ZAVBinary(), form));

    // Emptying one list alone breaks the step: three instances kept plus one new make 4, against 1
    // form, and the call fails.
    forms.RemoveAll();
    EXPECT_EQ(Access::GetInstances({part}, 1, instances, forms), E_FAIL);
    EXPECT_THAT(trace.Errors(), ElementsAre("ERROR: 1 binaries for 4"));
}

TEST_F(ConfiguredEntity, InstancesAreRefusedForAnythingButReferencesBeforeAnyPlatformCall)
{
    ZAVListValZAVPLMID instances;
    ZAVListValZAVBinary forms;
    // Opened before the first call and expected to stay empty, so the null and type checks have to
    // come before platform access. A valid first entity does not save a list that also holds a
    // null. Four calls leave five lines, since the refusal of model is traced twice.
    const platform::CallProbe probe;
    EXPECT_EQ(Access::GetInstances({}, 1, instances, forms), E_INVALIDARG);
    EXPECT_EQ(Access::GetInstances({entity, ZAVPLMID_Null}, 1, instances, forms), E_INVALIDARG);
    EXPECT_EQ(Access::GetInstances(ZAVPLMID_Null, instances, forms), E_INVALIDARG);
    EXPECT_EQ(Access::GetInstances(model, instances, forms), E_FAIL);
    EXPECT_THAT(probe.Calls(), IsEmpty());
    EXPECT_THAT(trace.Errors(),
                ElementsAre("ERROR: no entities", "ERROR: zavplmid is null", "ERROR: in_Entity is null",
                            "ERROR: input object PLMID is not a PLMCoreReference.", "ERROR: GetInstances failed"));
}

TEST_F(ConfiguredEntity, ItsEffectivitiesUseAModelByOneOfThreeRoads)
{
    const platform::Semantics criteriaModels = {SR_Category_CriteriaModels, SR_Role_CriteriaModels};
    const platform::Semantics impacting = {SR_Category_ExpressionImpactingCriteria,
                                           SR_Role_ExpressionImpactingCriteria};
    const platform::Semantics inherited = {SR_Category_InheritedEffectivitiesModels,
                                           SR_Role_InheritedEffectivitiesModels};
    const ZAVPLMID effectivity = AddCore(repository, entity, WKMCfgEffectivityName, "Effectivity");
    repository.PointAt(effectivity, model, criteriaModels);

    const ZAVPLMID applicability = AddCore(repository, other, WKMCfgApplicabilityName, "Applicability");
    const ZAVPLMID ofApplicability = AddModel(repository, "Of the applicability");
    // The second road is one step longer. The applicability belongs to other; what counts is that
    // an effectivity of entity points at it.
    repository.PointAt(effectivity, applicability, impacting);
    repository.PointAt(applicability, ofApplicability, criteriaModels);

    const ZAVPLMID action = repository.Add(entity_ChangeAction, "Action");
    const ZAVPLMID ofAction = AddModel(repository, "Of the action");
    // The third road ends in an expression context path of a change action. The category is
    // arbitrary, so the role decides for this link.
    repository.PointAt(effectivity, action, {"Any category", impacting.role});
    repository.AddPath(action, path_ExpressionContext, ofAction);

    // None of these leads from entity to otherModel: inherited semantics do not count on either
    // object, nor does an effectivity owned by other.
    repository.PointAt(effectivity, otherModel, inherited);
    repository.PointAt(applicability, otherModel, inherited);
    repository.PointAt(AddCore(repository, other, WKMCfgEffectivityName, "Other"), otherModel, criteriaModels);

    const auto uses = ZAVCfgConfiguredEntityPrivateAccess::GetConfiguredEntityEffectivities;
    EXPECT_EQ(uses(entity, model), S_OK);
    EXPECT_EQ(uses(entity, ofApplicability), S_OK);
    EXPECT_EQ(uses(entity, ofAction), S_OK);
    EXPECT_EQ(uses(entity, otherModel), S_FALSE);
    EXPECT_EQ(uses(effectivity, model), E_FAIL);

    // Without this type the road through change actions closes, while the one through the
    // applicability must still be followed.
    platform::Dictionary::Get().LeaveOut(entity_ChangeAction);
    EXPECT_EQ(uses(entity, ofApplicability), S_OK);
    EXPECT_EQ(uses(entity, ofAction), S_FALSE);
}
