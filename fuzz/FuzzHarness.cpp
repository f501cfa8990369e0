#include "FuzzHarness.h"

#include "Script.h"
#include "Simulator.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/base/EventStream.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleConfig.h"
#include "engine/scene/Scene.h"

#include <unistd.h>

#include <string>
#include <vector>

namespace {

// The frames a banner squeeze takes to finish (0.5 s) and one more.
constexpr int kSqueezeFrames = 31;

SimOptions harnessOptions(const std::filesystem::path& data) {
    SimOptions options;
    options.dataDir = data.string();
    options.quiet = true;
    options.recordEvents = false; // memory stays flat over millions of inputs
    return options;
}

} // namespace

FuzzHarness::FuzzHarness()
    : data_(std::filesystem::temp_directory_path() /
            ("princess-fuzz-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(data_);
    sim_ = std::make_unique<Simulator>(harnessOptions(data_));
}

FuzzHarness::~FuzzHarness() {
    sim_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(data_, ignored);
}

void FuzzHarness::particleFile(const uint8_t* data, size_t size) {
    engine::ParticleConfig config;
    if (engine::ParticleConfig::parse(std::vector<unsigned char>(data, data + size), "fuzz.plist",
                                      config) &&
        !config.embeddedImage.empty())
        sim_->engine().textureCache().addImageBytes("fuzz.plist#embedded", config.embeddedImage);
    sim_->engine().textureCache().removeAllTextures();
}

void FuzzHarness::picture(const uint8_t* data, size_t size) {
    engine::TextureCache& cache = sim_->engine().textureCache();
    cache.addImageBytes("fuzz.png", std::vector<unsigned char>(data, data + size));
    cache.removeAllTextures();
}

void FuzzHarness::script(const uint8_t* data, size_t size) {
    Script parsed;
    Script::Error error;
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
    // Drawn as a screenshot or a share would draw it: the squeezed scene at any scale.
    engine::Engine& engine = sim_->engine();
    engine::Renderer& renderer = engine.renderer();
    renderer.setDesignSize(engine.director().getWinSize());
    renderer.beginFrame(engine::Color4B{0, 0, 0, 255});
    if (engine::Scene* scene = engine.director().getRunningScene())
        scene->visit(renderer, renderer.pixelsFromDesign());
    renderer.present();
}
