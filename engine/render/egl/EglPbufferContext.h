#pragma once

#include <memory>
#include <string>

namespace engine {

// A GL ES 2 context of its own with a pbuffer surface, made current on creation: how the GL
// renderer runs without a window or device (Mesa's software EGL, headless), for tests and
// benchmarks. Everything made on it goes with it, as when a device loses its context.
class EglPbufferContext {
public:
    // Null with a reason in *why when there is no EGL display, config or context to be had.
    static std::unique_ptr<EglPbufferContext> create(int width, int height, std::string* why);
    ~EglPbufferContext();
    EglPbufferContext(const EglPbufferContext&) = delete;
    EglPbufferContext& operator=(const EglPbufferContext&) = delete;

    void makeCurrent();
    int width() const { return width_; }
    int height() const { return height_; }

private:
    EglPbufferContext() = default;

    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    int width_ = 0, height_ = 0;
};

} // namespace engine
