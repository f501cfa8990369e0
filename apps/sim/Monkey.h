#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

class Simulator;

// A seeded monkey: random taps, drags, long touches, back keys, trips to the background, banner
// reports and Java callbacks, aimed anywhere on the screen or at the named nodes of whatever
// scene is running, so it goes wherever a child's fingers would, new scenes included. After
// every event it checks the game is still sane. The same seed plays the same game. It plays
// every event whatever it finds, so one fault does not hide the next.
class Monkey {
public:
    struct Options {
        long events = 1000;
        uint32_t seed = 1;
        // Starts from an install whose spa is finished, so every level tile opens.
        bool unlocked = true;
        // A screenshot every so many events (0: none), drawing whatever is on screen.
        long screenshotEvery = 0;
        std::string screenshotPath;
        // Keeps the lines of this many faults; the rest are only counted.
        size_t faultLinesKept = 50;
    };

    struct Report {
        long events = 0;
        long frames = 0;
        std::set<std::string> scenes;
        // A fault counts once from the event where it appears until an event where it is gone.
        long faultCount = 0;
        std::vector<std::string> faults; // the first of them, one line each
        std::map<std::string, long> eventsByKind;
        // "events 1000, frames 23000, scenes 6 (LevelScreen, ...), faults 0"
        std::string summary() const;
    };

    Monkey(Simulator& sim, Options options);

    // Launches the game, plays every event and checks after each.
    Report run();

    // Writes what a finished spa leaves in the store, so every level tile opens. Before launch.
    static void unlockEveryLevel(Simulator& sim);

private:
    enum class Kind {
        TapNamed,
        TapAnywhere,
        Drag,
        LongTouch,
        Back,
        Background,
        Banner,
        Callback,
        Wait,
    };
    static const char* kindName(Kind kind);

    Kind pickKind();
    void play(Kind kind);
    void tapNamed();
    void drag();
    void longTouch();
    void trip();
    void bannerReport();
    void callback();
    void wait();
    void noteSceneAndCheck(Kind kind);

    // A point anywhere on the screen, now and then a little beyond its edges.
    engine::Vec2 anywhere();
    // The centre of a named node of the running scene; anywhere when none has a name.
    engine::Vec2 namedPoint();
    int between(int least, int most);
    bool chance(double p);

    Simulator& sim_;
    Options options_;
    std::mt19937 random_;
    Report report_;
    std::set<std::string> standingFaults_; // found after the previous event
};
