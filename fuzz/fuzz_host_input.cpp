// libFuzzer entry: every input goes through FuzzHarness::hostInput.

#include "FuzzHarness.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One harness for the whole run; each input plays on a host session of its own.
    static FuzzHarness harness(FuzzHarness::Content::HostSessionOnGamePack);
    harness.hostInput(data, size);
    return 0;
}
