/*
 * Starts SDL and the PNG loader and makes an off-screen renderer; a library that fails to start is
 * reported on stderr and the program carries on.
 */
#include "engine/app/PlatformDefaults.h"

#include "engine/render/desktop/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

namespace engine {

void PlatformDefaults::startLibraries() {
    if (SDL_Init(0) != 0)
        std::fprintf(stderr, "engine: SDL_Init failed: %s\n", SDL_GetError());
    // IMG_Init returns the formats now ready, hence the mask.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        std::fprintf(stderr, "engine: IMG_Init failed: %s\n", IMG_GetError());
}

std::unique_ptr<Renderer> PlatformDefaults::makeRenderer(int width, int height) {
    return SdlRenderer::offScreen(width, height);
}

} // namespace engine
