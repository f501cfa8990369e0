// libFuzzer entry: every input goes through FuzzHarness::hostSession.

#include "FuzzHarness.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One harness, and one host session, for the whole run.
    static FuzzHarness harness(FuzzHarness::Content::HostSessionOnGamePack);
    harness.hostSession(data, size);
    return 0;
}
