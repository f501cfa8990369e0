#pragma once

#include "engine/base/Geometry.h"

#include <memory>
#include <string>
#include <vector>

struct SDL_Texture;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

// A picture on the renderer. Owns its SDL texture, which SDL frees together with its renderer, so
// every texture must go before the renderer that made it.
class Texture {
public:
    // Decodes PNG (or TIFF) bytes; null with a log line when they are not a picture.
    static std::shared_ptr<Texture> fromImageBytes(SDL_Renderer* renderer,
                                                   const std::vector<unsigned char>& bytes,
                                                   const std::string& name);
    // A blank texture that can be drawn into (render textures).
    static std::shared_ptr<Texture> createTarget(SDL_Renderer* renderer, int width, int height);

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    SDL_Texture* sdl() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return Size(float(width_), float(height_)); }
    const std::string& name() const { return name_; }
    bool isTarget() const { return target_; }

private:
    // The renderer skips blending for pictures without a single see-through texel, and reads
    // the texels of pictures it paints itself.
    friend class Renderer;

    Texture(SDL_Texture* t, int w, int h, std::string name, bool target);

    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    std::string name_;
    bool target_ = false;
    bool opaque_ = false; // every texel fully opaque (never true for render textures)
    // The renderer may lock the texture to read its texels (pictures on the software renderer,
    // which paints turned and stretched pictures itself).
    bool readable_ = false;
};

} // namespace engine
