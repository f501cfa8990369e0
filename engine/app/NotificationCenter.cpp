/*
 * Keeps observers in one list, in the order added, and posts by calling those that match. Removal
 * only marks an entry; marked entries are erased once no post is under way, so a callback may add
 * or remove observers, or post again, without shifting the indices a running loop uses.
 */
#include "engine/app/NotificationCenter.h"

#include <algorithm>

namespace engine {

void NotificationCenter::addObserver(const void* owner, const std::string& name,
                                     Callback callback) {
    observers_.push_back({owner, name, std::move(callback)});
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    for (Observer& o : observers_)
        if (o.owner == owner && o.name == name)
            o.removed = true;
    purgeRemoved();
}

void NotificationCenter::removeAllObservers(const void* owner) {
    for (Observer& o : observers_)
        if (o.owner == owner)
            o.removed = true;
    purgeRemoved();
}

size_t NotificationCenter::post(const std::string& name) {
    // A counter, not a flag, because posts can nest: when an inner post ends, 2 drops to 1 and the
    // purge still waits.
    ++posting_;
    size_t called = 0;
    // Only the observers there when the post began; the list may grow meanwhile.
    const size_t count = observers_.size();
    for (size_t i = 0; i < count && i < observers_.size(); ++i) {
        if (observers_[i].removed || observers_[i].name != name)
            continue;
        // Called through a copy, since an addObserver() inside it may reallocate the list and
        // destroy the stored function.
        Callback callback = observers_[i].callback;
        callback();
        ++called;
    }
    --posting_;
    purgeRemoved();
    return called;
}

size_t NotificationCenter::observerCount(const std::string& name) const {
    return size_t(std::count_if(observers_.begin(), observers_.end(),
                                [&](const Observer& o) { return !o.removed && o.name == name; }));
}

void NotificationCenter::purgeRemoved() {
    if (posting_ > 0)
        return;
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [](const Observer& o) { return o.removed; }),
                     observers_.end());
}

} // namespace engine
