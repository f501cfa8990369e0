/*
 * Plays round trips from the level screen into each level and back, and samples node counts,
 * cached textures and resident memory, so that growth from trip to trip can be seen. A run unlocks
 * the levels, launches the game and taps its way to the level screen; if that fails, it returns no
 * samples. Each trip then visits the levels in a fixed order, tapping and swiping named nodes, and
 * passes along the largest node count seen. Progress is judged by scene name within a limited
 * number of frames, so a scene that does not appear cannot hang the run.
 */
#include "Soak.h"

#include "Monkey.h"
#include "SceneTree.h"
#include "Simulator.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

// Long enough for every touch lock of the game (the longest is 2.8 s on the title).
constexpr int kSettleFrames = 200;
// Between two taps in a level: its presses lock touches for up to half a second.
constexpr int kFramesBetweenTaps = 36;
// Limits the way back in visit: four presses, each followed by a wait of up to kSettleFrames, come
// to at most 800 frames.
constexpr int kMaxBackPresses = 4;
constexpr float kSwipe = 300;

// The second field of statm is the resident size in pages. With 4096-byte pages the factor is 4,
// so 2560 pages are 10240 KB. The result is 0 where the file cannot be opened or parsed.
long residentKilobytesNow() {
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

size_t nodesShown(Simulator& sim) {
    return SceneTree::inDrawOrder(SceneTree::shownScene(sim.engine().director())).size();
}

} // namespace

std::string Soak::Sample::text() const {
    return "trip " + std::to_string(trip) + ": level screen " + std::to_string(levelScreenNodes) +
           " nodes, levels up to " + std::to_string(largestLevelNodes) + " nodes, " +
           std::to_string(cachedTextures) + " textures, " + std::to_string(residentKilobytes) +
           " KB resident";
}

// Pairs the tile to tap on the level screen with the scene name that must then appear. The order
// here is the order of the visits.
const std::vector<std::pair<std::string, std::string>>& Soak::levels() {
    static const std::vector<std::pair<std::string, std::string>> all = {
        {"img_TileSpa", "HelloWorld"},
        {"img_TileMakeup", "Play_MakeUp"},
        {"img_TileDressup", "Play_DressUp"},
    };
    return all;
}

std::vector<Soak::Sample> Soak::run() {
    Monkey::unlockEveryLevel(sim_);
    sim_.launch();
    // reachLevelScreen looks for its first button once, without waiting, so the first scene has to
    // be up by then.
    sim_.frames(2);
    std::vector<Sample> samples;
    if (!reachLevelScreen())
        return samples;
    for (int trip = 1; trip <= options_.trips; ++trip) {
        // Starts again for each trip, so a sample holds the largest count of its own trip and not
        // of the whole run.
        size_t largest = 0;
        for (const auto& [tile, level] : levels())
            visit(tile, level, largest);
        // Trips that are not listed are played in full as well; they are just not measured.
        if (std::find(options_.sampleAfter.begin(), options_.sampleAfter.end(), trip) !=
            options_.sampleAfter.end())
            samples.push_back(measure(trip, largest));
    }
    return samples;
}

// Each step names the button to tap and the scene that must follow. The extra frames after the
// scene has appeared let its touch locks run out before the next tap.
bool Soak::reachLevelScreen() {
    const std::pair<const char*, const char*> steps[] = {{"img_Play", "WelCome_Scene"},
                                                         {"img_PlayButton", "LevelScreen"}};
    for (const auto& [button, next] : steps) {
        engine::Vec2 at;
        if (!sim_.centreOf(button, at))
            return false;
        sim_.tap(at);
        if (!waitForScene(next, kSettleFrames))
            return false;
        sim_.frames(kSettleFrames);
    }
    return true;
}

// Returns with largest unchanged when the level screen is not showing, the tile is not found or
// the level does not appear in time.
void Soak::visit(const std::string& tile, const std::string& level, size_t& largest) {
    engine::Vec2 at;
    if (sim_.sceneName() != "LevelScreen" || !sim_.centreOf(tile, at))
        return;
    sim_.tap(at);
    if (!waitForScene(level, kSettleFrames))
        return;
    sim_.frames(kSettleFrames);
    useLevel(level, largest);
    // Back is pressed again only when the level screen has not appeared within the wait after the
    // previous press.
    for (int i = 0; i < kMaxBackPresses && sim_.sceneName() != "LevelScreen"; ++i) {
        sim_.back();
        waitForScene("LevelScreen", kSettleFrames);
    }
    // The level screen keeps its tiles shut while they grow in.
    sim_.frames(kSettleFrames);
}

// A tap on named nodes spread over the whole level, in drawing order: the same ones every time.
// A tap that leaves the level ends the visit.
void Soak::useLevel(const std::string& level, size_t& largest) {
    // Names are kept rather than node pointers, because a tap can make the game release nodes.
    // Each name is looked up again just before it is used.
    std::vector<std::string> names;
    for (engine::Node* node :
         SceneTree::inDrawOrder(SceneTree::shownScene(sim_.engine().director())))
        if (!node->getName().empty())
            names.push_back(node->getName());
    // Counted once before the first tap and again after each one, so nodes that a tap adds are
    // included.
    largest = std::max(largest, nodesShown(sim_));
    const size_t taps = std::min(names.size(), size_t(options_.tapsPerVisit));
    for (size_t i = 0; i < taps && sim_.sceneName() == level; ++i) {
        // Spreads the taps evenly over the list: with 10 names and 4 taps, the indexes are 0, 2, 5
        // and 7. With no names, taps is 0 and the loop body, with its division, is not reached. If
        // a name occurs twice, centreOf finds the first node that has it.
        const std::string& name = names[i * names.size() / taps];
        engine::Vec2 at;
        if (!sim_.centreOf(name, at))
            continue;
        // A strip is paged by a swipe; everything else is tapped.
        if (name.rfind("scroll_", 0) == 0)
            sim_.drag(at, at - engine::Vec2(kSwipe, 0), 8);
        else
            sim_.tap(at);
        sim_.frames(kFramesBetweenTaps);
        largest = std::max(largest, nodesShown(sim_));
    }
}

// Checks before each frame, so a scene that is already showing costs no time, and once more after
// the last frame. After the simulator has stopped, the frames do nothing and the loop simply runs
// out.
bool Soak::waitForScene(const std::string& scene, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (sim_.sceneName() == scene)
            return true;
        sim_.frames(1);
    }
    return sim_.sceneName() == scene;
}

// Called at the end of a trip: levelScreenNodes counts the scene shown at that moment, while
// largest was gathered during the visits.
Soak::Sample Soak::measure(int trip, size_t largest) const {
    Sample sample;
    sample.trip = trip;
    sample.levelScreenNodes = nodesShown(sim_);
    sample.largestLevelNodes = largest;
    sample.cachedTextures = sim_.engine().textureCache().size();
    sample.residentKilobytes = residentKilobytesNow();
    return sample;
}
