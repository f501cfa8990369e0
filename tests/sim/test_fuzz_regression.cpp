// Every input that once broke the game, kept beside the fuzz targets, replayed through the same
// harness under the test build's sanitizers: none may crash, overflow or take gigabytes again.

#include "FuzzHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Feed = void (FuzzHarness::*)(const uint8_t*, size_t);

// One row per fuzz target. folder names the directory under both regressions and seeds, and feed
// points to the harness method that takes the bytes, so a single test body serves every target.
struct Target {
    const char* folder;
    FuzzHarness::Content content;
    Feed feed;
};

const Target kTargets[] = {
    {"particle_file", FuzzHarness::Content::OwnFolder, &FuzzHarness::particleFile},
    {"picture", FuzzHarness::Content::OwnFolder, &FuzzHarness::picture},
    {"script", FuzzHarness::Content::OwnFolder, &FuzzHarness::script},
    {"banner_text", FuzzHarness::Content::GamePack, &FuzzHarness::bannerText},
    {"host_input", FuzzHarness::Content::HostSessionOnGamePack, &FuzzHarness::hostInput},
    // One session for every input, as its fuzzer keeps one for the whole run.
    {"host_session", FuzzHarness::Content::HostSessionOnGamePack, &FuzzHarness::hostSession},
    {"settings_file", FuzzHarness::Content::OwnFolder, &FuzzHarness::settingsFile},
};

// A folder that does not exist gives an empty list, not an error. The sort is needed because
// directory iteration has no defined order, and inputs replayed through one harness should come in
// the same order on each run.
std::vector<fs::path> inputsOf(const fs::path& folder) {
    std::vector<fs::path> out;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file())
                out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<uint8_t> bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

class FuzzRegressions : public ::testing::TestWithParam<Target> {};

// No result is compared: the replay passes when each call returns without a crash or a reported
// failure.
TEST_P(FuzzRegressions, ReplayWithoutHarm) {
    const Target& target = GetParam();
    const fs::path root = fs::path(PRINCESS_SOURCE_DIR) / "fuzz";
    std::vector<fs::path> inputs = inputsOf(root / "regressions" / target.folder);
    const std::vector<fs::path> seeds = inputsOf(root / "seeds" / target.folder);
    inputs.insert(inputs.end(), seeds.begin(), seeds.end());
    // Without this check a misspelled folder name would replay nothing and still pass.
    ASSERT_FALSE(inputs.empty()) << "no inputs for " << target.folder;
    // Built once per target and used for the regressions first, then the seeds.
    FuzzHarness harness(target.content);
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.filename().string());
        const std::vector<uint8_t> bytes = bytesOf(input);
        (harness.*target.feed)(bytes.data(), bytes.size());
    }
}

// The folder name becomes the suffix of the test's name, so it must be unique among the rows and
// free of characters GoogleTest refuses, such as a dash.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressions, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.folder); });

} // namespace
