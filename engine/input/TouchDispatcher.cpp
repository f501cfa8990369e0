/*
 * Routes touches and the back key to the nodes registered for them. A touch goes first to the
 * targeted handlers, lowest priority number first, where a handler can claim the finger and
 * swallow it; touches that nobody swallowed then go to the running layers as a group. active_ owns
 * the Touch objects between events, while each handler's claimed list and swallowed_ remember who
 * follows which finger. Callbacks may register or remove handlers or start another dispatch, so
 * dispatching_ counts the nesting, and handlers marked as removed are erased only when it is back
 * at zero.
 */
#include "engine/input/TouchDispatcher.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"

#include <algorithm>

namespace engine {

namespace {

template <typename T> bool contains(const std::vector<T>& v, const T& x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

template <typename T> void erase(std::vector<T>& v, const T& x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

// Keeps a handler's node alive while it handles an event, in case the handler releases it.
std::shared_ptr<Node> keepAlive(Node* node) {
    // Also null for a node that no shared_ptr owns; the callers only hold the result and do not
    // test it.
    return node ? node->weak_from_this().lock() : nullptr;
}

} // namespace

// Registration -------------------------------------------------------------------------------

void TouchDispatcher::addTargetedHandler(Node* owner, int priority, bool swallows,
                                         TargetedTouchHandler h) {
    // One handler per node: registering again replaces the earlier one.
    removeTargetedHandler(owner);
    // Each entry has its own allocation, so the raw pointers a running dispatch holds stay valid
    // when the vector grows.
    auto entry = std::make_unique<Targeted>(
        Targeted{owner, priority, swallows, nextOrder_++, std::move(h), {}, false});
    // Among handlers of the same priority the newest goes first: menus join the running scene
    // parent before child and in drawing order, so the one drawn on top hears a touch first (a
    // popup's buttons before its full-screen background).
    auto at = std::find_if(targeted_.begin(), targeted_.end(),
                           [priority](const auto& t) { return t->priority >= priority; });
    // With priorities 0, 5, 5 in the list, a new 5 goes in at index 1, ahead of both others.
    targeted_.insert(at, std::move(entry));
}

void TouchDispatcher::removeTargetedHandler(Node* owner) {
    // Marking comes before erasing because dispatchTargeted() may hold a pointer to the entry; the
    // mark also makes it skip the handler for the rest of the event.
    for (auto& t : targeted_)
        if (t->owner == owner)
            t->removed = true;
    if (dispatching_ == 0)
        purgeRemoved();
}

void TouchDispatcher::addLayer(Layer* layer) {
    if (layer && !contains(layers_, layer))
        layers_.push_back(layer);
}

// May be called during an event: the loops walk a copy and look the layer up in this list again
// before they call it.
void TouchDispatcher::removeLayer(Layer* layer) {
    erase(layers_, layer);
}

void TouchDispatcher::addBackKeyLayer(Layer* layer) {
    if (layer && !contains(backKeyLayers_, layer))
        backKeyLayers_.push_back(layer);
}

void TouchDispatcher::removeBackKeyLayer(Layer* layer) {
    erase(backKeyLayers_, layer);
}

void TouchDispatcher::forget(Node* owner) {
    removeTargetedHandler(owner);
    // The comparison is by address alone, so the node is not accessed here.
    auto isOwner = [owner](Layer* l) { return static_cast<Node*>(l) == owner; };
    layers_.erase(std::remove_if(layers_.begin(), layers_.end(), isOwner), layers_.end());
    backKeyLayers_.erase(std::remove_if(backKeyLayers_.begin(), backKeyLayers_.end(), isOwner),
                         backKeyLayers_.end());
}

// Events -------------------------------------------------------------------------------------

void TouchDispatcher::touchesBegan(const std::vector<std::pair<int, Vec2>>& touches) {
    dispatch(Phase::Began, touches);
}

void TouchDispatcher::touchesMoved(const std::vector<std::pair<int, Vec2>>& touches) {
    dispatch(Phase::Moved, touches);
}

void TouchDispatcher::touchesEnded(const std::vector<std::pair<int, Vec2>>& touches) {
    dispatch(Phase::Ended, touches);
}

void TouchDispatcher::touchesCancelled(const std::vector<std::pair<int, Vec2>>& touches) {
    dispatch(Phase::Cancelled, touches);
}

bool TouchDispatcher::ignoredInBackground(const char* what) const {
    if (inBackground_)
        log("%s ignored: the application is in the background", what);
    return inBackground_;
}

void TouchDispatcher::backKey() {
    if (ignoredInBackground("back key"))
        return;
    ++dispatching_;
    // A copy, because keyBackClicked() may change the list. Layers added meanwhile wait for the
    // next key press.
    std::vector<Layer*> layers = backKeyLayers_;
    for (Layer* layer : layers) {
        // The lookup has to come first: a layer removed by an earlier callback may be destroyed
        // already, and its pointer must not be followed.
        if (!contains(backKeyLayers_, layer) || !layer->isRunning() || !layer->isKeypadEnabled())
            continue;
        std::shared_ptr<Node> hold = keepAlive(layer);
        layer->keyBackClicked();
    }
    --dispatching_;
    if (dispatching_ == 0)
        purgeRemoved();
}

void TouchDispatcher::dispatch(Phase phase, const std::vector<std::pair<int, Vec2>>& touches) {
    if (ignoredInBackground("touch"))
        return;
    Director& director = Engine::current().director();
    std::vector<Touch*> set;
    for (const auto& [id, view] : touches) {
        // The lambda takes its own copy of id, since C++17 does not let it capture a structured
        // binding by name.
        auto sameId = [id = id](const Touch* t) { return t->getId() == id; };
        if (std::any_of(set.begin(), set.end(), sameId))
            continue; // one finger is one touch, even when the front end repeats it
        Vec2 location = director.convertToGL(view);
        if (phase == Phase::Began) {
            if (active_.count(id)) {
                if (dispatching_ > 0)
                    continue; // an outer dispatch still uses the earlier touch of this id
                // The end of the earlier touch never came: whoever holds it hears it cancelled,
                // so a menu is not left with an item pressed.
                dispatch(Phase::Cancelled, {{id, view}});
            }
            // Clears claims and the swallowed mark too, so a new touch with the same id inherits
            // nothing from an older one.
            forgetTouch(id);
            auto touch = std::make_unique<Touch>(id, view, location);
            touch->setStartLocation(location);
            set.push_back(touch.get());
            // Moving the unique_ptr leaves the Touch where it is, so the pointer already put into
            // set stays valid.
            active_[id] = std::move(touch);
        } else {
            auto it = active_.find(id);
            if (it == active_.end())
                continue; // never began (or already ended): nobody is waiting for it
            // Ended and cancelled touches are moved as well, so callbacks see the final position
            // and, as the previous one, the last position before it.
            it->second->moveTo(view, location);
            set.push_back(it->second.get());
        }
    }
    if (set.empty())
        return;

    // The ids are noted now because dispatchTargeted() takes swallowed touches out of set, and
    // those must be forgotten at the end as well.
    std::vector<int> ids;
    for (Touch* t : set)
        ids.push_back(t->getId());

    ++dispatching_;
    dispatchTargeted(phase, set);
    if (!set.empty())
        dispatchLayers(phase, set);
    --dispatching_;

    // Touches are destroyed only after both stages have used them, and not inside a nested call,
    // where an outer dispatch may still point at them.
    if ((phase == Phase::Ended || phase == Phase::Cancelled) && dispatching_ == 0)
        for (int id : ids)
            forgetTouch(id);
    if (dispatching_ == 0)
        purgeRemoved();
}

void TouchDispatcher::dispatchTargeted(Phase phase, std::vector<Touch*>& touches) {
    // Handlers added while this runs wait for the next event; removed ones are only marked.
    std::vector<Targeted*> handlers;
    for (auto& t : targeted_)
        if (!t->removed)
            handlers.push_back(t.get());

    // The loop needs its own copy, since swallowed touches are erased from the caller's list on
    // the way.
    std::vector<Touch*> all = touches;
    for (Touch* touch : all) {
        int id = touch->getId();
        // The mark from the began event lasts for the whole touch: its moves stay hidden from the
        // layers even if the handler that swallowed it has since been removed.
        bool swallowed = swallowed_.count(id) > 0;
        for (Targeted* h : handlers) {
            if (h->removed)
                continue;
            if (phase == Phase::Began) {
                // Only a new touch asks whether the node is running. A handler that has claimed a
                // finger still hears its end after its node stops, and a handler without an owner
                // is not tested.
                if (h->owner && !h->owner->isRunning())
                    continue;
                std::shared_ptr<Node> hold = keepAlive(h->owner);
                if (!h->handler.began || !h->handler.began(*touch))
                    continue;
                h->claimed.push_back(id);
            } else {
                if (!contains(h->claimed, id))
                    continue;
                // The claim is dropped before the callback, so a dispatch started from inside it
                // cannot deliver the end to this handler again.
                if (phase != Phase::Moved)
                    erase(h->claimed, id);
                std::shared_ptr<Node> hold = keepAlive(h->owner);
                const auto& callback = phase == Phase::Moved   ? h->handler.moved
                                       : phase == Phase::Ended ? h->handler.ended
                                                               : h->handler.cancelled;
                if (callback)
                    callback(*touch);
            }
            // Reached only by a handler that claimed the touch. If the first claims without
            // swallowing and the second swallows, both hear it, but a third handler and the layers
            // do not.
            if (h->swallows) {
                swallowed = true;
                break;
            }
        }
        if (swallowed) {
            if (phase == Phase::Began)
                swallowed_.insert(id);
            erase(touches, touch);
        }
    }
}

// Layers claim nothing: each running one gets the whole remaining set in a single call, in the
// order the layers were added.
void TouchDispatcher::dispatchLayers(Phase phase, const std::vector<Touch*>& touches) {
    std::vector<Layer*> layers = layers_;
    for (Layer* layer : layers) {
        if (!contains(layers_, layer) || !layer->isRunning())
            continue;
        std::shared_ptr<Node> hold = keepAlive(layer);
        switch (phase) {
        case Phase::Began:
            layer->onTouchesBegan(touches);
            break;
        case Phase::Moved:
            layer->onTouchesMoved(touches);
            break;
        case Phase::Ended:
            layer->onTouchesEnded(touches);
            break;
        case Phase::Cancelled:
            layer->onTouchesCancelled(touches);
            break;
        }
    }
}

// Frees the entries, so it may run only while dispatching_ is zero; otherwise a dispatch further
// out would be left with dangling pointers.
void TouchDispatcher::purgeRemoved() {
    targeted_.erase(std::remove_if(targeted_.begin(), targeted_.end(),
                                   [](const auto& t) { return t->removed; }),
                    targeted_.end());
}

void TouchDispatcher::forgetTouch(int id) {
    active_.erase(id);
    swallowed_.erase(id);
    for (auto& t : targeted_)
        erase(t->claimed, id);
}

} // namespace engine
