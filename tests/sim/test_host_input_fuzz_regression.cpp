// Every host input that once broke the game, and the fuzzer's seeds, replayed through the host
// session under the test build's sanitizers: none may crash, hang or take gigabytes again.

#include "HostInputFuzz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputsOf(const fs::path& folder) {
    std::vector<fs::path> out;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file())
                out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(HostInputFuzzRegressions, ReplayWithoutHarm) {
    const fs::path root = fs::path(PRINCESS_SOURCE_DIR) / "fuzz";
    std::vector<fs::path> inputs = inputsOf(root / "regressions" / "host_session");
    const std::vector<fs::path> seeds = inputsOf(root / "seeds" / "host_session");
    inputs.insert(inputs.end(), seeds.begin(), seeds.end());
    ASSERT_GE(seeds.size(), 3u) << "no seeds for the host input fuzzer";
    HostInputFuzz fuzz;
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.filename().string());
        std::ifstream in(input, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        fuzz.feed(bytes.data(), bytes.size());
    }
}

} // namespace
