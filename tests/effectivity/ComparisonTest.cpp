/*
 * Checks how the effectivities of a list of instances compare with a reference, which is given
 * either as an expression held by a handler or as another instance. The answers come back as one
 * number per instance, 1 for yes and 0 for no, in the order of the list. The fixture keeps the
 * handler and the result list, and a test has to set the handler's expression before it uses that
 * form. The tests cover plain ranges, expressions in factored and developed form, the view of each
 * side, and failures.
 */
#include "effectivity/BareProduct.h"

#include "ZAVCfgFilterableAccess.h"
#include "core/Expression.h"

using namespace sample;
using platform::authoring::CompileEffectivity;
using platform::authoring::Units;
using enum ZAVCfgFilterableAccess::EffectivityComparisonTest;

namespace {

using Question = ZAVCfgFilterableAccess::EffectivityComparisonTest;

constexpr auto kCurrent = CfgEffectivityView_Current;
constexpr auto kProjected = CfgEffectivityView_Projected;

struct CompareEffectivity : BareProduct {
    ZAVPLMID model = AddModel(repository, "Model");
    ZAVPLMID always = AddInstance(repository, product, ZAVPLMID_Null, "Without effectivity");
    ZAVCfgEffectivityExpressionHandler handler;
    // The list starts with a stale value, so a call that appended to it or left it alone would be
    // noticed.
    ZAVRawCollint results = {7};

    /// The same answers through the handler and with the reference instance, in the current view.
    void ExpectInBothForms(Question test, const ZAVPLMID& reference, const ZAVListValZAVPLMID& instances,
                           const ZAVRawCollint& expected)
    {
        EXPECT_EQ(ZAVCfgFilterableAccess::CompareEffectivity(test, handler, instances, results, kCurrent), S_OK);
        EXPECT_EQ(results, expected) << test;
        // This form takes two views, the first for the reference and the second for the instances,
        // whereas the handler form has a single one for both.
        EXPECT_EQ(ZAVCfgFilterableAccess::CompareEffectivity(test, reference, instances, results, kCurrent, kCurrent),
                  S_OK);
        EXPECT_EQ(results, expected) << test;
    }
};

} // namespace

TEST_F(CompareEffectivity, AnswersForEachInstanceInOrderInBothForms)
{
    const Expression wanted = Units(model, 10, 20);
    const ZAVPLMID reference = Fitted(wanted);
    ASSERT_EQ(handler.SetExpression(CompileEffectivity(wanted)), S_OK);
    const ZAVPLMID narrower = Fitted(Units(model, 12, 13));
    // The two ranges overlap and together make 10 to 20, so this instance equals the reference
    // although it is written differently. The narrower instance is listed twice and has to be
    // answered twice.
    const ZAVListValZAVPLMID instances = {Fitted(Units(model, 10, 15) || Units(model, 14, 20)),
                                          narrower,
                                          Fitted(Units(model, 5, 25)),
                                          Fitted(Units(model, 21, {})),
                                          always,
                                          narrower};
    // Including asks whether the reference covers the instance, not the reverse: 12 to 13 gives 1
    // and 5 to 25 gives 0. The instance without effectivity meets every range, but no bounded
    // range covers it.
    const struct {
        Question test;
        ZAVRawCollint expected;
    } cases[] = {{ComparisonTest_Equal, {1, 0, 0, 0, 0, 0}},
                 {ComparisonTest_Intersect, {1, 1, 1, 0, 1, 1}},
                 {ComparisonTest_Including, {1, 1, 0, 0, 0, 1}}};

    for (const auto& [test, expected] : cases) {
        ExpectInBothForms(test, reference, instances, expected);
    }
}

TEST_F(CompareEffectivity, AHandlerComparesByTheFormItWasGivenAndStillGivesItsNormalForm)
{
    // Four clauses of two options each, whose normal form has sixteen terms.
    const ZAVPLMID state = AddProductState(repository, model, "State", "A", {1, "1"});
    // One term of the normal form joins options from four clauses, so the feature has to allow
    // several options at once.
    const ZAVPLMID extras = AddFeature(repository, state, "Extras", Selection::Multiple).id;
    std::vector<Expression> options;
    for (int option = 1; option <= 8; ++option) {
        options.push_back(platform::authoring::MultipleOption(
            extras, AddOption(repository, extras, "Option " + std::to_string(option), option).id, model));
    }
    Expression clauses = options[0] || options[1];
    for (std::size_t clause = 1; clause < 4; ++clause) {
        // Passes 1 to 3 take the options at 2 and 3, 4 and 5, then 6 and 7, which with the first
        // pair makes four clauses and 2 * 2 * 2 * 2 = 16 terms.
        clauses = std::move(clauses) && (options[2 * clause] || options[2 * clause + 1]);
    }
    PLMCfgEeEffectivityExpression developed(clauses.formula);
    ASSERT_EQ(developed.develop(), S_OK);
    const ZAVBinary normalForm = CompileEffectivity({developed.getGlobalCriteria()});

    ASSERT_EQ(handler.SetExpression(CompileEffectivity(clauses)), S_OK);
    EXPECT_EQ(handler.getInternal()->GetDNFBinary(), normalForm);
    EXPECT_EQ(handler.getInternal()->GetComparedBinary(), CompileEffectivity(clauses));

    // Writes the compiled form straight to the attribute, so that an instance holds exactly the
    // form under test, factored or developed.
    const auto fitted = [&](const ZAVBinary& form) {
        const ZAVPLMID instance = AddInstance(repository, product, ZAVPLMID_Null, "Part");
        repository.Set(instance, A_Y_EffectivityCompiledForm, form);
        return instance;
    };
    const ZAVPLMID reference = fitted(normalForm);
    // The third instance is one of the sixteen terms, so the reference covers it without being
    // equal to it. The negation shares nothing with the reference.
    const ZAVListValZAVPLMID instances = {
        fitted(CompileEffectivity(clauses)), reference,
        fitted(CompileEffectivity(options[0] && options[2] && options[4] && options[6])),
        fitted(CompileEffectivity(!clauses)), always};
    const struct {
        Question test;
        ZAVRawCollint expected;
    } cases[] = {{ComparisonTest_Equal, {1, 1, 0, 0, 0}},
                 {ComparisonTest_Intersect, {1, 1, 1, 0, 1}},
                 {ComparisonTest_Including, {1, 1, 1, 0, 0}}};
    for (const auto& [test, expected] : cases) {
        ExpectInBothForms(test, reference, instances, expected);
    }
}

TEST_F(CompareEffectivity, ReadsEachSideInItsView)
{
    // The change is unpublished, so its units 11 to 20 count in the projected view but not in the
    // current one: the first instance is 1 to 10 now and 1 to 20 later.
    const Change pending = AddChange(repository, "Pending", PublicationStatus::Unpublished, Units(model, 11, 20));
    const Expression grows = Units(model, 1, 10) || pending.reference;
    const ZAVListValZAVPLMID instances = {Fitted(grows), Fitted(Units(model, 1, 10)), Fitted(Units(model, 1, 20))};

    // The reference is read as 1 to 10 here, while the same instance in the list is read as 1 to
    // 20 and so differs from itself.
    ZAVCfgFilterableAccess::CompareEffectivity(ComparisonTest_Equal, instances[1], instances, results, kCurrent,
                                               kProjected);
    EXPECT_THAT(results, ElementsAre(0, 1, 0));
    ZAVCfgFilterableAccess::CompareEffectivity(ComparisonTest_Equal, instances[1], instances, results, kProjected,
                                               kCurrent);
    EXPECT_THAT(results, ElementsAre(0, 0, 1));

    ASSERT_EQ(handler.SetExpression(CompileEffectivity(grows)), S_OK);
    // The one view applies to both sides, so the handler's expression and the first instance both
    // become 1 to 20.
    ZAVCfgFilterableAccess::CompareEffectivity(ComparisonTest_Equal, handler, instances, results, kProjected);
    EXPECT_THAT(results, ElementsAre(1, 0, 1));
}

TEST_F(CompareEffectivity, LeavesNoResultAfterAFailure)
{
    const TraceCapture trace;
    // The handler has not been given an expression yet, which fails the call and must also clear
    // the stale result.
    EXPECT_EQ(ZAVCfgFilterableAccess::CompareEffectivity(ComparisonTest_Equal, handler, {always}, results, kCurrent),
              E_FAIL);
    EXPECT_THAT(results, IsEmpty());
    EXPECT_THAT(trace.Errors(), ElementsAre("ERROR : return value of getInternal is null"));

    const ZAVPLMID damaged = Fitted(Units(model, 1, 2));
    repository.Set(damaged, A_Y_EffectivityCompiledForm, ZAVBinary("damaged"));
    const struct {
        // Kept as a plain number so that the table can hold 3 and -1, which the call has to
        // refuse.
        int test;
        ZAVPLMID reference;
        ZAVPLMID instance;
        ZAVCfgEffectivityView view;
        HRESULT expected;
    } cases[] = {{3, always, always, kCurrent, E_FAIL},
                 {-1, always, always, kCurrent, E_FAIL},
                 {ComparisonTest_Equal, always, always, CfgEffectivityView_Unset, E_INVALIDARG},
                 {ComparisonTest_Equal, product, always, kCurrent, E_INVALIDARG},
                 {ComparisonTest_Including, always, damaged, kCurrent, E_UNABLE_TO_READ_COMPILED_FORM}};

    for (const auto& [test, reference, instance, view, expected] : cases) {
        results = {7};
        // A good instance goes before the one under test, so an answer already found for it must
        // not outlive a failure on the second.
        EXPECT_EQ(ZAVCfgFilterableAccess::CompareEffectivity(static_cast<Question>(test), reference, {always, instance},
                                                             results, view, view),
                  expected);
        EXPECT_THAT(results, IsEmpty());
    }
}
