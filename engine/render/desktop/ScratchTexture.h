#pragma once

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// A streaming texture the renderer paints pictures into before SDL blends them onto the target.
// It grows to the largest block it has held and is then reused, so drawing allocates nothing.
// SDL frees textures together with their renderer: release() must run before the renderer goes.
class ScratchTexture {
public:
    ScratchTexture() = default;
    ~ScratchTexture() { release(); }
    ScratchTexture(const ScratchTexture&) = delete;
    ScratchTexture& operator=(const ScratchTexture&) = delete;

    // Holds at least width x height pixels; false with a log line when SDL cannot make it.
    bool ensure(SDL_Renderer* renderer, int width, int height);
    void release();
    SDL_Texture* sdl() const { return texture_; }

private:
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
};

} // namespace engine
