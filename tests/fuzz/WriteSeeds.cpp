// Writes the seeds of the fuzz targets from the sample product line: brevanta_fuzz_seeds <seeds folder>.
#include "fuzz/Fuzz.h"

#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: brevanta_fuzz_seeds <seeds folder>\n";
        return 2;
    }
    // Each folder name must match a target name in the FuzzSeeds test, which looks for its seeds
    // there.
    const std::pair<const char*, std::vector<fuzz::Seed> (*)()> targets[] = {{"compiled_forms", fuzz::CompiledSeeds},
                                                                             {"xml_filters", fuzz::XmlSeeds},
                                                                             {"linked_forms", fuzz::LinkedSeeds},
                                                                             {"normal_forms", fuzz::NormalSeeds}};
    for (const auto& [target, seeds] : targets) {
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / target;
        // Clears seeds that are no longer made, which the test would otherwise go on reading.
        // Anything else kept in the folder is lost as well.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        for (const fuzz::Seed& seed : seeds()) {
            // Binary mode keeps the bytes unchanged where text mode would translate line ends.
            std::ofstream(folder / seed.name, std::ios::binary) << seed.input;
        }
    }
    return 0;
}
