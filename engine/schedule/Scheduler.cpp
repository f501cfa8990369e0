#include "engine/schedule/Scheduler.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <memory>

namespace engine {

namespace {

// Frame times are sums of 1/60 s steps: a timer due at 2.8 s must fire on frame 168 even when
// the sum comes out a hair short.
constexpr double kDueTolerance = 1e-4;

} // namespace

void Scheduler::schedule(Node* target, const std::string& key, Callback callback, float interval,
                         unsigned repeat, float delay, bool paused) {
    if (Timer* existing = find(target, key)) {
        // A pending one-shot keeps its time; a repeating timer only takes the new interval.
        if (repeat != 0)
            existing->interval = interval;
        return;
    }
    Timer t;
    t.target = target;
    t.key = key;
    t.callback = std::move(callback);
    t.interval = std::max(interval, 0.0f);
    t.delay = std::max(delay, 0.0f);
    t.repeat = repeat;
    t.useDelay = delay > 0;
    t.paused = paused;
    // Scheduled while this frame's actions or timers run: it waits for the next frame.
    t.fresh = inFrame_;
    timers_.push_back(std::move(t));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    if (Timer* t = find(target, key))
        t->removed = true;
    if (!updating_)
        purgeRemoved();
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    for (Timer& t : timers_)
        if (t.target == target)
            t.removed = true;
    if (!updating_)
        purgeRemoved();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return find(target, key) != nullptr;
}

void Scheduler::pauseTarget(Node* target) {
    for (Timer& t : timers_)
        if (t.target == target)
            t.paused = true;
}

void Scheduler::resumeTarget(Node* target) {
    for (Timer& t : timers_)
        if (t.target == target)
            t.paused = false;
}

void Scheduler::update(float dt) {
    if (updating_) {
        log("Scheduler: update() called from inside a timer; ignored");
        return;
    }
    inFrame_ = true;
    updating_ = true;
    // Timers added meanwhile are appended (and fresh); removed ones stay in place until the end,
    // so indices are stable.
    for (size_t i = 0; i < timers_.size(); ++i)
        runTimer(i, dt);
    for (Timer& t : timers_)
        t.fresh = false;
    purgeRemoved();
    updating_ = false;
    inFrame_ = false;
}

size_t Scheduler::timerCount() const {
    return static_cast<size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const Timer& t) { return !t.removed; }));
}

Scheduler::Timer* Scheduler::find(const Node* target, const std::string& key) {
    for (Timer& t : timers_)
        if (!t.removed && t.target == target && t.key == key)
            return &t;
    return nullptr;
}

const Scheduler::Timer* Scheduler::find(const Node* target, const std::string& key) const {
    for (const Timer& t : timers_)
        if (!t.removed && t.target == target && t.key == key)
            return &t;
    return nullptr;
}

void Scheduler::runTimer(size_t index, float dt) {
    Timer& t = timers_[index];
    if (t.removed || t.paused || t.fresh)
        return;
    t.elapsed += dt;
    double due = t.useDelay ? t.delay : t.interval;
    if (t.elapsed + kDueTolerance < due)
        return;

    float passed = static_cast<float>(t.elapsed);
    if (t.useDelay) {
        t.elapsed = std::max(0.0, t.elapsed - t.delay);
        t.useDelay = false;
    } else {
        t.elapsed = 0;
    }
    bool last = t.repeat != kRepeatForever && t.timesRun >= t.repeat;
    ++t.timesRun;
    // A finished timer is gone before its last call, so the call may schedule the key anew.
    if (last)
        t.removed = true;

    // The callback may schedule timers (the vector may grow and move) or release its node.
    Callback callback = t.callback;
    std::shared_ptr<Node> keepAlive = t.target ? t.target->weak_from_this().lock() : nullptr;
    callback(passed);
}

void Scheduler::purgeRemoved() {
    timers_.erase(
        std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.removed; }),
        timers_.end());
}

} // namespace engine
