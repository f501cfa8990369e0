#include "engine/app/PlatformDefaults.h"

#include "engine/render/Renderer.h"
#include "engine/render/egl/OffScreenGlesRenderer.h"
#include "engine/render/gles/CurrentGlContext.h"

namespace engine {

// Everything a device build draws and decodes with comes with the system; nothing to start.
void PlatformDefaults::startLibraries() {}

// The host has made its surface's context current before the engine starts. A front end with
// no surface (the simulator, the tests) gets a context of its own off screen.
std::unique_ptr<Renderer> PlatformDefaults::makeRenderer(int width, int height) {
    if (isGlContextCurrent())
        return Renderer::createForCurrentGlContext(width, height);
    return OffScreenGlesRenderer::create(width, height);
}

} // namespace engine
