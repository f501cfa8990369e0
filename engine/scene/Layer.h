#pragma once

#include "engine/scene/Node.h"

#include <vector>

namespace engine {

class MemberTable;
class Touch;

// A window-sized node that can take touches (all touches of a gesture delivered together) and
// the back key. Layers place their lower-left corner at their position.
class Layer : public Node {
public:
    static std::shared_ptr<Layer> create();
    Layer();
    ~Layer() override;

    bool ignoresAnchorForPosition() const override { return true; }

    // Enabling adds the layer's handler to the touch dispatcher; disabling removes it. The handler
    // gets touches only while the layer is in the running scene.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    virtual void onTouchesBegan(const std::vector<Touch*>& touches);
    virtual void onTouchesMoved(const std::vector<Touch*>& touches);
    virtual void onTouchesEnded(const std::vector<Touch*>& touches);
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches);
    virtual void keyBackClicked();

    // The layer's own members under their names: a scene lists them once, here, and snapshots
    // and node names are taken from that one list. A plain layer has none.
    virtual void listMembers(MemberTable& table);
    // Gives every member node its member's name (and takes it from a node the member no longer
    // holds). Call it after the build and whenever a member is given a new node.
    void nameMembers();

private:
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
};

} // namespace engine
