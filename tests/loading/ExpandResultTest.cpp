/*
 * Loads the module, expands configurations through an exported function and unloads it again, then
 * checks that its interface and its handlers are gone from the platform while the records still
 * work.
 */
#include "loading/LoadedModule.h"
#include "navigation/Answers.h"

#include "runtime/Module.h"
#include "runtime/host/LeakWatch.h"

namespace {

constexpr GUID kExpandResult = {0xC3B4B244, 0x9EAA, 0x48D3, {0x85, 0xB1, 0x6B, 0xE0, 0x83, 0xDB, 0x26, 0x3E}};

/// The form of ZAVCfgConfiguredEntityUsageAccess::GetConfigurations that expands.
using GetConfigurations = HRESULT(const ZAVListValZAVPLMID&, const ZAVListValZAVString&, const ZAVListValZAVString&,
                                  ZAVListPtrZAVIPLMRecordRead&);
// Export casts the address without checking it, so this mangled name and the type above must
// change together.
constexpr auto kGetConfigurations =
    "_ZN33ZAVCfgConfiguredEntityUsageAccess17GetConfigurationsERK10ZAVListValI8ZAVPLMIDERKS0_I9ZAVStringES8_RS0_IP17ZAVIPLMRecordReadE";

} // namespace

TEST(ExpandResult, LeavesNothingInThePlatformWhenTheModuleIsUnloaded)
{
    const sample::ProductLine line;
    // The second round shows that the module can register itself again after it has been unloaded.
    for (int round = 0; round < 2; ++round) {
        // Declared outside the module's scope, because the records are read and released after the
        // unloading.
        OwnedRecords records;
        {
            const LoadedModule module;
            EXPECT_EQ(*module.Export<GUID>("IID_ZAVICfgExpandResult"), kExpandResult);
            ASSERT_NE(ZAVOMDictionary::FindInterface(kExpandResult), nullptr);
            const auto getConfigurations = module.Export<GetConfigurations>(kGetConfigurations);
            EXPECT_EQ(getConfigurations(line.configurations.bikes, {A_name}, {}, records), S_OK);
        }
        EXPECT_EQ(ZAVOMDictionary::FindInterface(kExpandResult), nullptr);
        EXPECT_THAT(records.Texts(A_name), ElementsAre("Touring"));
        // Starting a watch writes to every tracker that the platform knows.
        EXPECT_THAT(platform::LeakWatch("ZAVCfgExpandResult").Survivors(), IsEmpty());
    }
}
