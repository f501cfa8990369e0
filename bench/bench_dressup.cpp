// The dress-up level: its build with the texture cache warm (66 thumbnails and the hair crops
// included; goal under 20 ms), and one full software frame of the dressed princess with the panel
// open (goal under 8 ms) next to the same pictures drawn by plain SDL calls (goal: at most 1.1
// times their time). Medians; run from a release build with the content pack:
//   build/release/bench/bench_dressup --benchmark_repetitions=9 --benchmark_report_aggregates_only

#include "ScratchDataDir.h"
#include "Simulator.h"
#include "dressup/Play_DressUp.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/base/EventStream.h"
#include "engine/base/Files.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/desktop/SdlRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The game on a device where the spa is finished, played into the dress-up: every category
// chosen, the panel open on the shoes and the bursts long over.
class DressedWorld {
public:
    // The order matters: the settings are written while the engine exists but the game has not
    // launched, so the launch already finds them. Recording is switched off last, after the
    // playing, so the timed frames run without it.
    DressedWorld() {
        SimOptions options;
        options.dataDir = dataDir_.string();
        sim_ = std::make_unique<Simulator>(options);
        openTheLevels();
        sim_->launch();
        playIntoTheDressUp();
        sim_->engine().events().setRecording(false);
    }

    bool inDressUp() const { return sim_->sceneName() == "Play_DressUp"; }
    Simulator& sim() { return *sim_; }

private:
    void openTheLevels() {
        auto& settings = sim_->engine().settings();
        settings.setIntegerForKey("First_Install", 1);
        for (const char* lock : {"Spa_Lock", "Makeup_Lock", "Dressup_Lock"})
            settings.setIntegerForKey(lock, 1);
        settings.setBoolForKey("ENTRY", true);
        settings.flush();
    }

    // Each tap looks its target up by name in the scene of that moment, so the wait before it must
    // be long enough for that scene or panel to be there. The waits alone come to 29.1: 3 + 4 +
    // 3.6, then 0.5 + 1 for each of the seven choices, then 8.
    void playIntoTheDressUp() {
        sim_->frames(2);
        tap("img_Play");
        sim_->wait(3);
        tap("img_PlayButton");
        sim_->wait(4);
        tap("img_TileDressup");
        sim_->wait(3.6);
        const char* choices[][2] = {
            {"btn_Bow", "thumb_Bow[3]"},           {"btn_Dress", "thumb_Dress[2]"},
            {"btn_Earring", "thumb_Earring[4]"},   {"btn_Hair", "thumb_Hair[1]"},
            {"btn_Necklace", "thumb_Necklace[4]"}, {"btn_Pures", "thumb_Pures[4]"},
            {"btn_Shoes", "thumb_Shoes[1]"}};
        for (const auto& choice : choices) {
            tap(choice[0]);
            sim_->wait(0.5);
            tap(choice[1]);
            sim_->wait(1);
        }
        sim_->wait(8); // every burst has faded
    }

    // A name that is not found is passed over without a tap or a message; main finds out through
    // inDressUp whether the path arrived.
    void tap(const std::string& name) {
        engine::Vec2 p;
        if (sim_->centreOf(name, p))
            sim_->tap(p);
    }

    // Members are destroyed in reverse order, so sim_ goes before the directory it writes to is
    // removed.
    ScratchDataDir dataDir_{"dressup"};
    std::unique_ptr<Simulator> sim_;
};

// One picture of the frame as plain SDL draws it: its own texture and its place in pixels.
struct PlainPicture {
    // Borrowed from PlainSdlFrame's texture map, which frees it; pictures of the same file share
    // one texture.
    SDL_Texture* texture;
    SDL_Rect src;
    SDL_FRect dst;
};

// The same pictures as the running scene shows, loaded again straight from their files into
// textures of the same SDL renderer and drawn with SDL_RenderCopyF: blended, except where a
// picture has no see-through pixel, as any careful SDL program would.
class PlainSdlFrame {
public:
    // Takes a snapshot of the running scene: later changes to it do not reach this frame. The cast
    // is unchecked, so the engine must be running on the SDL renderer. The transform and the
    // content directory have to be set before collect, because add and load use them.
    PlainSdlFrame(engine::Engine& engine)
        : renderer_(static_cast<engine::SdlRenderer&>(engine.renderer()).sdl()) {
        engine::Renderer& r = engine.renderer();
        r.setDesignSize(engine.director().getWinSize());
        toPixels_ = r.pixelsFromDesign();
        contentDir_ = engine.files().contentDir();
        collect(engine.director().getRunningScene());
    }
    // A file that failed to load is left in the map as null, which SDL_DestroyTexture turns away.
    // The textures belong to the engine's SDL renderer, so this object must go before that
    // renderer does.
    ~PlainSdlFrame() {
        for (auto& [name, texture] : textures_)
            SDL_DestroyTexture(texture);
    }
    // A copy would destroy the same textures a second time.
    PlainSdlFrame(const PlainSdlFrame&) = delete;
    PlainSdlFrame& operator=(const PlainSdlFrame&) = delete;

    void draw() const {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (const PlainPicture& p : pictures_)
            SDL_RenderCopyF(renderer_, p.texture, &p.src, &p.dst);
        SDL_RenderPresent(renderer_);
    }
    size_t pictureCount() const { return pictures_.size(); }
    bool complete() const { return missing_ == 0; }

private:
    // Walks parent first, then children in draw order, so pictures_ ends up back to front. An
    // invisible node hides its whole subtree, while a sprite that is not fully opaque is only left
    // out itself and its children are still visited. Nodes that are not sprites add no picture of
    // their own.
    void collect(engine::Node* node) {
        if (!node || !node->isVisible())
            return;
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        if (sprite && sprite->getTexture() && sprite->getOpacity() == 255)
            add(*sprite);
        for (engine::Node* child : node->childrenInDrawOrder())
            collect(child);
    }

    void add(const engine::Sprite& sprite) {
        SDL_Texture* texture = load(sprite.getFileName());
        if (!texture) {
            ++missing_;
            return;
        }
        engine::Size size = sprite.getContentSize();
        // Read from right to left: the sprite's own box goes to world units, then to pixels. The
        // result is an upright rectangle, so a sprite's rotation is not carried into the plain
        // picture.
        engine::Transform toScreen = toPixels_ * sprite.nodeToWorldTransform();
        engine::Rect box = toScreen.applyToRect(engine::Rect(0, 0, size.width, size.height));
        engine::Rect src = sprite.getTextureRect();
        pictures_.push_back(
            {texture,
             SDL_Rect{int(src.origin.x), int(src.origin.y), int(src.size.width),
                      int(src.size.height)},
             SDL_FRect{box.origin.x, box.origin.y, box.size.width, box.size.height}});
    }

    // Each file is read at most once, failures included: a null entry is found again and returned
    // without another try.
    SDL_Texture* load(const std::string& name) {
        auto found = textures_.find(name);
        if (found != textures_.end())
            return found->second;
        SDL_Surface* loaded = IMG_Load((fs::path(contentDir_) / name).c_str());
        if (!loaded)
            return textures_[name] = nullptr;
        // The fixed 32-bit format is what opaque relies on, with alpha in the top byte of each
        // pixel.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        if (!rgba)
            return textures_[name] = nullptr;
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, rgba);
        // The mode is chosen from the surface's pixels, so the surface may only be freed
        // afterwards. Without blending SDL copies the pixels and need not read what lies beneath.
        if (texture)
            SDL_SetTextureBlendMode(texture,
                                    opaque(rgba) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(rgba);
        return textures_[name] = texture;
    }

    // Rows are stepped by pitch, since a row may be longer in memory than its width times four
    // bytes. A pixel 0x80112233 gives 0x80 after the shift, so the picture counts as see-through
    // and the search ends there.
    static bool opaque(SDL_Surface* s) {
        for (int y = 0; y < s->h; ++y) {
            const Uint32* row = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x)
                if ((row[x] >> 24) != 0xff)
                    return false;
        }
        return true;
    }

    SDL_Renderer* renderer_;
    engine::Transform toPixels_;
    std::string contentDir_;
    std::map<std::string, SDL_Texture*> textures_;
    std::vector<PlainPicture> pictures_;
    // Counts sprites, not files: two sprites of one unreadable file make it 2.
    int missing_ = 0;
};

// Unlike collect, this also counts under invisible nodes, and the node passed in must not be null.
size_t particlesAlive(engine::Node* node) {
    size_t alive = 0;
    if (auto* ps = dynamic_cast<engine::ParticleSystem*>(node))
        alive += ps->particleCount();
    for (const auto& child : node->getChildren())
        alive += particlesAlive(child.get());
    return alive;
}

// The lambda keeps a reference and runs only in RunSpecifiedBenchmarks, so the world must outlive
// that call.
void registerBuild(DressedWorld& world) {
    benchmark::RegisterBenchmark("Build_Play_DressUp", [&world](benchmark::State& state) {
        // The first build fills the texture cache; every later one finds its pictures there.
        benchmark::DoNotOptimize(Play_DressUp::scene());
        for (auto _ : state) {
            // The pointer lives inside the loop body, so letting go of the previous scene is timed
            // along with each build.
            std::shared_ptr<engine::Scene> scene = Play_DressUp::scene();
            benchmark::DoNotOptimize(scene);
            if (!scene || scene->getChildren().empty()) {
                state.SkipWithError("the scene was not built");
                break;
            }
        }
        state.counters["textures"] = double(world.sim().engine().textureCache().size());
    })->Unit(benchmark::kMillisecond);
}

void registerFrames(DressedWorld& world) {
    benchmark::RegisterBenchmark("Frame_DressedPrincess_Engine", [&world](benchmark::State& state) {
        engine::Engine& engine = world.sim().engine();
        // Only drawing is timed; the simulator is not stepped between frames.
        for (auto _ : state)
            engine.director().drawScene(engine.renderer());
        state.counters["particles"] = double(particlesAlive(engine.director().getRunningScene()));
    })->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark("Frame_DressedPrincess_PlainSdl", [&world](
                                                                       benchmark::State& state) {
        // Loading and the scene walk happen before the timed loop, and again each time the library
        // calls this function to settle its iteration count.
        PlainSdlFrame plain(world.sim().engine());
        if (!plain.complete()) {
            state.SkipWithError("a picture of the frame could not be loaded");
            return;
        }
        for (auto _ : state)
            plain.draw();
        state.counters["pictures"] = double(plain.pictureCount());
    })->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv) {
    // The drivers must be chosen before SDL starts, which happens with the world below. The final
    // 0 keeps a value already set outside, while the 1 for PRINCESS_QUIET replaces it.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("PRINCESS_QUIET", "1", 1);

    benchmark::Initialize(&argc, argv);
    // The whole play-through runs here, whichever benchmarks the command line selects.
    DressedWorld world;
    if (!world.inDressUp()) {
        std::fprintf(stderr, "the dress-up did not come up; is the content pack built?\n");
        return 1;
    }
    registerBuild(world);
    registerFrames(world);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
