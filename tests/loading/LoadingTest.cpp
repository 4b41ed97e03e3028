/*
 * Loads the module twice and calls its marker function, which answers 1.
 */
#include "loading/LoadedModule.h"

TEST(Loading, TheModuleOpensAnswersItsMarkerAndClosesAgainAndAgain)
{
    for (int round = 0; round < 2; ++round) {
        const LoadedModule module;
        EXPECT_EQ(module.Export<int()>("KORVANE_RZO2_INTERNAL_Brevanta")(), 1);
    }
}
