#pragma once

#include "engine/base/Geometry.h"
#include "engine/input/Touch.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace engine {

class Layer;
class Node;

// Single-touch handler callbacks. began returns true to claim the touch: a claimed touch's moves
// and end go to that handler.
struct TargetedTouchHandler {
    std::function<bool(Touch&)> began;
    std::function<void(Touch&)> moved;
    std::function<void(Touch&)> ended;
    std::function<void(Touch&)> cancelled;
};

// Hands touches and the back key to the running scene. Single-touch handlers go first, lowest
// priority number first (ties: the newest first); a swallowing handler that claims a touch takes
// it away from everyone after it. Layers' multi-touch handlers then get the touches nobody
// swallowed. Handlers only hear touches while their node is in the running scene.
class TouchDispatcher {
public:
    TouchDispatcher() = default;
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    void addTargetedHandler(Node* owner, int priority, bool swallows, TargetedTouchHandler h);
    void removeTargetedHandler(Node* owner);
    void addLayer(Layer* layer);
    void removeLayer(Layer* layer);
    void addBackKeyLayer(Layer* layer);
    void removeBackKeyLayer(Layer* layer);
    // Removes every registration of a node that is going away.
    void forget(Node* owner);

    // Events from the front end: touch positions in view pixels (origin top-left).
    void touchesBegan(const std::vector<std::pair<int, Vec2>>& touches);
    void touchesMoved(const std::vector<std::pair<int, Vec2>>& touches);
    void touchesEnded(const std::vector<std::pair<int, Vec2>>& touches);
    void touchesCancelled(const std::vector<std::pair<int, Vec2>>& touches);
    void backKey();

    // While the application is in the background nothing of the game is on screen: touches and
    // the back key that still arrive are dropped (with a log line), so nothing is chosen or opened
    // out of sight.
    void setInBackground(bool inBackground) { inBackground_ = inBackground; }
    bool inBackground() const { return inBackground_; }

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct Targeted {
        Node* owner;
        int priority;
        bool swallows;
        unsigned long order;
        TargetedTouchHandler handler;
        std::vector<int> claimed; // touch ids claimed by this handler
        bool removed = false;
    };
    void dispatch(Phase phase, const std::vector<std::pair<int, Vec2>>& touches);
    void dispatchTargeted(Phase phase, std::vector<Touch*>& touches);
    void dispatchLayers(Phase phase, const std::vector<Touch*>& touches);
    void purgeRemoved();
    // True (with a log line) when the event must be dropped because the application is away.
    bool ignoredInBackground(const char* what) const;
    // Drops every trace of a touch id (its end, or a new begin for an id never ended).
    void forgetTouch(int id);

    std::vector<std::unique_ptr<Targeted>> targeted_;
    std::vector<Layer*> layers_;
    std::vector<Layer*> backKeyLayers_;
    std::map<int, std::unique_ptr<Touch>> active_;
    std::set<int> swallowed_; // touches a swallowing handler took, until they end
    unsigned long nextOrder_ = 0;
    int dispatching_ = 0;
    bool inBackground_ = false;
};

} // namespace engine
