#pragma once

#include "engine/scene/Node.h"

#include <vector>

namespace engine {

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

private:
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
};

} // namespace engine
