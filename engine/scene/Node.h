#pragma once

#include "engine/base/Geometry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Action;
class Renderer;
class Touch;

// The base of everything in a scene: a transform, children drawn in z order, actions and timers.
// Nodes are owned by their parents through shared pointers; members of a scene that point at their
// own children use plain pointers, since the parent keeps those children alive.
class Node : public std::enable_shared_from_this<Node> {
public:
    using TimerCallback = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::shared_ptr<Node> create();

    // The class name as the simulator reports it ("Sprite", "WelCome_Scene"), without namespace.
    std::string className() const;

    // Hierarchy -----------------------------------------------------------------------------
    void addChild(std::shared_ptr<Node> child);
    void addChild(std::shared_ptr<Node> child, int zOrder);
    void addChild(std::shared_ptr<Node> child, int zOrder, int tag);
    // Removing stops the child's actions and timers and, if it was running, calls its onExit.
    void removeChild(Node* child);
    void removeChildByTag(int tag);
    void removeFromParent();
    void removeAllChildren();
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // In drawing order: ascending z, ties in order of adding.
    std::vector<Node*> childrenInDrawOrder() const;
    const std::vector<std::shared_ptr<Node>>& getChildren() const { return children_; }
    Node* getParent() const { return parent_; }

    // Geometry ------------------------------------------------------------------------------
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(x, position_.y); }
    void setPositionY(float y) { setPosition(position_.x, y); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    void setAnchorPoint(Vec2 a);
    Vec2 getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(Size s);
    Size getContentSize() const { return contentSize_; }

    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, scaleY_); }
    void setScaleY(float sy) { setScale(scaleX_, sy); }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The uniform scale; meaningful when x and y agree.
    float getScale() const { return scaleX_; }

    // Degrees; positive turns clockwise on screen.
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return zOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(unsigned char o) { opacity_ = o; }
    unsigned char getOpacity() const { return opacity_; }

    // Layers, scenes and menus place their lower-left corner at their position; sprites and menu
    // items place their anchor there. Both scale and rotate around the anchor.
    virtual bool ignoresAnchorForPosition() const { return false; }

    Transform nodeToParentTransform() const;
    Transform nodeToWorldTransform() const;
    Transform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch& touch) const;
    // The content rectangle under the node-to-parent transform, in the parent's space.
    Rect boundingBox() const;
    // The same box in world space.
    Rect worldBoundingBox() const;

    // Actions -------------------------------------------------------------------------------
    // Starts an action on this node; it runs only while the node is in the running scene.
    Action* runAction(std::shared_ptr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    size_t numberOfRunningActions() const;

    // Timers --------------------------------------------------------------------------------
    // A timer is known by its key. interval 0 runs every frame; repeat n runs n + 1 times;
    // kRepeatForever runs until unscheduled. Scheduling a repeating key that already runs only
    // changes its interval; scheduling a one-shot key that is still pending does nothing.
    void schedule(const std::string& key, TimerCallback callback, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    void scheduleOnce(const std::string& key, TimerCallback callback, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Runs update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    // Life cycle ----------------------------------------------------------------------------
    // Called when the node (through its parents) joins or leaves the running scene. Subclasses
    // call the base version.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }

    // Drawing -------------------------------------------------------------------------------
    // Draws this node and its children. parentToPixels maps the parent's space onto the target.
    virtual void visit(Renderer& renderer, const Transform& parentToPixels);
    // Draws this node alone, with nodeToPixels mapping its own space onto the target.
    virtual void draw(Renderer& renderer, const Transform& nodeToPixels);

protected:
    // Called when the content size, anchor or transform changes (sprites cache their quads).
    virtual void transformChanged() {}

private:
    void insertChild(std::shared_ptr<Node> child, int zOrder, int tag);
    void detachChild(size_t index);
    // Re-sorts children by z, ties by arrival (after a child's z changed).
    void sortChildren();
    // A removed node and its subtree stop every action and timer.
    void stopAllActionsAndTimersRecursively();

    Node* parent_ = nullptr;
    std::vector<std::shared_ptr<Node>> children_;
    std::vector<unsigned long> childArrival_; // order of adding, parallel to children_
    unsigned long nextArrival_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    int zOrder_ = 0;
    int tag_ = -1;
    std::string name_;
    bool visible_ = true;
    unsigned char opacity_ = 255;
    bool running_ = false;
};

} // namespace engine
