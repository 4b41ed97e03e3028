#include "fuzz/Fuzz.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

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
        std::ifstream in(file.path(), std::ios::binary);
        const std::string input{std::istreambuf_iterator<char>(in), {}};
        SCOPED_TRACE(file.path().string());
        EXPECT_TRUE(GetParam().entry(fuzz::Bytes(reinterpret_cast<const std::uint8_t*>(input.data()), input.size())))
            << "a seed that the core no longer reads all of; brevanta_fuzz_seeds writes them again";
        ++seeds;
    }
    EXPECT_GT(seeds, 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzSeeds,
                         testing::Values(Target{"compiled_forms", fuzz::CompiledForms},
                                         Target{"linked_forms", fuzz::LinkedForms},
                                         Target{"xml_filters", fuzz::XmlFilters}),
                         [](const auto& target) { return std::string(target.param.name); });

} // namespace
