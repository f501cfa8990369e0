#include "engine/base/EventStream.h"

namespace engine {

Json Event::toJson() const {
    Json out = Json::object();
    out.set("t", t);
    out.set("frame", frame);
    out.set("type", type);
    for (const auto& [key, value] : fields.members())
        out.set(key, value);
    return out;
}

void EventStream::emit(const std::string& type, Json fields) {
    Event event;
    if (clock_) {
        auto [t, frame] = clock_();
        event.t = t;
        event.frame = frame;
    }
    event.type = type;
    event.fields = fields.kind() == Json::Kind::Object ? std::move(fields) : Json::object();
    // Listeners may emit in turn (a log line from inside a listener); copy the list so adding a
    // listener meanwhile cannot invalidate the loop.
    if (recording_)
        events_.push_back(event);
    std::vector<Listener> listeners = listeners_;
    for (const Listener& listener : listeners)
        listener(event);
}

std::vector<Event> EventStream::eventsOfType(const std::string& type) const {
    std::vector<Event> out;
    for (const Event& e : events_)
        if (e.type == type)
            out.push_back(e);
    return out;
}

} // namespace engine
