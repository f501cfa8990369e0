#pragma once

// What every fuzz target feeds its input through: the game's own parsers and decoders, on one
// simulator that lives as long as the harness. The fuzzers keep one harness for the whole run;
// the regression test makes its own and replays every input that once broke the game.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

class Simulator;

class FuzzHarness {
public:
    FuzzHarness();
    ~FuzzHarness();
    FuzzHarness(const FuzzHarness&) = delete;
    FuzzHarness& operator=(const FuzzHarness&) = delete;

    // A particle property list, as the particle system reads it, embedded picture included.
    void particleFile(const uint8_t* data, size_t size);
    // Picture bytes, as the texture cache decodes them.
    void picture(const uint8_t* data, size_t size);
    // A simulator script, as princess-sim parses it.
    void script(const uint8_t* data, size_t size);
    // The banner percentage, as the Java side sends it, applied to the running scene and drawn.
    void bannerText(const uint8_t* data, size_t size);

private:
    std::filesystem::path data_;
    std::unique_ptr<Simulator> sim_;
    bool launched_ = false;
};
