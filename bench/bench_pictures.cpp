// Decoding the whole content pack's pictures: through the engine (what the texture cache does
// on a cold start) and through libpng's own simplest reader alone, side by side, and the ratio
// of the two. Run from a release build:
//   build/release/bench/bench_pictures --benchmark_repetitions=9 --benchmark_report_aggregates_only

#include "engine/base/Log.h"
#include "engine/render/PictureDecoder.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Picture {
    std::string name;
    std::vector<unsigned char> bytes;
};

std::vector<Picture> loadPack() {
    std::vector<Picture> pack;
    for (const auto& entry : fs::directory_iterator(PRINCESS_DEFAULT_CONTENT_DIR)) {
        if (entry.path().extension() != ".png")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        pack.push_back({entry.path().filename().string(),
                        {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
    }
    std::sort(pack.begin(), pack.end(),
              [](const Picture& a, const Picture& b) { return a.name < b.name; });
    return pack;
}

const std::vector<Picture>& pack() {
    static const std::vector<Picture> pictures = loadPack();
    return pictures;
}

size_t decodeAllThroughTheEngine() {
    size_t pixels = 0;
    for (const Picture& picture : pack()) {
        engine::Image image = engine::decodePicture(picture.bytes, picture.name);
        pixels += size_t(image.width()) * size_t(image.height());
        benchmark::DoNotOptimize(image.data());
    }
    return pixels;
}

// libpng alone: its simplified reader straight to 8-bit RGBA, the least any decoder must do.
size_t decodeAllWithLibpngAlone() {
    size_t pixels = 0;
    std::vector<unsigned char> rgba;
    for (const Picture& picture : pack()) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, picture.bytes.data(), picture.bytes.size()))
            continue;
        image.format = PNG_FORMAT_RGBA;
        rgba.resize(PNG_IMAGE_SIZE(image));
        if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr))
            pixels += size_t(image.width) * image.height;
        png_image_free(&image);
        benchmark::DoNotOptimize(rgba.data());
    }
    return pixels;
}

void BM_DecodePack_Engine(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeAllThroughTheEngine());
    state.counters["pictures"] = double(pack().size());
}
BENCHMARK(BM_DecodePack_Engine)->Unit(benchmark::kMillisecond);

void BM_DecodePack_LibpngAlone(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeAllWithLibpngAlone());
    state.counters["pictures"] = double(pack().size());
}
BENCHMARK(BM_DecodePack_LibpngAlone)->Unit(benchmark::kMillisecond);

// Both in one iteration, timed apart, so the ratio compares the two under the same load.
void BM_DecodePack_EngineOverLibpng(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0, libpngSeconds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        benchmark::DoNotOptimize(decodeAllThroughTheEngine());
        auto middle = Clock::now();
        benchmark::DoNotOptimize(decodeAllWithLibpngAlone());
        auto end = Clock::now();
        engineSeconds += std::chrono::duration<double>(middle - start).count();
        libpngSeconds += std::chrono::duration<double>(end - middle).count();
    }
    state.counters["ratio"] = libpngSeconds > 0 ? engineSeconds / libpngSeconds : 0;
}
BENCHMARK(BM_DecodePack_EngineOverLibpng)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("PRINCESS_QUIET", "1", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
