#pragma once

#include "engine/base/Json.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

// One event at the engine's boundary: what a player, the Java side or the disk would notice.
struct Event {
    double t = 0;     // simulated seconds since the engine started
    long frame = 0;   // frames stepped since the engine started
    std::string type; // scene, audio, java, settings, log, messageBox, dump
    Json fields = Json::object();

    // The event as one JSON object with t, frame, type and its fields.
    Json toJson() const;
};

// Every subsystem reports here; the simulator writes the stream as its trace and tests read it.
class EventStream {
public:
    using Listener = std::function<void(const Event&)>;
    using Clock = std::function<std::pair<double, long>()>;

    void setClock(Clock clock) { clock_ = std::move(clock); }
    void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }

    void emit(const std::string& type, Json fields);

    const std::vector<Event>& events() const { return events_; }
    std::vector<Event> eventsOfType(const std::string& type) const;
    void clear() { events_.clear(); }
    // Whether to keep events in memory (tests); the simulator only streams them.
    void setRecording(bool on) { recording_ = on; }

private:
    Clock clock_;
    std::vector<Listener> listeners_;
    std::vector<Event> events_;
    bool recording_ = true;
};

} // namespace engine
