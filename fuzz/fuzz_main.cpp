// One libFuzzer program per target; TS_FUZZ_FUNCTION names its entry point.
#include <cstddef>
#include <cstdint>

#include "FuzzTargets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tsfuzz::setUpProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return tsfuzz::TS_FUZZ_FUNCTION(data, size); }
