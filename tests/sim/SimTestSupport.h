#pragma once

// Small helpers for the simulator's tests: a fresh directory per test (content and data), a
// simulator on it, scenes built by hand, and PNG files.

#include "Simulator.h"

#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class SimTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Options on this test's own content and data directories, quiet on stderr.
    SimOptions options() const;
    Simulator& start(SimOptions options);
    Simulator& start() { return start(options()); }
    // Runs a hand-built scene: the director switches to it on the next frame.
    void show(std::shared_ptr<engine::Scene> scene);
    // Fixes the frame size and the design space as the game's launch does.
    void setUpScreen(int frameWidth, int frameHeight);

    // A picture of one colour in the content directory.
    void addPicture(const std::string& name, int width, int height, unsigned rgba);

    std::filesystem::path dir_;
    std::filesystem::path content_;
    std::filesystem::path data_;
    std::unique_ptr<Simulator> sim_;
};

// The width and height in a PNG file's header; false when it is no PNG.
bool readPngSize(const std::filesystem::path& path, int& width, int& height);
// The colour of one pixel of a PNG file as 0xRRGGBBAA; false when unreadable.
bool readPngPixel(const std::filesystem::path& path, int x, int y, unsigned& rgba);
std::vector<std::string> readLines(const std::filesystem::path& path);
std::string readText(const std::filesystem::path& path);
void writeText(const std::filesystem::path& path, const std::string& text);
