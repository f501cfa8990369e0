#include "FramePacer.h"

#include <SDL.h>

#include <algorithm>

FramePacer::FramePacer(bool presentWaitsForDisplay)
    : frequency_(SDL_GetPerformanceFrequency()), presentWaits_(presentWaitsForDisplay) {}

double FramePacer::secondsSince(uint64_t start) const {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) /
           static_cast<double>(frequency_);
}

double FramePacer::beginFrame() {
    uint64_t now = SDL_GetPerformanceCounter();
    double step = kFrameSeconds;
    if (running_) {
        double elapsed = static_cast<double>(now - frameStart_) / static_cast<double>(frequency_);
        stats_.record(elapsed);
        step = std::min(elapsed, kMaxStepSeconds);
    }
    frameStart_ = now;
    running_ = true;
    return step;
}

void FramePacer::endFrame() {
    if (presentWaits_)
        return;
    // Sleep most of what is left, then wait the last bit out: a sleep can overshoot by a
    // millisecond or more.
    double left = kFrameSeconds - secondsSince(frameStart_);
    if (left > 0.002)
        SDL_Delay(static_cast<Uint32>((left - 0.002) * 1000));
    while (secondsSince(frameStart_) < kFrameSeconds) {
    }
}
