#pragma once

#include "FrameStats.h"

#include <cstdint>

// Real time for the window's frames: measures each frame's step, keeps to about 60 frames a
// second when presenting does not already wait for the display, and keeps the frame times.
class FramePacer {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    // A longer gap (the machine stalled, a dialog was open) counts as this much game time.
    static constexpr double kMaxStepSeconds = 0.1;

    explicit FramePacer(bool presentWaitsForDisplay);

    // Starts a frame; returns the game time to step: the real time since the previous frame
    // began, at most kMaxStepSeconds (one frame's worth for the very first).
    double beginFrame();
    // Waits out the rest of the frame when presenting did not.
    void endFrame();
    // After a pause (the game was in the background) the next frame starts afresh.
    void restart() { running_ = false; }

    const FrameStats& stats() const { return stats_; }

private:
    double secondsSince(uint64_t start) const;

    uint64_t frequency_;
    uint64_t frameStart_ = 0;
    bool running_ = false;
    bool presentWaits_;
    FrameStats stats_;
};
