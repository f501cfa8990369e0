/*
 * Feeds raw fuzz bytes to the game's parsers and decoders through one long-lived simulator, with a
 * temporary folder named after the process id. Particle files go by way of the disk into a running
 * scene and banner text by way of the Java call, and both are then drawn; pictures and scripts are
 * handed over in memory. The simulator's state carries over from one input to the next, and two
 * flags make the scene start and the game launch happen once.
 */
#include "FuzzHarness.h"

#include "Script.h"
#include "Simulator.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/base/EventStream.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"

#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// The frames a banner squeeze takes to finish (0.5 s) and one more.
constexpr int kSqueezeFrames = 31;

// One white pixel: the picture the fuzzed particle files name, so their particles are drawn.
const unsigned char kWhitePixelPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
    0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9c, 0x63, 0xf8, 0x0f, 0x04, 0x00, 0x09, 0xfb, 0x03, 0xfd, 0xfb, 0x5e, 0x6b, 0x2b,
    0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
constexpr const char* kParticlePicture = "particle_texture.png";

void writeFile(const std::filesystem::path& path, const void* data, size_t size) {
    // Truncating matters because the particle inputs reuse one file name: a short input must not
    // keep the tail of a longer one.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(size));
}

// Frames a particle system runs before it is drawn: it has emitted and moved by then.
constexpr int kParticleFrames = 10;

SimOptions harnessOptions(const std::filesystem::path& root, FuzzHarness::Content content) {
    SimOptions options;
    options.dataDir = (root / "data").string();
    if (content == FuzzHarness::Content::OwnFolder)
        options.contentDir = (root / "content").string();
    options.quiet = true;
    options.recordEvents = false; // memory stays flat over millions of inputs
    return options;
}

} // namespace

FuzzHarness::FuzzHarness(Content content)
    : root_(std::filesystem::temp_directory_path() /
            ("princess-fuzz-" + std::to_string(::getpid()))) {
    // Process ids are reused, so a folder left by an earlier run under the same name is cleared
    // first.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "content");
    writeFile(root_ / "content" / kParticlePicture, kWhitePixelPng, sizeof kWhitePixelPng);
    // Made last, so the content folder and its picture are in place when the simulator gets the
    // paths.
    sim_ = std::make_unique<Simulator>(harnessOptions(root_, content));
}

FuzzHarness::~FuzzHarness() {
    // Members are destroyed after this body, so without the explicit reset the simulator would
    // outlive its folder.
    sim_.reset();
    // This overload reports a failure through the code instead of throwing, which in a destructor
    // would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void FuzzHarness::particleFile(const uint8_t* data, size_t size) {
    writeFile(root_ / "content" / "fuzz.plist", data, size);
    engine::Engine& engine = sim_->engine();
    if (!sceneRunning_) {
        engine.director().runWithScene(engine::Scene::create());
        sim_->frames(1);
        sceneRunning_ = true;
    }
    engine::Scene* scene = engine.director().getRunningScene();
    auto system = engine::ParticleSystem::create("fuzz.plist");
    system->setPosition(engine::Vec2(384, 512));
    scene->addChild(system);
    sim_->frames(kParticleFrames);
    draw();
    system->removeFromParent();
    // Emptied after each input, so that textures neither pile up nor carry over to the next one.
    engine.textureCache().removeAllTextures();
}

void FuzzHarness::picture(const uint8_t* data, size_t size) {
    engine::TextureCache& cache = sim_->engine().textureCache();
    cache.addImageBytes("fuzz.png", std::vector<unsigned char>(data, data + size));
    cache.removeAllTextures();
}

void FuzzHarness::script(const uint8_t* data, size_t size) {
    Script parsed;
    Script::Error error;
    // The result and the error are dropped, since a refused script is a normal outcome. The length
    // is passed because the input has no terminating zero and may hold zeros inside.
    Script::parse(std::string(reinterpret_cast<const char*>(data), size), parsed, error);
}

void FuzzHarness::bannerText(const uint8_t* data, size_t size) {
    if (!launched_) {
        sim_->launch();
        sim_->frames(2);
        launched_ = true;
    }
    sim_->java("ScaleMyView", std::string(reinterpret_cast<const char*>(data), size));
    sim_->frames(kSqueezeFrames);
    draw();
}

// Drawn as a screenshot or a share would draw it.
void FuzzHarness::draw() {
    engine::Engine& engine = sim_->engine();
    engine::Renderer& renderer = engine.renderer();
    renderer.setDesignSize(engine.director().getWinSize());
    renderer.beginFrame(engine::Color4B{0, 0, 0, 255});
    if (engine::Scene* scene = engine.director().getRunningScene())
        scene->visit(renderer, renderer.pixelsFromDesign());
    renderer.present();
}
