#include "engine/app/PlatformDefaults.h"

#include "engine/render/Renderer.h"

namespace engine {

// The browser gives everything the page needs; nothing to start.
void PlatformDefaults::startLibraries() {}

// The page makes its WebGL context current before the engine starts.
std::unique_ptr<Renderer> PlatformDefaults::makeRenderer(int width, int height) {
    return Renderer::createForCurrentGlContext(width, height);
}

} // namespace engine
