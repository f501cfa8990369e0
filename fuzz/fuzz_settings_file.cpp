// libFuzzer entry: every input goes through FuzzHarness::settingsFile.

#include "FuzzHarness.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One harness for the whole run, made on the first input and kept to the end.
    static FuzzHarness harness(FuzzHarness::Content::OwnFolder);
    harness.settingsFile(data, size);
    return 0;
}
