#include "engine/scene/RenderTexture.h"

#include "engine/app/Engine.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

unsigned char toByte(float component) {
    if (!(component > 0)) // also NaN
        return 0;
    return static_cast<unsigned char>(std::lround(std::min(component, 1.0f) * 255.0f));
}

Color4B toColor4B(float r, float g, float b, float a) {
    return Color4B{toByte(r), toByte(g), toByte(b), toByte(a)};
}

} // namespace

// A render texture that could not be made (no size, no memory) is still a node: it shows and
// saves nothing, and says so, so the game never holds a null.
std::shared_ptr<RenderTexture> RenderTexture::create(int width, int height) {
    auto rt = std::make_shared<RenderTexture>();
    rt->init(width, height);
    return rt;
}

RenderTexture::RenderTexture() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

RenderTexture::~RenderTexture() {
    if (drawing_ && Engine::exists())
        end();
}

// The node is the texture's size and anchored in its middle, so its position is the centre of
// the picture and its bounding box is the picture's. SDL textures keep their top row first, as
// drawing into one does (on either renderer), so the sprite shows the pixels the right way up
// without a flip.
bool RenderTexture::init(int width, int height) {
    texture_ = Texture::createTarget(Engine::current().renderer(), width, height);
    if (!texture_)
        return false;
    setContentSize(Size(float(width), float(height)));
    auto sprite = Sprite::createWithTexture(texture_);
    sprite->setPosition(float(width) / 2, float(height) / 2);
    sprite_ = sprite.get();
    addChild(sprite);
    return true;
}

void RenderTexture::begin() {
    if (!texture_ || drawing_)
        return;
    Renderer& renderer = Engine::current().renderer();
    renderer.pushTarget(*texture_);
    drawing_ = renderer.isDrawingIntoTarget();
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    if (drawing_) {
        Engine::current().renderer().clearTarget(toColor4B(r, g, b, a));
        holdsAScene_ = false;
    }
}

// World coordinates land one to one on the texture's pixels, origin at its lower-left corner.
void RenderTexture::drawNode(Node& node) {
    if (!texture_)
        return;
    bool ownBegin = !drawing_;
    if (ownBegin)
        begin();
    Transform worldToPixels{1, 0, 0, -1, 0, float(texture_->height())};
    Node* parent = node.getParent();
    Transform parentToWorld = parent ? parent->nodeToWorldTransform() : Transform::identity();
    node.visit(Engine::current().renderer(), worldToPixels * parentToWorld);
    if (dynamic_cast<Scene*>(&node))
        holdsAScene_ = true;
    if (ownBegin)
        end();
}

void RenderTexture::end() {
    if (!drawing_)
        return;
    Engine::current().renderer().popTarget();
    drawing_ = false;
}

void RenderTexture::clear(float r, float g, float b, float a) {
    if (!texture_)
        return;
    bool ownBegin = !drawing_;
    if (ownBegin)
        begin();
    Engine::current().renderer().clearTarget(toColor4B(r, g, b, a));
    holdsAScene_ = false;
    if (ownBegin)
        end();
}

bool RenderTexture::saveToFile(const std::string& fileName) {
    Files& files = Engine::current().files();
    std::string path = files.writablePath() + fileName;
    if (!texture_) {
        log("picture \"%s\" could not be saved: the render texture has no pixels", path.c_str());
        return false;
    }
    Renderer& renderer = Engine::current().renderer();
    bool ownBegin = !drawing_;
    if (ownBegin)
        begin();
    Image pixels = renderer.readPixels();
    if (ownBegin)
        end();
    // A scene is drawn over an opaque screen: blending's rounding of the alpha where translucent
    // pictures lie (or a scene that leaves a corner bare) is nothing the player ever sees.
    if (holdsAScene_)
        pixels.makeOpaque();
    Files::makeDirectories(files.writablePath());
    return PngFile::save(pixels, path);
}

} // namespace engine
