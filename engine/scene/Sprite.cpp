#include "engine/scene/Sprite.h"

#include "engine/app/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::create() {
    return std::make_shared<Sprite>();
}

std::shared_ptr<Sprite> Sprite::create(const std::string& file) {
    auto sprite = create();
    sprite->setTexture(file);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::create(const std::string& file, const Rect& rect) {
    auto sprite = create(file);
    // A missing picture stays an empty sprite rather than an empty rectangle of some size.
    if (sprite->texture_)
        sprite->setTextureRect(rect);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(std::shared_ptr<Texture> texture) {
    auto sprite = create();
    sprite->setTexture(std::move(texture));
    return sprite;
}

Sprite::Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

// The asked-for name is kept even when the picture is missing, so a dump shows what the game
// wanted to show.
void Sprite::setTexture(const std::string& file) {
    setTexture(Engine::current().textureCache().addImage(file));
    fileName_ = file;
}

void Sprite::setTexture(std::shared_ptr<Texture> texture) {
    texture_ = std::move(texture);
    fileName_ = texture_ ? texture_->name() : std::string();
    setTextureRect(texture_ ? Rect(0, 0, texture_->size().width, texture_->size().height) : Rect());
}

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const Transform& nodeToPixels) {
    Size quad = getContentSize();
    if (!texture_ || quad.width <= 0 || quad.height <= 0)
        return;
    // Fully transparent, it would change no pixel; only the eraser works at any opacity.
    if (getOpacity() == 0 && !(blend_ == BlendFunc::clear()))
        return;
    Color4B colour{color_.r, color_.g, color_.b, getOpacity()};
    renderer.drawTexture(*texture_, textureRect_, quad, nodeToPixels, colour, blend_, flippedX_,
                         flippedY_);
}

} // namespace engine
