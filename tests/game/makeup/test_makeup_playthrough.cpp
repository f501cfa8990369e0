// The scripted play-through of the makeup level (tests/scripts/makeup_playthrough.sim) on a
// device that has finished the spa: every category dressed, the completion, the dress-up next,
// and the pictures the script takes.

#include "MakeUpTest.h"

#include "Script.h"
#include "launch/SharedState.h"

#include "engine/app/Engine.h"
#include "engine/base/Files.h"
#include "engine/storage/SettingsStore.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using MakeUpPlayThrough = MakeUpTest;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Surface loadRgba(const std::string& path) {
    Surface loaded(IMG_Load(path.c_str()));
    if (!loaded)
        return nullptr;
    return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// How many pixels of a design-space box differ between two screenshots of the same size.
int changedPixels(SDL_Surface* a, SDL_Surface* b, engine::Rect box) {
    int changed = 0;
    const int top = int(a->h - (box.origin.y + box.size.height));
    for (int y = top; y < top + int(box.size.height); ++y)
        for (int x = int(box.origin.x); x < int(box.origin.x + box.size.width); ++x) {
            auto* pa = static_cast<Uint8*>(a->pixels) + y * a->pitch + x * 4;
            auto* pb = static_cast<Uint8*>(b->pixels) + y * b->pitch + x * 4;
            if (std::abs(pa[0] - pb[0]) + std::abs(pa[1] - pb[1]) + std::abs(pa[2] - pb[2]) > 24)
                ++changed;
        }
    return changed;
}

TEST_F(MakeUpPlayThrough, ScriptDressesEveryCategory) {
    start();
    auto& settings = sim().engine().settings();
    settings.setIntegerForKey("First_Install", 1);
    settings.setIntegerForKey("Spa_Lock", 1);
    settings.setIntegerForKey("Makeup_Lock", 1);
    settings.setIntegerForKey("Dressup_Lock", 1);
    settings.setBoolForKey("ENTRY", true);
    settings.flush();

    Script script;
    Script::Error error;
    ASSERT_TRUE(Script::load(
        std::string(PRINCESS_SOURCE_DIR) + "/tests/scripts/makeup_playthrough.sim", script, error))
        << error.text();
    // Pictures go to this test's directory, or where PRINCESS_SCREENS_DIR says (the README's).
    const char* screens = std::getenv("PRINCESS_SCREENS_DIR");
    const fs::path pictures = screens ? fs::path(screens) : fs::path(dataDir_);
    bool sawMakeUp = false;
    for (ScriptCommand command : script.commands()) {
        if (command.kind == ScriptCommand::Kind::Screenshot)
            command.name = (pictures / command.name).string();
        Script::runCommand(sim(), command);
        sawMakeUp = sawMakeUp || sim().sceneName() == "Play_MakeUp";
        if (command.kind == ScriptCommand::Kind::Screenshot) {
            EXPECT_EQ(sim().sceneName(), "Play_MakeUp") << command.line;
        }
    }
    EXPECT_TRUE(sawMakeUp);
    EXPECT_EQ(sim().sceneName(), "Play_DressUp");

    const struct {
        const char* name;
        int value, want;
    } globals[] = {
        {"Hair_var", Hair_var, 3},           {"EyeLense_var", EyeLense_var, 4},
        {"EyeShadow_var", EyeShadow_var, 2}, {"EyeLash_var", EyeLash_var, 3},
        {"EyeLiner_var", EyeLiner_var, 2},   {"blush_var", blush_var, 1},
        {"LipStick_var", LipStick_var, 3},   {"EarRing_var", EarRing_var, 2},
        {"Nackless_var", Nackless_var, 6},
    };
    for (const auto& g : globals)
        EXPECT_EQ(g.value, g.want) << g.name;

    // The first dump after the last item: all nine praised and celebrated.
    auto dumps = eventsOfType("dump");
    ASSERT_GE(dumps.size(), 2u);
    bool celebrated = false;
    for (const auto& n : dumps[0].fields["nodes"].items())
        celebrated = celebrated || n["name"].asString() == "ps_PhaseComplete";
    EXPECT_TRUE(celebrated);

    // Every picture, particle file and sound the level asked for is in the content pack.
    const auto& files = sim().engine().files();
    std::vector<std::string> missing;
    for (const auto& name : files.requestedNames())
        if (!fs::is_regular_file(fs::path(files.contentDir()) / name))
            missing.push_back(name);
    EXPECT_TRUE(missing.empty()) << "missing from the pack: " << ::testing::PrintToString(missing);

    // Made up, the face differs from the princess as she came in: lips, eyes and hair.
    Surface before = loadRgba((pictures / "makeup_start.png").string());
    Surface after = loadRgba((pictures / "makeup.png").string());
    ASSERT_TRUE(before && after);
    EXPECT_GT(changedPixels(before.get(), after.get(), engine::Rect(330, 420, 80, 40)), 200)
        << "lips";
    EXPECT_GT(changedPixels(before.get(), after.get(), engine::Rect(250, 575, 40, 40)), 100)
        << "left eye";
    EXPECT_GT(changedPixels(before.get(), after.get(), engine::Rect(300, 740, 160, 80)), 500)
        << "hair";
}

} // namespace
