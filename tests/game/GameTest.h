#pragma once

// A fixture for game tests: a simulator over a fresh data directory (a fresh install), with small
// helpers to read what the player, the Java side and the disk would see.

#include "Simulator.h"

#include "engine/base/EventStream.h"
#include "engine/base/Json.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts a simulator (a new process) on this test's data directory. Calling it again is a
    // later launch on the same device; the previous simulator is closed first.
    Simulator& start(SimOptions options = {});
    // start() then launch().
    Simulator& launch(SimOptions options = {});
    Simulator& sim() { return *sim_; }

    // Runs frames until the running scene's layer has that class name; false after maxSeconds.
    bool waitForScene(const std::string& scene, double maxSeconds = 5.0);

    // Splash -> title in one tap; leaves the title running and its touch lock over.
    void goToTitle();
    // Title -> level screen; leaves its touch lock over.
    void goToLevelScreen();

    // Events since the start of this simulator, or since mark() when given.
    size_t mark() const;
    std::vector<engine::Event> eventsOfType(const std::string& type, size_t since = 0) const;
    // Java method names called (made or skipped), in order.
    std::vector<std::string> javaMethods(size_t since = 0) const;
    // "set key=value" and "flush" lines of the settings events, in order.
    std::vector<std::string> settingsLines(size_t since = 0) const;
    // "op file" lines of the audio events ("playEffect Play Button.mp3", "musicVolume 0.2").
    std::vector<std::string> audioLines(size_t since = 0) const;
    std::vector<std::string> logLines(size_t since = 0) const;
    bool logged(const std::string& text, size_t since = 0) const;

    // Every picture the running scene's nodes show.
    std::set<std::string> picturesShown() const;
    // Those of the pictures the texture cache does not hold, in their order.
    std::vector<std::string> notCached(const std::vector<std::string>& pictures) const;

    engine::Node* node(const std::string& name) const;
    engine::Vec2 centre(const std::string& name) const;
    void tapNode(const std::string& name);

    std::string dataDir_;
    std::unique_ptr<Simulator> sim_;
};
