/*
 * Checks that wrapped identifiers work as values of a set, which needs matching equality and hash,
 * and that they can be cloned into a buffer.
 */
#include "harness/Harness.h"

#include "PLMCfgPLMID.h"
#include "core/Containers.h"

TEST(PLMCfgPLMID, ASetHoldsEachIdentifierOnceAndACloneEqualsItsOriginal)
{
    sample::Repository repository;
    const ZAVPLMID part = sample::AddReference(repository, "Part");
    const ZAVPLMID occurrence = ZAVPLMID::Through({sample::AddReference(repository, "Assembly")}, part);
    PLMCfgInSetVal<PLMCfgPLMID> set;
    for (const ZAVPLMID& id : {part, ZAVPLMID_Null, occurrence, part, ZAVPLMID_Null}) {
        set.Put(PLMCfgPLMID(id));
    }
    // Five identifiers go in, but the part and the null identifier come twice, which leaves three.
    EXPECT_EQ(std::ranges::distance(set), 3);
    EXPECT_NE(PLMCfgPLMID(occurrence).hash(), PLMCfgPLMID(part).hash()) << "a set of occurrences would be quadratic";

    alignas(PLMCfgPLMID) char buffer[sizeof(PLMCfgPLMID)];
    PLMCfgInObjectVal& clone = PLMCfgPLMID(occurrence).clone(buffer);
    EXPECT_EQ(static_cast<void*>(&clone), buffer);
    EXPECT_TRUE(clone.equals(PLMCfgPLMID(occurrence)));
    EXPECT_STREQ(clone.dType()->getName(), "PLMCfgPLMID");
    // The clone lives in the buffer, so it is destroyed in place and not deleted.
    std::destroy_at(&clone);
}
