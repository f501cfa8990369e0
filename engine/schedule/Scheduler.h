#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

// Runs timers keyed by (target, key). A timer runs once after a delay, at an interval with a
// repeat count (a count of n runs it n + 1 times), or every frame (interval 0). A timer
// scheduled while timers are running, or during any handler, never runs before the next
// update(); with no delay it runs on a later frame than the one that scheduled it.
class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Scheduling a repeating key that already runs only changes its interval; scheduling a
    // one-shot key that is still pending does nothing.
    void schedule(Node* target, const std::string& key, Callback callback, float interval,
                  unsigned repeat, float delay, bool paused);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAllForTarget(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void update(float dt);
    // Marks the start of a frame: from here until update() returns (actions run in between),
    // newly scheduled timers wait for the next frame's update. update() alone marks it too.
    void beginFrame() { inFrame_ = true; }
    size_t timerCount() const;

private:
    struct Timer {
        Node* target = nullptr;
        std::string key;
        Callback callback;
        float interval = 0, delay = 0;
        double elapsed = 0; // double, so long timers land on the frame their time says
        unsigned repeat = 0, timesRun = 0;
        bool useDelay = false, paused = false, removed = false, fresh = true;
    };
    Timer* find(const Node* target, const std::string& key);
    const Timer* find(const Node* target, const std::string& key) const;
    void runTimer(size_t index, float dt);
    void purgeRemoved();

    std::vector<Timer> timers_;
    bool inFrame_ = false;  // between beginFrame() (or update()) and the end of update()
    bool updating_ = false; // inside update(): removals are only marked
};

} // namespace engine
