#include "Monkey.h"

#include "SanityCheck.h"
#include "SceneTree.h"
#include "Simulator.h"

#include "launch/SharedState.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

constexpr float kWidth = 768, kHeight = 1024;
// Taps a little off the screen: a finger at the very edge, a view that reports beyond it.
constexpr float kBeyondEdge = 40;
// Now and then a wandering finger is reported far off the screen, as far as a script may name a
// point: a view in a bad state, a driver that sends rubbish. The game must take it in its stride.
constexpr double kFarthest = 1e9;
constexpr double kFarMoveChance = 0.08;
// Counted in the report beside the event kinds, as part of the long touches.
constexpr const char* kFarMoveName = "farMove";

// The texts a banner may report: ordinary percentages, the edges, nonsense and extremes.
const char* const kOddBannerTexts[] = {"",
                                       "abc",
                                       "-1",
                                       "101",
                                       "100000",
                                       "958240",
                                       "-2147483648",
                                       "2147483647",
                                       "99999999999999999999",
                                       "12abc",
                                       " 42",
                                       "+7"};

// Whether a move of a long touch goes far, and where, is worked out from the seed, the event and
// the move rather than drawn from the monkey's own random source: its sequence stays as it was,
// so a seed plays the game it always played, with some moves sent far away.
uint64_t mixed(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

class FarChoice {
public:
    FarChoice(uint32_t seed, long event, int move)
        : state_(mixed((uint64_t(seed) << 40) ^ (uint64_t(event) << 8) ^ uint64_t(move))) {}

    bool goesFar() { return unit() < kFarMoveChance; }

    // One side or both far out, at any scale up to the farthest, on either side of the screen.
    engine::Vec2 point() {
        const double least = std::log10(double(kHeight)), most = std::log10(kFarthest);
        auto far = [&] {
            double v = std::pow(10.0, least + (most - least) * unit());
            return static_cast<float>(unit() < 0.5 ? -v : v);
        };
        const float x = static_cast<float>(unit()) * kWidth;
        const float y = static_cast<float>(unit()) * kHeight;
        switch (next() % 3) {
        case 0:
            return engine::Vec2(far(), y);
        case 1:
            return engine::Vec2(x, far());
        default:
            return engine::Vec2(far(), far());
        }
    }

private:
    uint64_t next() { return state_ = mixed(state_); }
    double unit() { return double(next() >> 11) * 0x1.0p-53; }

    uint64_t state_;
};

} // namespace

// Gives the full fault count, which can be higher than the number of fault lines kept.
std::string Monkey::Report::summary() const {
    std::string names;
    for (const std::string& scene : scenes)
        names += (names.empty() ? "" : ", ") + scene;
    return "events " + std::to_string(events) + ", frames " + std::to_string(frames) + ", scenes " +
           std::to_string(scenes.size()) + " (" + names + "), faults " + std::to_string(faultCount);
}

// The seed is read from options_ because the parameter has been moved from by then; this relies on
// options_ being declared before random_.
Monkey::Monkey(Simulator& sim, Options options)
    : sim_(sim), options_(std::move(options)), random_(options_.seed) {}

const char* Monkey::kindName(Kind kind) {
    switch (kind) {
    case Kind::TapNamed:
        return "tapNamed";
    case Kind::TapAnywhere:
        return "tapAnywhere";
    case Kind::Drag:
        return "drag";
    case Kind::LongTouch:
        return "longTouch";
    case Kind::Back:
        return "back";
    case Kind::Background:
        return "background";
    case Kind::Banner:
        return "banner";
    case Kind::Callback:
        return "callback";
    case Kind::Wait:
        return "wait";
    }
    return "?";
}

// What a finished spa leaves in the store, written before the launch reads it.
void Monkey::unlockEveryLevel(Simulator& sim) {
    engine::SettingsStore& settings = sim.engine().settings();
    settings.setIntegerForKey(First_Install, 1);
    settings.setIntegerForKey(Spa_Lock, 1);
    settings.setIntegerForKey(Makeup_Lock, 1);
    settings.setIntegerForKey(Dressup_Lock, 1);
    settings.setBoolForKey(Keys::ENTRY, true);
    settings.flush();
}

Monkey::Report Monkey::run() {
    // The report and the standing faults start afresh, but random_ does not: a second run() goes
    // on with the sequence instead of repeating it.
    report_ = Report{};
    standingFaults_.clear();
    if (options_.unlocked)
        unlockEveryLevel(sim_);
    // The director's count may already be above zero, so the report gives the difference, with the
    // frames of the launch included.
    const long firstFrame = sim_.engine().director().getTotalFrames();
    sim_.launch();
    sim_.frames(2);
    // A check before the first event, so faults of the launch itself are listed under event 0,
    // labelled as a wait.
    noteSceneAndCheck(Kind::Wait);
    for (long i = 0; i < options_.events; ++i) {
        const Kind kind = pickKind();
        play(kind);
        // Counted before the check below, so a fault line carries the number of the event it
        // followed, starting from 1.
        ++report_.events;
        ++report_.eventsByKind[kindName(kind)];
        // With 50, pictures are taken after events 50, 100 and so on, to the same path each time;
        // 0 turns them off.
        if (options_.screenshotEvery > 0 && report_.events % options_.screenshotEvery == 0)
            sim_.screenshot(options_.screenshotPath);
        noteSceneAndCheck(kind);
    }
    report_.frames = sim_.engine().director().getTotalFrames() - firstFrame;
    return report_;
}

// Mostly what children do (tap what they see, drag, wait); now and then what the system does.
Monkey::Kind Monkey::pickKind() {
    static const std::array<std::pair<Kind, int>, 9> weights = {{
        {Kind::TapNamed, 34},
        {Kind::TapAnywhere, 14},
        {Kind::Drag, 12},
        {Kind::LongTouch, 8},
        {Kind::Back, 5},
        {Kind::Background, 3},
        {Kind::Banner, 3},
        {Kind::Callback, 3},
        {Kind::Wait, 18},
    }};
    int total = 0;
    for (const auto& w : weights)
        total += w.second;
    // The weights add up to 100. A roll of 50 loses 34 and then 14, and the 2 left is under 12, so
    // it is a drag. The total is summed above, so weights can change without having to add up to
    // 100.
    int roll = between(0, total - 1);
    for (const auto& w : weights) {
        if (roll < w.second)
            return w.first;
        roll -= w.second;
    }
    return Kind::Wait;
}

void Monkey::play(Kind kind) {
    switch (kind) {
    case Kind::TapNamed:
        tapNamed();
        break;
    case Kind::TapAnywhere:
        sim_.tap(anywhere());
        break;
    case Kind::Drag:
        drag();
        break;
    case Kind::LongTouch:
        longTouch();
        break;
    case Kind::Back:
        sim_.back();
        // One frame, so that the check after this event sees the game after it has had a step to
        // react.
        sim_.frames(1);
        break;
    case Kind::Background:
        trip();
        break;
    case Kind::Banner:
        bannerReport();
        break;
    case Kind::Callback:
        callback();
        break;
    case Kind::Wait:
        wait();
        break;
    }
}

void Monkey::tapNamed() {
    const engine::Vec2 p = namedPoint();
    // One tap in five is held for 0 to 40 frames; at 0 the press and release come with no frame
    // between them.
    if (chance(0.2)) {
        sim_.down(p);
        sim_.frames(between(0, 40)); // a finger that rests before it lifts
        sim_.up(p);
    } else {
        sim_.tap(p);
    }
}

void Monkey::drag() {
    const engine::Vec2 from = chance(0.6) ? namedPoint() : anywhere();
    // Both ends are chosen before the drag starts, so a node that moves meanwhile is not followed.
    const engine::Vec2 to = chance(0.4) ? namedPoint() : anywhere();
    sim_.drag(from, to, between(1, 24));
}

// A touch that wanders over several frames and now and then never lifts: the next touch of the
// same finger then begins without an end.
void Monkey::longTouch() {
    engine::Vec2 p = chance(0.5) ? namedPoint() : anywhere();
    sim_.down(p);
    const int moves = between(1, 12);
    for (int i = 0; i < moves; ++i) {
        p = chance(0.3) ? anywhere()
                        : p + engine::Vec2(float(between(-60, 60)), float(between(-60, 60)));
        FarChoice farChoice(options_.seed, report_.events, i);
        if (farChoice.goesFar()) {
            p = farChoice.point();
            ++report_.eventsByKind[kFarMoveName];
        }
        sim_.move(p);
        sim_.frames(between(0, 3));
    }
    if (!chance(0.1))
        sim_.up(p);
}

// Away and back, with touches and back keys arriving while away.
void Monkey::trip() {
    sim_.background();
    // With 0 the game comes straight back without any input in between.
    const int away = between(0, 4);
    for (int i = 0; i < away; ++i) {
        if (chance(0.5))
            sim_.tap(chance(0.5) ? namedPoint() : anywhere());
        else
            sim_.back();
        sim_.frames(between(0, 20));
    }
    sim_.foreground();
    sim_.frames(1);
}

void Monkey::bannerReport() {
    std::string text;
    // Seven reports in ten are ordinary percentages from 0 to 100; the rest pick one of the odd
    // texts.
    if (chance(0.7))
        text = std::to_string(between(0, 100));
    else
        text = kOddBannerTexts[between(0, int(std::size(kOddBannerTexts)) - 1)];
    sim_.java("ScaleMyView", text);
    sim_.frames(between(1, 40));
}

void Monkey::callback() {
    static const char* const methods[] = {"saveShareCallback", "isAdColonyAdAvailable",
                                          "AdColonyVideoShown"};
    // The range has to match the three names above.
    sim_.java(methods[between(0, 2)]);
    sim_.frames(1);
}

void Monkey::wait() {
    // Four waits in five are short; the long ones, up to 120 frames, give slower things time to
    // finish.
    sim_.frames(chance(0.8) ? between(1, 20) : between(20, 120));
}

// Counts a fault when it appears, not for every event it lasts. One seen after events 5 and 6,
// gone after 7 and back after 8 counts twice.
void Monkey::noteSceneAndCheck(Kind kind) {
    const std::string scene = sim_.sceneName();
    if (!scene.empty())
        report_.scenes.insert(scene);
    std::set<std::string> found;
    for (const std::string& fault : SanityCheck(sim_).check()) {
        // Standing faults go in as well; left out, they would look new at the next check.
        found.insert(fault);
        if (standingFaults_.count(fault))
            continue; // the same fault, still there
        ++report_.faultCount;
        // The count goes on past this limit; only the number of stored lines is bounded.
        if (report_.faults.size() < options_.faultLinesKept)
            report_.faults.push_back("event " + std::to_string(report_.events) + " (" +
                                     kindName(kind) + ", " + scene + "): " + fault);
    }
    // Replaced as a whole, so a fault that has gone is forgotten and counts again if it returns.
    standingFaults_ = std::move(found);
}

// Covers -40 to 808 across and -40 to 1064 down, so some touches land just outside the screen.
engine::Vec2 Monkey::anywhere() {
    std::uniform_real_distribution<float> x(-kBeyondEdge, kWidth + kBeyondEdge);
    std::uniform_real_distribution<float> y(-kBeyondEdge, kHeight + kBeyondEdge);
    return engine::Vec2(x(random_), y(random_));
}

// Picks among the named nodes of the scene now shown, each equally likely, and returns the middle
// of its box. The nodes are gathered anew on each call and only a point is handed out, so no node
// pointer is kept while frames run.
engine::Vec2 Monkey::namedPoint() {
    std::vector<engine::Node*> named;
    for (engine::Node* node :
         SceneTree::inDrawOrder(SceneTree::shownScene(sim_.engine().director())))
        if (!node->getName().empty())
            named.push_back(node);
    // Besides giving a fallback, this keeps the range below valid: an empty list would ask for a
    // number from 0 to -1.
    if (named.empty())
        return anywhere();
    engine::Node* node = named[size_t(between(0, int(named.size()) - 1))];
    return node->worldBoundingBox().center();
}

// Both ends can come up, which is why callers pass a size less one; least must not be greater than
// most.
int Monkey::between(int least, int most) {
    return std::uniform_int_distribution<int>(least, most)(random_);
}

// True with probability p, which must lie from 0 to 1. It takes from the same generator as the
// other choices.
bool Monkey::chance(double p) {
    return std::bernoulli_distribution(p)(random_);
}
