#include "FramePacer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

FramePacer::Clock FramePacer::systemClock() {
    Clock clock;
    clock.frequency = SDL_GetPerformanceFrequency();
    clock.now = [] { return SDL_GetPerformanceCounter(); };
    uint64_t frequency = clock.frequency;
    // A plain sleep to the nanosecond: the system wakes the player within a fraction of a
    // millisecond, close enough for 60 frames a second without burning a core on a busy wait.
    clock.sleep = [frequency](uint64_t ticks) {
        auto nanoseconds = static_cast<long long>(static_cast<double>(ticks) * 1e9 /
                                                  static_cast<double>(frequency));
        std::this_thread::sleep_for(std::chrono::nanoseconds(nanoseconds));
    };
    return clock;
}

FramePacer::FramePacer(Clock clock)
    : clock_(std::move(clock)),
      frameTicks_(static_cast<uint64_t>(static_cast<double>(clock_.frequency) * kFrameSeconds)) {}

double FramePacer::beginFrame() {
    uint64_t now = clock_.now();
    double step = kFrameSeconds;
    if (running_) {
        double elapsed = secondsOf(now - frameStart_);
        pace_.record(elapsed);
        step = std::min(elapsed, kMaxStepSeconds);
    }
    // On schedule (or less than a frame behind): the next deadline one frame after the last;
    // after a stall or a pause the schedule starts again from now.
    bool onSchedule = running_ && now < deadline_ + frameTicks_;
    deadline_ = (onSchedule ? deadline_ : now) + frameTicks_;
    frameStart_ = now;
    running_ = true;
    working_ = true;
    return step;
}

void FramePacer::endFrame(double presentSeconds) {
    uint64_t now = clock_.now();
    if (working_) {
        work_.record(secondsOf(now - frameStart_), scene_);
        present_.record(presentSeconds);
    }
    working_ = false;
    if (now < deadline_)
        clock_.sleep(deadline_ - now);
}

std::string FramePacer::report() const {
    std::string text =
        "princess: work per frame (update, draw and present; no pacing wait): " + work_.report() +
        "\nprincess: of that, presenting (GPU drawing; the display's refresh if in step): " +
        present_.report() +
        "\nprincess: time from frame start to frame start (the 60 Hz pace): " + pace_.report();
    std::string scenes = work_.sceneReport();
    return scenes.empty() ? text : text + "\nprincess: " + scenes;
}
