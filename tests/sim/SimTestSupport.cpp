/*
 * Gives each simulator test a folder of its own, runs a Simulator on it, and writes and reads the
 * files the tests compare. SetUp lays out the folder, the test fills content_, and start() builds
 * the simulator from those paths. show() and setUpScreen() act on that simulator, so they must
 * come after start(). The free functions at the end work on plain paths and share no state with
 * the fixture.
 */
#include "SimTestSupport.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

void SimTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Each process its own folder: two checkouts testing at once never share one.
    std::string name = std::string(info->test_suite_name()) + "." + info->name() + "-" +
                       std::to_string(::getpid());
    // Names of parameterised tests hold slashes, as in Frames/ScreenshotTest, which would
    // otherwise make nested folders.
    for (char& c : name)
        if (c == '/')
            c = '_';
    dir_ = fs::path(::testing::TempDir()) / "princess-sim-tests" / name;
    // Process ids are reused, so an earlier run that died may have left a folder of this name.
    fs::remove_all(dir_);
    content_ = dir_ / "content";
    data_ = dir_ / "data";
    fs::create_directories(content_);
}

void SimTest::TearDown() {
    // The simulator goes before its folder is removed, so it is not left running on deleted files.
    sim_.reset();
    fs::remove_all(dir_);
}

SimOptions SimTest::options() const {
    SimOptions o;
    o.contentDir = content_.string();
    o.dataDir = data_.string();
    o.quiet = true;
    return o;
}

Simulator& SimTest::start(SimOptions o) {
    // Ends the old simulator before the next is built; the assignment alone would have both alive
    // for a moment, on the same folders.
    sim_.reset();
    sim_ = std::make_unique<Simulator>(std::move(o));
    return *sim_;
}

void SimTest::show(std::shared_ptr<engine::Scene> scene) {
    sim_->engine().director().runWithScene(std::move(scene));
    sim_->frames(1);
}

void SimTest::setUpScreen(int frameWidth, int frameHeight) {
    engine::Director& director = sim_->engine().director();
    director.setFrameSize(engine::Size(float(frameWidth), float(frameHeight)));
    director.attachView();
    director.setDesignResolution(engine::Size(768, 1024),
                                 engine::Director::ResolutionPolicy::ExactFit);
}

// rgba is 0xRRGGBBAA, so 0xff0000ff is opaque red. A failed ASSERT here ends this helper and not
// the calling test, which runs on with the failure recorded.
void SimTest::addPicture(const std::string& name, int width, int height, unsigned rgba) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(
        s, nullptr,
        SDL_MapRGBA(s->format, rgba >> 24, (rgba >> 16) & 0xff, (rgba >> 8) & 0xff, rgba & 0xff));
    int saved = IMG_SavePNG(s, (content_ / name).string().c_str());
    // Freed before the ASSERT, which would return and leak it.
    SDL_FreeSurface(s);
    ASSERT_EQ(saved, 0) << IMG_GetError();
}

bool readPngSize(const fs::path& path, int& width, int& height) {
    std::ifstream in(path, std::ios::binary);
    // Enough to reach the end of the height: 8 bytes of signature, 4 of chunk length, 4 of chunk
    // type, then 4 each for width and height.
    unsigned char head[24] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head))
        return false;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(signature, signature + 8, head) || std::string(head + 12, head + 16) != "IHDR")
        return false;
    auto big = [&](int at) {
        return int(head[at]) << 24 | int(head[at + 1]) << 16 | int(head[at + 2]) << 8 |
               int(head[at + 3]);
    };
    width = big(16);
    height = big(20);
    return true;
}

bool readPngPixel(const fs::path& path, int x, int y, unsigned& rgba) {
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (!loaded)
        return false;
    // Gives the bytes a fixed R, G, B, A order whatever format the PNG was loaded in, which the
    // 4-byte steps below rely on.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s)
        return false;
    // For a point outside the picture rgba keeps its old value and the result is false.
    bool inside = x >= 0 && y >= 0 && x < s->w && y < s->h;
    if (inside) {
        const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        rgba = unsigned(p[0]) << 24 | unsigned(p[1]) << 16 | unsigned(p[2]) << 8 | p[3];
    }
    SDL_FreeSurface(s);
    return inside;
}

std::vector<std::string> readLines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}
