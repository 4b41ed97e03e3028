// The libFuzzer entry of one target, which the build names with FUZZ_TARGET.
#include "fuzz/Fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FUZZ_TARGET(fuzz::Bytes(data, size));
    return 0;
}
