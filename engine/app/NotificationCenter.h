#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Named notifications inside the engine ("event_come_to_foreground" after a lost GL context has
// been rebuilt). Observers are known by their owner, which removes them when it goes; an observer
// added or removed while a notification is being posted takes effect from the next post.
class NotificationCenter {
public:
    using Callback = std::function<void()>;

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    void addObserver(const void* owner, const std::string& name, Callback callback);
    void removeObserver(const void* owner, const std::string& name);
    void removeAllObservers(const void* owner);
    // Calls every observer of the name, in the order they were added; the number called.
    size_t post(const std::string& name);
    size_t observerCount(const std::string& name) const;

private:
    struct Observer {
        const void* owner;
        std::string name;
        Callback callback;
        bool removed = false;
    };
    void purgeRemoved();

    std::vector<Observer> observers_;
    int posting_ = 0;
};

} // namespace engine
