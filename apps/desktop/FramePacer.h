#pragma once

#include "FrameStats.h"

#include <cstdint>
#include <functional>
#include <string>

// Real time for the window's frames: keeps to about 60 frames a second and keeps three sets of
// frame times. The work of a frame is its update, draw and present, everything but the pacer's
// own wait; presenting is also kept on its own, since a GPU draws the frame then and a window in
// step with the display waits there for its refresh. The pace is the time from one frame's start
// to the next one's, which stays at 1/60 s for as long as the work fits. The pacer sleeps out
// what is left of each frame (a sleep overshoots by a fraction of a millisecond, and frames keep
// to a fixed schedule, so an overshoot is not carried over).
class FramePacer {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    // A longer gap (the machine stalled, a dialog was open) counts as this much game time.
    static constexpr double kMaxStepSeconds = 0.1;

    // Where the pacer reads the time and how it waits.
    struct Clock {
        std::function<uint64_t()> now;             // ticks
        std::function<void(uint64_t ticks)> sleep; // about this long, without spinning
        uint64_t frequency = 0;                    // ticks a second
    };
    // The real clock.
    static Clock systemClock();

    explicit FramePacer(Clock clock = systemClock());

    // Starts a frame; returns the game time to step: the real time since the previous frame
    // began, at most kMaxStepSeconds (one frame's worth for the very first).
    double beginFrame();
    // Ends the frame's work (of which presenting took presentSeconds), then sleeps out whatever
    // is left of its 1/60 s.
    void endFrame(double presentSeconds = 0);
    // After a pause (the game was in the background) the next frame starts afresh.
    void restart() { running_ = false; }
    // The scene the frames under way belong to, for the worst frame of each scene.
    void setScene(std::string scene) { scene_ = std::move(scene); }

    const FrameStats& work() const { return work_; }
    const FrameStats& present() const { return present_; }
    const FrameStats& pace() const { return pace_; }
    // Three lines, the work first, each naming what it measures, then the worst work of each
    // scene when the frames were told their scenes.
    std::string report() const;

private:
    double secondsOf(uint64_t ticks) const {
        return static_cast<double>(ticks) / static_cast<double>(clock_.frequency);
    }

    Clock clock_;
    uint64_t frameTicks_;
    uint64_t frameStart_ = 0;
    // When the frame under way should end: frames keep to a steady 1/60 s schedule, so the time
    // spent between one frame's end and the next one's start is not added to every frame.
    uint64_t deadline_ = 0;
    bool running_ = false;
    bool working_ = false;
    std::string scene_;
    FrameStats work_;
    FrameStats present_;
    FrameStats pace_;
};
