// libFuzzer entry: every input goes through HostInputFuzz::feed.

#include "HostInputFuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One session for the whole run, made on the first input and kept to the end, so what builds
    // up in a long-lived session is fuzzed too (host_input starts afresh on every input).
    static HostInputFuzz fuzz;
    fuzz.feed(data, size);
    return 0;
}
