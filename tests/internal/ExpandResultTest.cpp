/*
 * Tells paths of records to an expand result handler, as an expansion would, and reads the outcome
 * back through a second interface of the same object. The fixture makes a new handler for each
 * test and checks at the end that no platform object is left over. The last test checks the
 * module's registration table.
 */
#include "navigation/Answers.h"

#include "ZAVCfgExpandResult.h"
#include "query/Services.h"
#include "runtime/host/LeakWatch.h"
#include "support/Query.h"
#include "support/Registration.h"

using namespace sample;
using testing::Pair;

namespace {

using HandlerPtr = ZAVOmxSR<ZAVIPLMExpandResultHandler>;

HandlerPtr NewHandler()
{
    HandlerPtr handler;
    EXPECT_EQ(ZAVCfgExpandResult::GetExpandResult(Out(handler)), S_OK);
    return handler;
}

// The query and its record set end with this function, so the record goes out in a reference of
// its own.
ZAVOmxSR<ZAVIPLMRecordRead> RecordOf(const ZAVPLMID& object)
{
    PLMCfgInTraceClass trace("Test", "Test");
    const support::Operation op(trace);
    support::Types types(op, support::kCommonWording);
    const support::Query query(op, support::kCommonWording);
    query.Mode(support::OwnAttributes).SelectAll(types.ById(types.IdOf(object))).Treat(object);
    return query.Run().First()->Share();
}

struct ExpandResult : testing::Test {
    ~ExpandResult() override
    {
        // Members are destroyed after this body, so the handler has to be let go here for the
        // count to match.
        handler = {};
        EXPECT_EQ(platform::LiveObject::Count(), liveBefore);
    }

    // Leaves the path open, so that a test can add to it or abandon it; TellPath also ends it.
    void StartPath(const ZAVListValZAVPLMID& objects) const
    {
        handler->StartPath(objects.Size());
        for (const ZAVPLMID& object : objects) {
            // The reference from RecordOf is gone after this statement, so the handler needs its
            // own to whatever it keeps.
            EXPECT_EQ(handler->Record(RecordOf(object).get(), 0), S_OK);
        }
    }

    void TellPath(const ZAVListValZAVPLMID& objects) const
    {
        StartPath(objects);
        handler->EndPath();
    }

    void Read(OwnedRecords& records) const
    {
        ZAVOmxSR<ZAVICfgExpandResult> result;
        ASSERT_EQ(QueryInterface<ZAVICfgExpandResult>(*handler, IID_ZAVICfgExpandResult, Out(result)), S_OK);
        EXPECT_EQ(result->GetMetaObject(), TIEZAVICfgExpandResultZAVCfgExpandResult::MetaObject());
        EXPECT_EQ(result->Read(records), S_OK);
    }

    ProductLine line;
    const Configurations& sample = line.configurations;
    // Taken after the product line is built and before the handler is: objects of the former
    // belong to the baseline, those of the latter do not.
    long liveBefore = platform::LiveObject::Count();
    HandlerPtr handler = NewHandler();
};

} // namespace

// StartResult discards the first Sport. The next path holds Sport and then Touring, and gives
// Touring. The Sport path after it is replaced before it ends, and the spare bike's path has no
// configuration. The null record is refused without spoiling its path, which gives Commuter, and
// the last path stays open.
TEST_F(ExpandResult, KeepsTheLastConfigurationOfEachPathThatEnds)
{
    const TraceCapture trace(Tracing::On);
    TellPath({sample.sport});
    handler->StartResult(1);
    TellPath({sample.touringBike, sample.sport, sample.touring, line.assembly.context});
    StartPath({sample.sport});
    TellPath({sample.spareBike});
    StartPath({sample.touring, line.catalogue.commuter});
    EXPECT_EQ(handler->Record(nullptr, 1), E_FAIL);
    handler->EndPath();
    StartPath({sample.sport});

    OwnedRecords records;
    // Reading does not empty the handler, and it appends to the list: two reads give both names
    // twice.
    Read(records);
    Read(records);
    EXPECT_EQ(line.Names(records.Ids()), "Touring, Commuter, Touring, Commuter");
    EXPECT_TRUE(trace.Has("uID = [" + std::string(sample.spareBike.ToString()) + "]"));
    EXPECT_THAT(trace.Errors(), ElementsAre("ERROR: iRecord is a null pointer"));
}

TEST_F(ExpandResult, WorksThroughItsHandlerTieWhichKeepsItAlive)
{
    EXPECT_STREQ(handler->IsA(), "ZAVCfgExpandResult");
    // The new interface overwrites the only reference to the object, so from here on the tie alone
    // keeps it alive.
    EXPECT_EQ(QueryInterface<ZAVIPLMExpandResultHandler>(*handler, IID_ZAVIPLMExpandResultHandler, Out(handler)), S_OK);
    EXPECT_EQ(handler->GetMetaObject(), TIEZAVIPLMExpandResultHandlerZAVCfgExpandResult::MetaObject());

    TellPath({sample.sport});
    OwnedRecords records;
    Read(records);
    EXPECT_THAT(records.Ids(), ElementsAre(sample.sport));
}

TEST_F(ExpandResult, AHandlerThatIsNotReleasedShowsInTheLeakWatch)
{
    const platform::LeakWatch watch("ZAVCfgExpandResult");
    NewHandler();
    EXPECT_THAT(watch.Survivors(), IsEmpty());

    // One handler with three references, since the vector copies the pointer and the temporary is
    // gone after the statement. The fixture's own handler is older than the watch and is not
    // listed.
    std::vector<HandlerPtr> references(3, NewHandler());
    EXPECT_THAT(watch.Survivors(), ElementsAre(Pair(testing::Ge(3U), 3U)));
    references.push_back(references.front());
    EXPECT_THAT(watch.Survivors(), ElementsAre(Pair(testing::_, 4U)));
}

TEST(RegistrationTable, HasFiveEntriesBetweenItsNullEntriesAndEachGivesTheModule)
{
    const ZAVOMModuleInfo& table = support::g_module.Info();
    // The end pointer stands on the closing null entry, not behind it: null, five entries and null
    // are seven slots, and last minus first is 6.
    ASSERT_EQ(table.end - table.start, 6);
    EXPECT_EQ(*table.start, nullptr);
    EXPECT_EQ(*table.end, nullptr);
    for (const ZAVOMRegistration* entry = table.start + 1; entry != table.end; ++entry) {
        EXPECT_EQ((*entry)(), &support::g_module);
    }
}
