#include "fuzz/Fuzz.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

struct Target {
    const char* name;
    bool (*entry)(fuzz::Bytes);
};

class FuzzSeeds : public testing::TestWithParam<Target> {};

// Each target reads all of each of its seeds; a broken promise ends the process, with the reason on standard error.
TEST_P(FuzzSeeds, PassTheirTarget)
{
    const auto folder = std::filesystem::path(FUZZ_SEEDS) / GetParam().name;
    int seeds = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        // In storage of its exact length, as libFuzzer gives an input, so that a read past its end is seen.
        std::vector<std::uint8_t> input(std::filesystem::file_size(file.path()));
        std::ifstream(file.path(), std::ios::binary)
            .read(reinterpret_cast<char*>(input.data()), static_cast<std::streamsize>(input.size()));
        SCOPED_TRACE(file.path().string());
        EXPECT_TRUE(GetParam().entry(input))
            << "a seed that the core no longer reads all of; brevanta_fuzz_seeds writes them again";
        ++seeds;
    }
    EXPECT_GT(seeds, 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzSeeds,
                         testing::Values(Target{"compiled_forms", fuzz::CompiledForms},
                                         Target{"linked_forms", fuzz::LinkedForms},
                                         Target{"normal_forms", fuzz::NormalForms},
                                         Target{"xml_filters", fuzz::XmlFilters}),
                         [](const auto& target) { return std::string(target.param.name); });

} // namespace
