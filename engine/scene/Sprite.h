#pragma once

#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"

#include <memory>
#include <string>

namespace engine {

class Texture;

// A picture from the content directory (or a rectangle of it). A missing or broken picture gives
// an empty sprite: no size, draws nothing.
class Sprite : public Node {
public:
    static std::shared_ptr<Sprite> create();
    static std::shared_ptr<Sprite> create(const std::string& file);
    // rect is in the picture's pixels, origin top-left, as image editors show it.
    static std::shared_ptr<Sprite> create(const std::string& file, const Rect& rect);
    static std::shared_ptr<Sprite> createWithTexture(std::shared_ptr<Texture> texture);

    Sprite();

    // Changes the picture; the sprite takes the new picture's full size.
    void setTexture(const std::string& file);
    void setTexture(std::shared_ptr<Texture> texture);
    void setTextureRect(const Rect& rect);
    const std::shared_ptr<Texture>& getTexture() const { return texture_; }
    // The file the picture came from, empty when none.
    const std::string& getFileName() const { return fileName_; }
    Rect getTextureRect() const { return textureRect_; }

    void setFlippedX(bool f) { flippedX_ = f; }
    void setFlippedY(bool f) { flippedY_ = f; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void setColor(Color3B c) { color_ = c; }
    Color3B getColor() const { return color_; }
    void setBlendFunc(BlendFunc f) { blend_ = f; }
    BlendFunc getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const Transform& nodeToPixels) override;

private:
    std::shared_ptr<Texture> texture_;
    std::string fileName_;
    Rect textureRect_;
    bool flippedX_ = false, flippedY_ = false;
    Color3B color_;
    BlendFunc blend_ = BlendFunc::alphaNonPremultiplied(); // pictures hold straight alpha
};

} // namespace engine
