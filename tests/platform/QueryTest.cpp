/*
 * Checks queries on a repository of objects and links: which objects a filter reaches, in what
 * order, and which tests it refuses. The fixture holds the repository, one statement and the
 * filter that belongs to it. A test fills the repository, builds conditions on the filter with
 * Where and Hop, names the objects to start from, and calls Run for the records. The filter keeps
 * its settings between runs, so several tests change one setting and run again to see its effect
 * alone.
 */
#include "harness/Harness.h"

#include "identity/host/Dictionary.h"
#include "query/Services.h"

using namespace sample;
using enum platform::EndCode;
using platform::ConditionType;
using platform::QueryMode;

namespace {

using ConditionPtr = ZAVOmxSR<ZAVIPLMCompFilterCondition>;

ZAVOmxSR<ZAVPLMType> TypeOf(const char* name)
{
    ZAVOmxSR<ZAVPLMType> type;
    ZAVPLMTypeH(name).GetPLMType(Out(type));
    return type;
}

struct Queries : testing::Test {
    Queries() { Restart(); }

    // Replaces the statement and its filter by new ones, which drops the conditions, selections
    // and modes set so far. The repository stays, so objects added before can still be found.
    void Restart()
    {
        ZAVOmxSR<ZAVIPLMCompStatementService> service;
        ZAVPLMComponentServices::GetStatementService(Out(service));
        service->CreateStatement(nullptr, Out(statement));
        statement->GetQueryFilter(Out(filter), 0);
    }

    // Each call adds a criteria and a condition of its own to the filter. The pointer returned
    // lets a test go on changing that condition between two runs.
    ConditionPtr Where(ConditionType type) const
    {
        ZAVOmxSR<ZAVIPLMCompFilterCriteria> criteria;
        ConditionPtr condition;
        filter->AddCriteria(Out(criteria));
        criteria->CreateFilterCondition(Out(condition));
        condition->SetConditionType(type);
        return condition;
    }

    static void Hop(const ConditionPtr& condition, const char* from, const char* to, platform::EndCode link)
    {
        condition->AddFilterRelation(TypeOf(from).get(), TypeOf(to).get(), link);
    }

    // The selection added here stays on the filter, so a second call queries with both. A_name is
    // the one attribute asked for, which the test of the selected attributes relies on.
    RecordSetPtr Run(const char* selectedType) const
    {
        RecordSetPtr records;
        filter->AddSelectCondition(TypeOf(selectedType).get(), A_name);
        EXPECT_EQ(statement->Query(Out(records)), S_OK);
        return records;
    }

    Repository repository;
    ZAVOmxSR<ZAVIPLMCompStatement> statement;
    ZAVOmxSR<ZAVIPLMCompQueryFilter> filter;
};

} // namespace

TEST_F(Queries, TheLevelCountsRoundsOfTheWholeTreeAndACycleEnds)
{
    const ZAVListValZAVPLMID ring = {AddModel(repository, "a"), AddModel(repository, "b"), AddModel(repository, "c")};
    // The list counts from 1, and i % 3 + 1 closes the ring: 1 leads to 2, 2 to 3, and 3 back to
    // 1.
    for (int i = 1; i <= 3; ++i) {
        repository.Relate(ring[i], rel_ModelTemplate, ring[i % 3 + 1]);
    }
    const ConditionPtr all = Where(ConditionType::AllOf);
    Hop(all, entity_Model, rel_ModelTemplate, FromEnd);
    Hop(all, rel_ModelTemplate, entity_Model, ToEnd);
    filter->AddObjectToTreat(ring[1]);
    filter->AddObjectToTreat(ring[1]);

    // One round takes both hops, from a over the link to b, and the default level stops there. The
    // object treated twice comes out once.
    EXPECT_THAT(IdsOf(*Run(entity_Model)), ElementsAre(ring[1], ring[2]));
    // A level of 999 allows far more rounds than the ring has objects. The step from c leads back
    // to a, which is already reached, so the search ends with three.
    filter->SetLevel(999);
    EXPECT_EQ(IdsOf(*Run(entity_Model)), ring);
    filter->SetQueryMode(QueryMode::OwnAttributes);
    EXPECT_THAT(IdsOf(*Run(entity_Model)), ElementsAre(ring[1]));
}

TEST_F(Queries, OnlyTheSubConditionsOfAnAllOfSeeEachOthersResults)
{
    const ZAVPLMID model = AddModel(repository, "Model");
    const ZAVPLMID state = AddProductState(repository, model, "State", "A", {1, "1"});
    const ConditionPtr top = Where(ConditionType::AnyOf);
    ConditionPtr branch;
    top->AddFilterCondition(Out(branch));
    Hop(branch, entity_Model, rel_Products, FromEnd);
    Hop(top, entity_Model, rel_ModelTemplate, FromEnd);
    top->AddFilterCondition(Out(branch));
    Hop(branch, rel_Products, entity_Products, ToEnd);
    filter->AddObjectToTreat(model);

    // The first branch reaches the link and the second needs that link to start from. Under AnyOf
    // it does not see it, so no product is found; under AllOf below it does.
    EXPECT_THAT(IdsOf(*Run(entity_Products)), IsEmpty());
    top->SetConditionType(ConditionType::AllOf);
    EXPECT_THAT(IdsOf(*Run(entity_Products)), ElementsAre(state));

    top->SetConditionType(ConditionType::AnyOf);
    // The type is AnyOf again, but now the hop to the products sits on the parent itself, which
    // does start from what its sub-condition reached.
    Hop(top, rel_Products, entity_Products, ToEnd);
    EXPECT_THAT(IdsOf(*Run(entity_Products)), ElementsAre(state));
}

TEST_F(Queries, AHopFromAKindOfSeveralTypesKeepsTheOrderReached)
{
    const ZAVPLMID firstModel = AddModel(repository, "First");
    const ZAVPLMID secondModel = AddModel(repository, "Second");
    const ZAVPLMID firstState = AddProductState(repository, firstModel, "First state", "A", {1, "1"});
    const ZAVPLMID secondState = AddProductState(repository, secondModel, "Second state", "A", {1, "1"});
    const ZAVListValZAVPLMID treated = {firstState, firstModel, secondState, secondModel};
    ZAVListValZAVPLMID links;
    // States and models alternate and each gets one link. A result grouped by the type of the
    // start would give the links as 1, 3, 2, 4 or 2, 4, 1, 3, not in the order expected.
    for (const ZAVPLMID& object : treated) {
        links.Append(repository.Relate(object, rel_ModelTemplate, firstModel));
        filter->AddObjectToTreat(object);
    }
    const ConditionPtr all = Where(ConditionType::AllOf);
    Hop(all, PLMType_CoreEntity, rel_ModelTemplate, FromEnd);

    EXPECT_EQ(IdsOf(*Run(rel_ModelTemplate)), links);
}

TEST_F(Queries, AQualityPicksSemanticRelationsAndLeavesPathsOut)
{
    const ZAVPLMID model = AddModel(repository, "Model");
    const ZAVPLMID attached = AttachModels(repository, AddReference(repository, "Attached"), {model});
    const ZAVPLMID otherRole = repository.Add(WKMCfgContextName, "Other role");
    const ZAVPLMID byPath = repository.Add(WKMCfgContextName, "By path");
    repository.PointAt(otherRole, model, {SR_Category_AttachedModel, "Other"});
    repository.AddPath(byPath, path_ExpressionContext, model);
    ZAVOmxSR<ZAVIPLMCompFilterRelation> hop;
    Where(ConditionType::AllOf)
        ->AddFilterRelation(TypeOf(entity_Model).get(), TypeOf(PLMConnectionName).get(), PointedAtBy, Out(hop));
    filter->AddObjectToTreat(model);

    EXPECT_THAT(IdsOf(*Run(PLMConnectionName)), ElementsAre(attached, otherRole, byPath));
    // The hop already belongs to the filter, so the quality counts from the next run on. With a
    // null category the role alone decides, which drops the relation with the role Other.
    hop->AddFilterRelationQuality(nullptr, SR_Role_AttachedModel);
    EXPECT_THAT(IdsOf(*Run(PLMConnectionName)), ElementsAre(attached));
}

TEST_F(Queries, ASearchAppliesEachOperator)
{
    const ZAVPLMID nine = AddModel(repository, "9");
    const ZAVPLMID ten = AddModel(repository, "10");
    const ZAVPLMID velo = AddModel(repository, "Vélo");
    // The order is by number where both sides are numbers: 10 is greater than 9, though as text it
    // would come first. In a pattern, ? stands for one character, also for the é that takes two
    // bytes in UTF-8, and * for any number of them.
    const struct {
        const char* comparison;
        const char* value;
        bool caseSensitive;
        ZAVListValZAVPLMID found;
    } cases[] = {
        {"EQ", "vélo", true, {}},       {"EQ", "vélo", false, {velo}}, {"NE", "9", true, {ten, velo}},
        {"GT", "9", true, {ten, velo}}, {"LT", "10", true, {nine}},    {"like", "V?l*", true, {velo}},
        {"like", "*0", true, {ten}},    {"like", "??", true, {ten}},
    };
    for (const auto& [comparison, value, caseSensitive, found] : cases) {
        // Without a new filter the attribute tests of the earlier rows would still apply.
        Restart();
        filter->SetQueryMode(QueryMode::Search);
        filter->CaseSensitive(caseSensitive);
        ZAVOmxSR<ZAVIPLMCompFilterAttribute> test;
        Where(ConditionType::AllOf)->AddFilterAttribute(TypeOf(entity_Model).get(), A_name, comparison, Out(test));
        test->SetValues(ZAVOmxAny(value));
        EXPECT_EQ(IdsOf(*Run(entity_Model)), found) << comparison << ' ' << value;
    }
}

TEST_F(Queries, ABadTestIsRefusedWithItsReasonOnTheErrorStack)
{
    const ConditionPtr all = Where(ConditionType::AllOf);
    ZAVOmxSR<ZAVIPLMCompFilterAttribute> test;
    EXPECT_EQ(all->AddFilterAttribute(nullptr, A_name, "between", Out(test)), E_INVALIDARG);
    // An unknown operator is refused at once, but this test is accepted without a value, and it is
    // Query that refuses it.
    EXPECT_EQ(all->AddFilterAttribute(nullptr, A_name, "EQ", Out(test)), S_OK);

    RecordSetPtr records;
    ZAVOmxSR<ZAVIPLMErrorStack> stack;
    ZAVOmxSR<ZAVIPLMError> error;
    EXPECT_EQ(statement->Query(Out(records)), E_INVALIDARG);
    ZAVPLMComponentServices::GetPLMErrorStack(Out(stack));
    EXPECT_EQ(stack->GetError(Out(error)), S_OK);
    // The refused query left one error, so the second call finds none.
    EXPECT_EQ(stack->GetError(Out(error)), S_FALSE);
}

TEST_F(Queries, ARecordShowsOnlyWhatWasSelected)
{
    filter->AddObjectToTreat(AddModel(repository, "Model"));
    ZAVOmxSR<ZAVIPLMRecordRead> record;
    ZAVOmxSR<ZAVIPLMAttributeRead> reader;
    Run(entity_Model)->Next(Out(record));
    record->GetAttributeAccess(Out(reader), nullptr);

    std::unique_ptr<ZAVUnicodeString> text;
    EXPECT_EQ(reader->GetStringValue(A_MarketingName, Out(text)), S_OK);
    // Asking for an attribute that was not selected succeeds and gives no text.
    EXPECT_EQ(text, nullptr);
    reader->GetStringValue(A_name, Out(text));
    EXPECT_THAT(text, testing::Pointee(ZAVUnicodeString("Model")));
}
