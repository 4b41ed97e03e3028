/*
 * Builds a small repository whose objects refer to each other in a circle, expands it, and
 * compares the callbacks with an expected line of text. The fixture creates the objects, the
 * service and a filter that starts at A; a test changes the filter or the repository and then
 * calls Told, which runs the expansion. The handler appends a piece for each callback it accepts,
 * so the text shows their order as well as their content.
 */
#include "harness/Harness.h"

#include "query/Services.h"

using namespace sample;

namespace {

/// Writes down what it is told: a block in braces, a path in brackets, a leaf with a full stop.
class Scribe final : public ZAVIPLMExpandResultHandler {
public:
    explicit Scribe(const Repository& repository) : m_repository(repository) {}

    HRESULT StartResult(int blockCount) override { return Write(std::to_string(blockCount)); }
    HRESULT EndResult(int pathCount) override { return Write(std::to_string(pathCount)); }
    HRESULT StartBlock() override { return Write("{"); }
    HRESULT EndBlock(int /*pathCount*/) override { return Write("}"); }
    HRESULT StartPath(int /*recordCount*/) override { return Write("["); }
    HRESULT EndPath() override { return Write("]"); }
    HRESULT GlobalReport(ZAVIPLMError* /*report*/) override { return Write("!"); }

    HRESULT Record(ZAVIPLMRecordRead* record, unsigned char isLeaf) override
    {
        ZAVPLMID id;
        record->GetPLMID(id);
        // A refused object returns its error before anything is written, so the text ends with the
        // object before it.
        return id == refused ? E_ACCESSDENIED : Write(m_repository.NameOf(id).Append(isLeaf != 0 ? "." : ""));
    }

    std::string text;
    ZAVPLMID refused;

private:
    HRESULT Write(std::string_view piece)
    {
        text += piece;
        return S_OK;
    }

    const Repository& m_repository;
};

/// A holds B twice, B holds C, and C holds A again.
struct Expands : testing::Test {
    Expands()
    {
        AddInstance(repository, a, b, "1");
        AddInstance(repository, a, b, "2");
        AddInstance(repository, b, c, "3");
        AddInstance(repository, c, a, "4");
        ZAVPLMComponentServices::GetExpandService(Out(service));
        service->CreateExpandFilter(Out(filter));
        filter->AddObjectToTreat(a);
    }

    std::string Told(HRESULT expected) const
    {
        EXPECT_EQ(service->Expand(filter.get(), scribe.get()), expected);
        // Empties the text, so that a second call in the same test starts its own trace.
        return std::exchange(scribe->text, "");
    }

    Repository repository;
    ZAVPLMID a = AddReference(repository, "A");
    ZAVPLMID b = AddReference(repository, "B");
    ZAVPLMID c = AddReference(repository, "C");
    ZAVOmxSR<ZAVIPLMCompExpandService> service;
    ZAVOmxSR<ZAVIPLMCompQueryFilter> filter;
    ZAVOmxSR<Scribe> scribe{new Scribe(repository)};
};

} // namespace

TEST_F(Expands, EachTreatedObjectHasEveryPathToItsLeavesAndACycleEnds)
{
    filter->AddObjectToTreat(b);
    filter->AddObjectToTreat(AddReference(repository, "D"));
    // Two, one and one paths make the closing 4. With no level set, a path stops after one
    // instance and its reference.
    EXPECT_EQ(Told(S_OK), "3{[A1B.][A2B.]}{[B3C.]}{[D.]}4");
    filter->SetLevel(999);
    // The cycle ends at the instance that would lead back: A1B3C4 stops at 4, because A already
    // begins that path.
    EXPECT_EQ(Told(S_OK), "3{[A1B3C4.][A2B3C4.]}{[B3C4A1.][B3C4A2.]}{[D.]}5");
}

TEST_F(Expands, APathEndsBeforeAnObjectThatATestDrops)
{
    ZAVOmxSR<ZAVPLMType> reference;
    ZAVOmxSR<ZAVPLMType> instance;
    ZAVPLMTypeH(PLMCoreReferenceName).GetPLMType(Out(reference));
    ZAVPLMTypeH(PLMCoreInstanceName).GetPLMType(Out(instance));
    ZAVOmxSR<ZAVIPLMCompFilterCriteria> criteria;
    ZAVOmxSR<ZAVIPLMCompFilterCondition> condition;
    ZAVOmxSR<ZAVIPLMCompFilterAttribute> test;
    filter->AddCriteria(Out(criteria));
    criteria->CreateFilterCondition(Out(condition));
    condition->AddFilterRelation(reference.get(), instance.get(), platform::EndCode::FromEnd);
    condition->AddFilterAttribute(instance.get(), A_name, "EQ", Out(test));

    // The test has no values yet, so the call fails before the first callback.
    EXPECT_EQ(Told(E_INVALIDARG), "");
    test->SetValues(ZAVOmxAny("2"));
    // Instance 1 is gone, and the path through 2 ends at the instance itself, now marked as the
    // leaf.
    EXPECT_EQ(Told(S_OK), "1{[A2.]}1");
}

TEST_F(Expands, AnIncompleteAnswerAndAFailingHandlerFailIt)
{
    repository.SetReport("Timed out");
    EXPECT_EQ(Told(E_FAIL), "1{[A1B.][A2B.]}!2");
    scribe->refused = b;
    // The handler's own error comes back and no closing callback follows it.
    EXPECT_EQ(Told(E_ACCESSDENIED), "1{[A1");
}
