#pragma once

#include <string>
#include <vector>

class Simulator;

// Round trips between the level screen and each level that exists, played the same way every
// time: into the level by its tile, a tap on each of its named nodes in turn (tools, pages,
// categories, items), and back by the back key. After chosen trips it measures what must not
// grow: the nodes of the level screen, the pictures in the texture cache and the memory the
// process holds.
class Soak {
public:
    struct Sample {
        int trip = 0;
        size_t levelScreenNodes = 0;
        size_t largestLevelNodes = 0; // the most nodes a level held during the trip
        size_t cachedTextures = 0;
        long residentKilobytes = 0;
        // "trip 10: level screen 23 nodes, levels up to 140 nodes, 61 textures, 81234 KB"
        std::string text() const;
    };

    struct Options {
        int trips = 1000;
        std::vector<int> sampleAfter = {10, 1000};
        // How many named nodes of a level are tapped on each visit, spread over all of them.
        int tapsPerVisit = 20;
    };

    Soak(Simulator& sim, Options options) : sim_(sim), options_(std::move(options)) {}

    // Launches (every level unlocked), walks to the level screen and plays the trips. Empty when
    // the level screen was never reached.
    std::vector<Sample> run();
    // The levels whose tiles the level screen shows, in trip order.
    static const std::vector<std::pair<std::string, std::string>>& levels();

private:
    bool reachLevelScreen();
    void visit(const std::string& tile, const std::string& level, size_t& largest);
    void useLevel(const std::string& level, size_t& largest);
    bool waitForScene(const std::string& scene, int maxFrames);
    Sample measure(int trip, size_t largest) const;

    Simulator& sim_;
    Options options_;
};
