#include "FramePacer.h"

#include <SDL.h>

#include <algorithm>

FramePacer::FramePacer()
    : frequency_(SDL_GetPerformanceFrequency()),
      frameTicks_(static_cast<uint64_t>(static_cast<double>(frequency_) * kFrameSeconds)) {}

double FramePacer::beginFrame() {
    uint64_t now = SDL_GetPerformanceCounter();
    double step = kFrameSeconds;
    if (running_) {
        double elapsed = static_cast<double>(now - frameStart_) / static_cast<double>(frequency_);
        stats_.record(elapsed);
        step = std::min(elapsed, kMaxStepSeconds);
    }
    // On schedule (or less than a frame behind): the next deadline one frame after the last;
    // after a stall or a pause the schedule starts again from now.
    bool onSchedule = running_ && now < deadline_ + frameTicks_;
    deadline_ = (onSchedule ? deadline_ : now) + frameTicks_;
    frameStart_ = now;
    running_ = true;
    return step;
}

void FramePacer::endFrame() {
    // Sleep most of what is left, then wait the last bit out: a sleep can overshoot by a
    // millisecond or more.
    uint64_t now = SDL_GetPerformanceCounter();
    if (now >= deadline_)
        return;
    double left = static_cast<double>(deadline_ - now) / static_cast<double>(frequency_);
    if (left > 0.002)
        SDL_Delay(static_cast<Uint32>((left - 0.002) * 1000));
    while (SDL_GetPerformanceCounter() < deadline_) {
    }
}
