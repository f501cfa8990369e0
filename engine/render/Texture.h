#pragma once

#include "engine/base/Geometry.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Renderer;

// A picture (or a render texture) on a renderer, which made it and alone draws it. Every texture
// must go before the renderer that made it.
class Texture {
public:
    // Decodes PNG (or TIFF) bytes into a picture of the renderer; null with a log line when they
    // are not a picture.
    static std::shared_ptr<Texture> fromImageBytes(Renderer& renderer,
                                                   const std::vector<unsigned char>& bytes,
                                                   const std::string& name);
    // A blank texture that can be drawn into (render textures).
    static std::shared_ptr<Texture> createTarget(Renderer& renderer, int width, int height);

    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return Size(float(width_), float(height_)); }
    const std::string& name() const { return name_; }
    bool isTarget() const { return target_; }
    // Every texel fully opaque (never true for render textures): blending would change nothing.
    bool isOpaque() const { return opaque_; }

protected:
    Texture(int w, int h, std::string name, bool target, bool opaque)
        : width_(w), height_(h), name_(std::move(name)), target_(target), opaque_(opaque) {}

private:
    int width_ = 0, height_ = 0;
    std::string name_;
    bool target_ = false;
    bool opaque_ = false;
};

} // namespace engine
