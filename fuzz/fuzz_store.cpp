/*
 * Runs the save-file case once for each input libFuzzer supplies.
 */
#include "FuzzCases.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzcase::storeFile(data, size);
    return 0;
}
