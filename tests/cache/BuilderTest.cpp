/*
 * Checks how ZAVCfgExpressionCacheBuilder turns effectivity records into a cache, and what is
 * traced when the data is faulty. RecordList runs the real query and keeps the records in a
 * vector, so that a test can repeat or shuffle them before Build takes them in. The Builder
 * fixture joins a fresh sample product line with a cache handle; its tests build into the handle
 * and then look into it, mainly through Reading or ObjectOf. The faulty cases go through
 * FetchEffectivityData instead, with a new product line for each.
 */
#include "harness/EffectivityReads.h"

#include "ZAVCfgExpressionCacheBuilder.h"
#include "ZAVCfgExpressionCacheImpl.h"
#include "query/RelatedObjects.h"

#include <random>

namespace {

using namespace platform::authoring;
using platform::Cast;

/// The records of a fetch, in any order that a test gives them.
class RecordList final : public ZAVIPLMCompRecordReadSet {
public:
    // Drains the whole query result at once; the loop stops at the first status other than S_OK,
    // so the vector then holds the records in the order of the query.
    explicit RecordList(const ZAVListValZAVPLMID& instances)
    {
        RecordSetPtr found;
        ZAVCfgRetrieveExpressionRelatedObjects::RunNavigateQueryForPointedObj(instances, Out(found), 1);
        for (ZAVOmxSR<ZAVIPLMRecordRead> record; found->Next(Out(record)) == S_OK;) {
            records.push_back(record);
        }
    }

    // Hands out the vector from front to back and then gives S_FALSE. The position is not reset,
    // so a list serves for one reading, and its records must be rearranged before that.
    HRESULT Next(ZAVIPLMRecordRead*& record) const override
    {
        if (m_next == records.size()) {
            return S_FALSE;
        }
        // Detach gives the caller the reference held by a temporary copy, so the vector keeps its
        // own and can still be counted after a build.
        record = ZAVOmxSR(records[m_next++]).Detach();
        return S_OK;
    }

    HRESULT GetReport(ZAVIPLMError*& /*report*/) const override { return S_OK; }

    std::vector<ZAVOmxSR<ZAVIPLMRecordRead>> records;

private:
    mutable std::size_t m_next = 0;
};

struct Builder : testing::Test, sample::ProductLine {
    HRESULT Build(const RecordList& records, bool withDescription = true)
    {
        return ZAVCfgExpressionCacheBuilder::Build(records, Out(handle.m_pImpl), withDescription);
    }

    PLMCfgEeDicoObject* ObjectOf(const ZAVPLMID& id) const
    {
        return handle.m_pImpl->m_pExpressionContext->GetEEObject(id.Target().physicalId.bytes);
    }

    ZAVCfgExpressionCache handle;
};

TEST_F(Builder, GivesTheSameAnswersFromTheSameRecordsInAnyOrder)
{
    // The follower's expression refers to two other changes, and the saddle's effectivity below
    // refers to the follower in turn, so the records form a chain in which the order of arrival
    // could matter.
    const auto follower = sample::AddChange(repository, "Follower", PublicationStatus::Officialized,
                                            effectivities.discBrakes.reference || effectivities.rackLights.reference);
    sample::AddEffectivity(repository, assembly.bike, assembly.saddle,
                           follower.reference && effectivities.dynamo.inherited);
    const auto readAll = [&] {
        std::vector<Reading> readings;
        for (const ZAVPLMID& instance : assembly.instances) {
            for (const auto view :
                 {CfgEffectivityView_Source, CfgEffectivityView_Current, CfgEffectivityView_Projected}) {
                const ReadOptions options = {.view = view,
                                             .mode = ZAVCfgFilterableAccess::InheritedEffs_SubstituteByCriteria,
                                             .withDescription = true};
                EXPECT_EQ(readings.emplace_back(handle, instance, options).status, S_OK);
            }
        }
        return readings;
    };
    ASSERT_EQ(Build(RecordList(assembly.instances)), S_OK);
    const std::vector<Reading> expected = readAll();

    for (unsigned seed = 0; seed < 50; ++seed) {
        SCOPED_TRACE(seed);
        RecordList list(assembly.instances);
        // One record is repeated, a different one as the seed grows: with 20 records, seed 23
        // repeats the one at index 3. The repeat must not change the answers either.
        list.records.push_back(list.records.at(seed % list.records.size()));
        std::shuffle(list.records.begin(), list.records.end(), std::mt19937(seed));
        ASSERT_EQ(Build(list), S_OK);
        ASSERT_EQ(readAll(), expected);
    }
}

TEST_F(Builder, MakesEachObjectOfItsClass)
{
    repository.Set(effectivities.discBrakes.applicability, A_Y_PublicationStatus, 3);
    repository.Set(effectivities.discBrakes.applicability, A_Y_discipline, WKMCfgApplicabilityWorkspaceDisciplineName);
    ASSERT_EQ(Build(RecordList(assembly.instances)), S_OK);

    EXPECT_NE(Cast<PLMCfgEeSelectionVar>(ObjectOf(catalogue.frame.id)), nullptr);
    EXPECT_NE(Cast<PLMCfgEeCategory>(ObjectOf(catalogue.equipment.id)), nullptr);
    // Both values stand second in their series, which is written {1, 1} when branching is on and
    // {2} when it is off.
    const PLMCfgInTreeEvalIndex second = IsBranchingOn() ? PLMCfgInTreeEvalIndex({1, 1}) : PLMCfgInTreeEvalIndex({2});
    for (const ZAVPLMID& value : {catalogue.state2025, catalogue.seriesLine}) {
        EXPECT_EQ(Cast<PLMCfgEeTreeSeriesElement>(ObjectOf(value)) != nullptr, IsBranchingOn());
        EXPECT_EQ(Cast<PLMCfgEeOrderedValue>(ObjectOf(value))->getIndex(), second);
    }
    const auto* change = Cast<PLMCfgEePredefEff>(ObjectOf(effectivities.discBrakes.applicability));
    EXPECT_EQ(change->getPublicationStatus(), PublicationStatus::Rejected);
    EXPECT_EQ(change->getHandlerType(), PLMCfgEePredefEff::OperationHandlerType::Workspace);

    EXPECT_STREQ(handle.m_pImpl->dType()->getName(), "ZAVCfgExpressionCacheImpl");
    EXPECT_NE(Cast<PLMCfgXMLV2IModelerContext>(handle.m_pImpl.get()), nullptr);
}

// Each case spoils one thing in a product line of its own, so this does not use the fixture. The
// fetch must fail, name the fault and leave the caller's pointer alone.
TEST(BuilderOfUnsoundData, FailsAndNamesTheFault)
{
    using sample::ProductLine;
    // The captures are copies because the returned function runs later, when the case's product
    // line exists.
    const auto set = [](auto objectOf, const char* attribute, const char* value) {
        return [=](ProductLine& line) { line.repository.Set(objectOf(line), attribute, value); };
    };
    const auto hide = [](auto objectOf) {
        return [=](ProductLine& line) { line.repository.MarkUnreadable(objectOf(line), "locked"); };
    };
    const auto frame = [](const ProductLine& line) { return line.catalogue.frame.id; };
    const auto state = [](const ProductLine& line) { return line.catalogue.state2025; };
    const auto applicability = [](const ProductLine& line) { return line.effectivities.discBrakes.applicability; };
    const std::pair<std::function<void(ProductLine&)>, const char*> cases[] = {
        {set(frame, A_Configuration_Selection_Type, "Few"), "ERROR: unexpected. Selection Type: Few"},
        {set(state, IsBranchingOn() ? A_NodeIndex : A_revindex, "x"),
         IsBranchingOn() ? "ERROR: Unable to build TreeEvalIndex from string x" : "ERROR: ConvertToNum FAILED."},
        {set(applicability, A_Y_PublicationStatus, "4"), "ERROR: unexpected publication status = 4"},
        {[](ProductLine& line) {
             line.repository.Extend(line.effectivities.rackLights.id, ext_ApplicabilityExpression,
                                    {{A_PublicationStatus, "Lost"}});
         },
         "ERROR: unexpected publication status = Lost"},
        {hide(frame), "ERROR: CreateOption failed"},
        {hide(applicability), "ERROR: GetEEObject FAILED."},
        {hide([](const ProductLine& line) { return line.catalogue.launch; }),
         "ERROR: Retrieve a null pointer on ZAVIPLMRecordRead"},
        {hide([](const ProductLine& line) { return line.effectivities.discBrakes.id; }),
         "ERROR: pECA_Record NULL pointer"},
    };
    for (const auto& [spoil, message] : cases) {
        ProductLine line;
        spoil(line);
        // Capture starts after the spoiling, so that the errors belong to the fetch.
        const TraceCapture trace;
        ZAVCfgExpressionCache held;
        ZAVCfgExpressionCache* out = &held;
        EXPECT_EQ(ZAVCfgFilterableAccess::FetchEffectivityData(line.assembly.instances, out, 0), E_FAIL) << message;
        EXPECT_EQ(out, &held);
        EXPECT_THAT(trace.Errors(), testing::IsSupersetOf({message, "ERROR: Visit FAILED."}));
    }
}

TEST_F(Builder, PassesOverAnErrorRecordThatNothingNeeds)
{
    repository.MarkUnreadable(effectivities.steelFrame.id, "locked");
    const TraceCapture trace;
    ASSERT_EQ(Build(RecordList(assembly.instances)), S_OK);
    EXPECT_TRUE(trace.Has("Query error: locked"));
    // The unreadable record does not stop the build: the instance that uses it reads as S_FALSE,
    // and the alloy frame still reads normally.
    EXPECT_EQ(Reading(handle, assembly.steelFrame).status, S_FALSE);
    EXPECT_EQ(Reading(handle, assembly.alloyFrame).status, S_OK);
}

TEST_F(Builder, TracesWhichRecordsEachPassLeaves)
{
    const RecordList list({assembly.steelFrame});
    const TraceCapture trace(Tracing::On);
    ASSERT_EQ(Build(list, false), S_OK);

    std::vector<std::size_t> left;
    for (const platform::TraceLine& line : trace.Lines()) {
        // A heading line opens a new count and the record lines after it add to that count, so a
        // heading has to come before the first record line.
        if (line.text.ends_with("Initial list of map PLMID > Record after visit")) {
            left.push_back(0);
        } else if (line.text.starts_with("r_PID = [")) {
            ++left.back();
        }
    }
    // The first pass consumes the model and the context, the second the feature and the product state's relation.
    const std::size_t all = list.records.size();
    // With 10 records the five counts would be 8, 6, 6, 6, 6: after the second pass nothing more
    // is consumed.
    EXPECT_THAT(left, ElementsAre(all - 2, all - 4, all - 4, all - 4, all - 4));
}

TEST_F(Builder, LeavesACacheThatRefusesToDescribeWhatItDoesNotKnow)
{
    ASSERT_EQ(Build(RecordList({assembly.steelFrame}), false), S_OK);
    const TraceCapture trace;
    PLMCfgInString text = "untouched";
    // Built without descriptions, the cache finds no result for steel. The second call passes the
    // cache itself, which fails at the check for a dictionary object. The text stays as it was
    // both times.
    EXPECT_EQ(handle.m_pImpl->GetDisplayName(*ObjectOf(catalogue.steel.id), text), E_FAIL);
    EXPECT_EQ(handle.m_pImpl->GetDisplayName(*handle.m_pImpl, text), E_FAIL);
    EXPECT_EQ(text.View(), "untouched");
    EXPECT_THAT(trace.Errors(),
                ElementsAre("ERROR: pResult is a NULL pointer", "GetMapValuesFromPLMCfgInObject failed",
                            "ERROR: pDicoObject is a NULL pointer", "GetMapValuesFromPLMCfgInObject failed"));
}

} // namespace
