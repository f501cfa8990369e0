#pragma once

#include "engine/scene/Node.h"

#include <memory>
#include <string>

namespace engine {

class Sprite;
class Texture;

// An off-screen picture to draw nodes into. World coordinates map one to one onto its pixels,
// with the world origin at its lower-left corner. It shows itself through its sprite, centred on
// its position.
class RenderTexture : public Node {
public:
    static std::shared_ptr<RenderTexture> create(int width, int height);
    RenderTexture();
    ~RenderTexture() override;

    // Between begin() and end(), drawNode() draws a node (and its children) with its world
    // transform into the texture. A whole scene drawn in makes the texture a capture of the
    // screen: it is saved opaque, as the screen shows it, until it is cleared.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void drawNode(Node& node);
    void end();
    // Clears the whole texture to a colour (components 0 to 1).
    void clear(float r, float g, float b, float a);

    // Saves as PNG with alpha under the engine's writable directory (a capture of the screen with
    // every pixel opaque); false (and a log line saying why) when it could not be written.
    bool saveToFile(const std::string& fileName);

    Sprite* getSprite() const { return sprite_; }
    const std::shared_ptr<Texture>& getTexture() const { return texture_; }

private:
    bool init(int width, int height);

    std::shared_ptr<Texture> texture_;
    Sprite* sprite_ = nullptr;
    bool drawing_ = false;
    bool holdsAScene_ = false;
};

} // namespace engine
