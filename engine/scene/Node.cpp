/*
 * Maintains the scene tree and passes entering, leaving and drawing down through it. A parent owns
 * its children through shared pointers, while a child points back with a raw parent_. children_
 * stays sorted by z and then by arrival, with childArrival_ in the same order, so drawing can walk
 * it directly. Actions and timers live in engine services under the node's address: entering
 * resumes them, leaving pauses them, and removal from the parent or destruction clears them.
 * Transforms are computed on request by chaining up through the parents.
 */
#include "engine/scene/Node.h"

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/app/Engine.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/schedule/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <numeric>
#include <typeinfo>

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
const char* const kUpdateKey = "update";

// Makes a readable class name: "N6engine4NodeE" becomes "engine::Node" and then "Node". If
// demangling fails, the raw name is used.
std::string demangle(const char* mangled) {
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && readable) ? readable : mangled;
    // The demangler allocates its result with malloc, so it is released with free; on failure the
    // pointer is null, which free accepts.
    std::free(readable);
    const std::string prefix = "engine::";
    if (name.compare(0, prefix.size(), prefix) == 0)
        name.erase(0, prefix.size());
    return name;
}

// Turns clockwise on screen (y up) by the given degrees.
Transform clockwiseRotation(float degrees) {
    if (degrees == 0.0f)
        return Transform::identity();
    double radians = degrees * kPi / 180.0;
    float c = static_cast<float>(std::cos(radians));
    float s = static_cast<float>(std::sin(radians));
    return {c, -s, s, c, 0, 0};
}

} // namespace

Node::Node() = default;

Node::~Node() {
    // Someone else may still hold a child, which must not be left pointing at a destroyed parent.
    for (auto& child : children_)
        child->parent_ = nullptr;
    if (!Engine::exists())
        return;
    Engine& engine = Engine::current();
    // These services know the node by its raw address, so every entry has to go before the memory
    // can be reused by another node.
    engine.actionManager().removeAllActionsFromTarget(this);
    engine.scheduler().unscheduleAllForTarget(this);
    engine.touches().forget(this);
}

std::shared_ptr<Node> Node::create() {
    return std::make_shared<Node>();
}

std::string Node::className() const {
    // typeid on the object itself gives the most derived class, so subclasses are named without
    // overriding this.
    return demangle(typeid(*this).name());
}

// Hierarchy -----------------------------------------------------------------------------------

void Node::addChild(std::shared_ptr<Node> child) {
    // The child is copied, not moved, because its z and tag are read in the same call and
    // arguments have no fixed order: a move could empty the pointer before they are read. The
    // overload with both values given has no such reads and can move. A null child is ignored.
    if (child)
        insertChild(child, child->zOrder_, child->tag_);
}

void Node::addChild(std::shared_ptr<Node> child, int zOrder) {
    if (child)
        insertChild(child, zOrder, child->tag_);
}

void Node::addChild(std::shared_ptr<Node> child, int zOrder, int tag) {
    if (child)
        insertChild(std::move(child), zOrder, tag);
}

void Node::insertChild(std::shared_ptr<Node> child, int zOrder, int tag) {
    // Adding does not move a node between parents; it has to be removed from the old one first.
    if (child->parent_) {
        log("Node: a %s already has a parent; not added again", child->className().c_str());
        return;
    }
    if (child.get() == this) {
        log("Node: a node cannot be its own child");
        return;
    }
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    // Arrival numbers only grow, so they record the order of adding among children of equal z.
    unsigned long arrival = nextArrival_++;
    // The newest arrival goes after every child of the same or lower z.
    size_t at = children_.size();
    // With children at z 0, 0 and 1, a new child of z 0 starts at index 3, steps back over the 1
    // and stops at index 2.
    while (at > 0 && children_[at - 1]->zOrder_ > zOrder)
        --at;
    children_.insert(children_.begin() + static_cast<long>(at), child);
    // Must match every change to children_, because sortChildren() reads both lists by the same
    // index.
    childArrival_.insert(childArrival_.begin() + static_cast<long>(at), arrival);
    // Comes last, so onEnter() already finds its parent and its place among the siblings.
    if (running_)
        child->onEnter();
}

void Node::removeChild(Node* child) {
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            detachChild(i);
            return;
        }
    }
}

void Node::detachChild(size_t index) {
    // Held until the end, so a node whose own callback removes it survives the call.
    std::shared_ptr<Node> child = children_[index];
    // onExit() runs while the child is still attached, so its code can still reach the parent.
    if (child->running_)
        child->onExit();
    // Goes beyond the pause made by onExit(): the whole subtree loses its actions and timers, so
    // adding the node again later does not resume them.
    child->stopAllActionsAndTimersRecursively();
    // onExit may have rearranged the children; find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    // The child's onExit() may already have detached it, and then there is nothing left to erase.
    if (it == children_.end())
        return;
    size_t at = static_cast<size_t>(it - children_.begin());
    children_.erase(it);
    childArrival_.erase(childArrival_.begin() + static_cast<long>(at));
    child->parent_ = nullptr;
}

void Node::stopAllActionsAndTimersRecursively() {
    // While the engine takes its services down there is nothing left to stop.
    if (!Engine::exists())
        return;
    stopAllActions();
    unscheduleAllCallbacks();
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->stopAllActionsAndTimersRecursively();
}

void Node::removeChildByTag(int tag) {
    if (Node* child = getChildByTag(tag))
        removeChild(child);
}

void Node::removeFromParent() {
    if (parent_)
        parent_->removeChild(this);
}

void Node::removeAllChildren() {
    // A copy is walked because each removal changes children_. It also keeps the nodes alive, and
    // one that has already left is simply not found by removeChild().
    std::vector<std::shared_ptr<Node>> leaving = children_;
    for (const auto& child : leaving)
        removeChild(child.get());
}

Node* Node::getChildByTag(int tag) const {
    // Searches direct children only and returns the first match in draw order, so
    // removeChildByTag() takes out one child even when several share the tag.
    for (const auto& child : children_)
        if (child->tag_ == tag)
            return child.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (const auto& child : children_)
        if (child->name_ == name)
            return child.get();
    return nullptr;
}

std::vector<Node*> Node::childrenInDrawOrder() const {
    // The list is a snapshot of plain pointers: it is unaffected by later changes to the tree, but
    // does not keep the nodes alive.
    std::vector<Node*> ordered;
    ordered.reserve(children_.size());
    for (const auto& child : children_)
        ordered.push_back(child.get());
    return ordered;
}

void Node::setLocalZOrder(int z) {
    if (z == zOrder_)
        return;
    zOrder_ = z;
    if (parent_)
        parent_->sortChildren();
}

void Node::sortChildren() {
    std::vector<size_t> order(children_.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [this](size_t l, size_t r) {
        if (children_[l]->zOrder_ != children_[r]->zOrder_)
            return children_[l]->zOrder_ < children_[r]->zOrder_;
        // std::sort does not preserve the order of equal elements, so arrival decides ties. If A,
        // B and C share z 0 and A goes to 1 and back, the order becomes B, C, A and then A, B, C
        // again.
        return childArrival_[l] < childArrival_[r];
    });
    std::vector<std::shared_ptr<Node>> children;
    std::vector<unsigned long> arrival;
    children.reserve(order.size());
    arrival.reserve(order.size());
    for (size_t i : order) {
        children.push_back(children_[i]);
        arrival.push_back(childArrival_[i]);
    }
    children_.swap(children);
    childArrival_.swap(arrival);
}

// Geometry ------------------------------------------------------------------------------------

void Node::setPosition(Vec2 p) {
    // Each geometry setter stores its value before calling transformChanged(), so the hook sees
    // the new state.
    position_ = p;
    transformChanged();
}

void Node::setAnchorPoint(Vec2 a) {
    anchor_ = a;
    transformChanged();
}

void Node::setContentSize(Size s) {
    contentSize_ = s;
    transformChanged();
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    transformChanged();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformChanged();
}

Transform Node::nodeToParentTransform() const {
    Vec2 anchorInPoints(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
    // A node that ignores its anchor for position has its unscaled lower-left corner at position_,
    // so the pivot is moved up and right by the anchor offset. Scaling and rotation still turn
    // about the anchor.
    Vec2 pivot = ignoresAnchorForPosition() ? position_ + anchorInPoints : position_;
    // Read from right to left: bring the anchor to the origin, scale, rotate, then move to the
    // pivot. For a 100 x 50 node anchored at its centre, at position (200, 100) and scale 2, the
    // corner (0, 0) goes to (-50, -25), then (-100, -50), and ends at (100, 50).
    return Transform::translation(pivot.x, pivot.y) * clockwiseRotation(rotation_) *
           Transform::scaling(scaleX_, scaleY_) *
           Transform::translation(-anchorInPoints.x, -anchorInPoints.y);
}

Transform Node::nodeToWorldTransform() const {
    Transform t = nodeToParentTransform();
    // Each parent's transform is put on the left, so it applies after those of the nodes below it.
    for (const Node* p = parent_; p; p = p->parent_)
        t = p->nodeToParentTransform() * t;
    return t;
}

Transform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertTouchToNodeSpace(const Touch& touch) const {
    return convertToNodeSpace(touch.getLocation());
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

Rect Node::worldBoundingBox() const {
    return nodeToWorldTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

// Actions -------------------------------------------------------------------------------------

Action* Node::runAction(std::shared_ptr<Action> action) {
    if (!action)
        return nullptr;
    Action* raw = action.get();
    // An action given to a node that is not running starts paused, and onEnter() resumes it. The
    // manager takes the shared pointer, so the returned raw pointer does not keep the action
    // alive.
    Engine::current().actionManager().addAction(std::move(action), this, !running_);
    return raw;
}

void Node::stopAllActions() {
    Engine::current().actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (action)
        Engine::current().actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Engine::current().actionManager().removeActionByTag(tag, this);
}

size_t Node::numberOfRunningActions() const {
    return Engine::current().actionManager().numberOfRunningActionsInTarget(
        const_cast<Node*>(this));
}

// Timers --------------------------------------------------------------------------------------

void Node::schedule(const std::string& key, TimerCallback callback, float interval, unsigned repeat,
                    float delay) {
    // Paused at first if the node is not running, as with actions.
    Engine::current().scheduler().schedule(this, key, std::move(callback), interval, repeat, delay,
                                           !running_);
}

void Node::scheduleOnce(const std::string& key, TimerCallback callback, float delay) {
    schedule(key, std::move(callback), 0, 0, delay);
}

void Node::unschedule(const std::string& key) {
    Engine::current().scheduler().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    return Engine::current().scheduler().isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() {
    Engine::current().scheduler().unscheduleAllForTarget(this);
}

void Node::scheduleUpdate() {
    // Shares the key space of schedule(), so other timers on this node should not use "update".
    // The callback holds a raw pointer to the node, which is why the destructor must unschedule
    // it.
    schedule(kUpdateKey, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    unschedule(kUpdateKey);
}

void Node::update(float) {}

// Life cycle ----------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are visited, so a child added by one of their callbacks is entered
    // at once by insertChild(). The running_ test below then keeps any child from being entered
    // twice.
    running_ = true;
    Engine& engine = Engine::current();
    engine.scheduler().resumeTarget(this);
    engine.actionManager().resumeTarget(this);
    // A child's onEnter may add or remove siblings: walk a copy and skip the ones that left.
    std::vector<std::shared_ptr<Node>> entering = children_;
    for (const auto& child : entering)
        if (child->parent_ == this && !child->running_)
            child->onEnter();
}

void Node::onExit() {
    // Children leave before their parent, the reverse of entering, so running_ is still true for
    // the parent during their onExit(). The copy keeps each child alive if a callback removes it.
    std::vector<std::shared_ptr<Node>> leaving = children_;
    for (const auto& child : leaving)
        if (child->parent_ == this && child->running_)
            child->onExit();
    running_ = false;
    Engine& engine = Engine::current();
    engine.scheduler().pauseTarget(this);
    engine.actionManager().pauseTarget(this);
}

// Drawing -------------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const Transform& parentToPixels) {
    // Returning here hides the whole subtree, whatever the children's own flags say.
    if (!visible_)
        return;
    Transform toPixels = parentToPixels * nodeToParentTransform();
    size_t i = 0;
    // Children with negative z are drawn behind the node itself. As the list is sorted they come
    // first: with z -1, 0 and 3 this loop stops at index 1, the node draws, and the second loop
    // continues from there.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i)
        children_[i]->visit(renderer, toPixels);
    draw(renderer, toPixels);
    for (; i < children_.size(); ++i)
        children_[i]->visit(renderer, toPixels);
}

void Node::draw(Renderer&, const Transform&) {}

} // namespace engine
