#pragma once

#include "FrameStats.h"

#include <cstdint>

// Real time for the window's frames: measures each frame's step, keeps to about 60 frames a
// second and keeps the frame times. Presenting may wait for the display, but some drivers claim
// to and do not, so the pacer always checks the clock; after a present that did wait there is
// nothing left to wait out.
class FramePacer {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    // A longer gap (the machine stalled, a dialog was open) counts as this much game time.
    static constexpr double kMaxStepSeconds = 0.1;

    FramePacer();

    // Starts a frame; returns the game time to step: the real time since the previous frame
    // began, at most kMaxStepSeconds (one frame's worth for the very first).
    double beginFrame();
    // Waits out whatever is left of the frame's 1/60 s.
    void endFrame();
    // After a pause (the game was in the background) the next frame starts afresh.
    void restart() { running_ = false; }

    const FrameStats& stats() const { return stats_; }

private:
    uint64_t frequency_;
    uint64_t frameTicks_;
    uint64_t frameStart_ = 0;
    // When the frame under way should end: frames keep to a steady 1/60 s schedule, so the time
    // spent between one frame's end and the next one's start is not added to every frame.
    uint64_t deadline_ = 0;
    bool running_ = false;
    FrameStats stats_;
};
