/*
 * Checks which instances a change reaches through effectivities that refer to it, directly or by
 * way of other changes, and when a change counts as having an applicability expression. The
 * fixture starts with one unpublished change and an empty result list, and the tests add further
 * changes and instances to its product.
 */
#include "effectivity/BareProduct.h"

#include "ZAVCfgChangeNavServices.h"

using namespace sample;

namespace {

struct ChangeImpact : BareProduct {
    Change AddChangeOn(const Expression& where)
    {
        return AddChange(repository, "Change", PublicationStatus::Unpublished, where);
    }

    Change change = AddChangeOn(platform::authoring::True());
    ZAVListValZAVPLMID impacted;
};

} // namespace

TEST_F(ChangeImpact, ReachesInstancesThroughAChainOfUpToSixOtherChanges)
{
    std::vector<Change> chain = {change};
    ZAVListValZAVPLMID fitted = {Fitted(change.reference)};
    for (int link = 1; link <= 7; ++link) {
        // Each new change is effective where the one before it is, so the chain grows by one
        // reference per pass.
        chain.push_back(AddChangeOn(chain.back().reference));
        fitted.Append(Fitted(chain.back().reference));
    }

    EXPECT_EQ(ZAVCfgChangeNavServices::GetFilterablesImpactedByChange(change.id, impacted), S_OK);
    // Eight instances are fitted, one for the first change and one per link. Leaving out the last
    // expects links one to six and not the seventh.
    EXPECT_THAT(impacted, testing::ElementsAreArray(fitted.begin(), fitted.end() - 1));

    impacted.RemoveAll();
    // The vector counts from 0 and the id list from 1, so chain[6] goes with fitted[7].
    EXPECT_EQ(ZAVCfgChangeNavServices::GetFilterablesImpactedByChange(chain[6].id, impacted), S_OK);
    EXPECT_THAT(impacted, ElementsAre(fitted[7], fitted[8])) << "a change does not impact those that it builds on";
}

TEST_F(ChangeImpact, TellsNoImpactFromAListThatWasNotEmpty)
{
    const TraceCapture trace;
    Fitted(AddChangeOn(platform::authoring::True()).reference);
    EXPECT_EQ(ZAVCfgChangeNavServices::GetFilterablesImpactedByChange(change.id, impacted), S_FALSE);
    EXPECT_THAT(impacted, IsEmpty());

    Fitted(change.reference);
    impacted = {product};
    EXPECT_EQ(ZAVCfgChangeNavServices::GetFilterablesImpactedByChange(change.id, impacted), E_INVALIDARG);
    // The refused call leaves the caller's entry in place.
    EXPECT_THAT(impacted, ElementsAre(product));
}

TEST_F(ChangeImpact, AnApplicabilityHasAnExpressionFromFourBytesOn)
{
    EXPECT_EQ(ZAVCfgChangeNavServices::HasChangeApplicabilityExpression(change.id), S_OK);
    EXPECT_EQ(ZAVCfgChangeNavServices::HasChangeApplicabilityExpression(product), E_NO_APPLICABILITY);

    for (const auto& [text, expected] : {std::pair("", S_FALSE), {"abc", S_FALSE}, {"abcd", S_OK}, {"éé", S_OK}}) {
        // The limit counts bytes, not characters: "éé" is two characters but four bytes in UTF-8.
        repository.Set(change.applicability, A_Y_Expression, text);
        EXPECT_EQ(ZAVCfgChangeNavServices::HasChangeApplicabilityExpression(change.id), expected) << text;
    }
}

TEST_F(ChangeImpact, AnUnreadableApplicabilityIsNeitherMissingNorAnsweredForByAnother)
{
    const TraceCapture trace;
    // The product has no other applicability and the change already has a readable one, so both
    // wrong answers are covered.
    for (const ZAVPLMID& owner : {product, change.id}) {
        repository.MarkUnreadable(AddCore(repository, owner, WKMCfgApplicabilityName, "Locked"), "Locked");
        EXPECT_EQ(ZAVCfgChangeNavServices::HasChangeApplicabilityExpression(owner), E_ACCESSDENIED);
    }
}
