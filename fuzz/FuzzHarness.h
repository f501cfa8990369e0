#pragma once

// What every fuzz target feeds its input through: the game's own parsers and decoders, on one
// simulator (or host session) that lives as long as the harness. The fuzzers keep one harness for
// the whole run; the regression test makes its own and replays every input that once broke the
// game.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "HostSession.h"

class Simulator;

class FuzzHarness {
public:
    // Particle files and pictures are read from a content folder of the harness's own; the
    // banner is reported over the game's own scenes, on the build's content pack; the host's
    // calls go to a host session of their own on the build's content pack, with no simulator.
    enum class Content { OwnFolder, GamePack, HostSessionOnGamePack };

    explicit FuzzHarness(Content content);
    ~FuzzHarness();
    FuzzHarness(const FuzzHarness&) = delete;
    FuzzHarness& operator=(const FuzzHarness&) = delete;

    // A particle property list, as a particle system in the running scene reads, runs and
    // draws it, embedded picture included.
    void particleFile(const uint8_t* data, size_t size);
    // Picture bytes, as the texture cache decodes them.
    void picture(const uint8_t* data, size_t size);
    // A simulator script, as princess-sim parses it.
    void script(const uint8_t* data, size_t size);
    // The banner percentage, as the Java side sends it, applied to the running scene and drawn.
    void bannerText(const uint8_t* data, size_t size);
    // A settings file as the game finds it at launch; whatever it reads, it writes back and
    // reads again the same (anything else stops the run).
    void settingsFile(const uint8_t* data, size_t size);
    // A sequence of the Android host's calls (configure, surface initialisations, frames at a
    // fixed clock, touches, the back key, background and foreground, the Java side's native
    // methods) decoded from the bytes, played on a fresh host session, as a new process would.
    void hostInput(const uint8_t* data, size_t size);
    // The same calls on one session that lives as long as the harness, made at the first input:
    // what builds up over a long play is fuzzed too.
    void hostSession(const uint8_t* data, size_t size);

private:
    static constexpr int64_t kFirstFrameNanos = 1000000000000LL;

    void draw();
    HostSession::Folders freshProcess();
    static void playHostCalls(HostSession& session, const HostSession::Folders& folders,
                              int64_t& frameNanos, const uint8_t* data, size_t size);

    std::filesystem::path root_;
    std::unique_ptr<Simulator> sim_;
    bool launched_ = false;
    bool sceneRunning_ = false;
    std::unique_ptr<HostSession> keptSession_;
    HostSession::Folders keptFolders_;
    int64_t keptFrameNanos_ = 0;
};
