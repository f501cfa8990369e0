/*
 * Lets the page's script tell the running game that its canvas has a new pixel size, and redraws
 * the current scene to fill it.
 */
#include "CanvasSurface.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/base/Log.h"
#include "engine/render/gles/GlesRenderer.h"

#include <emscripten.h>

bool CanvasSurface::resize(int width, int height) {
    // Both sides must lie in range: 16384 x 1 passes, 16385 x 1 and 0 x 600 do not.
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) {
        engine::log("page: a canvas of %d x %d pixels refused (1 to %d a side)", width, height,
                    kLargestSide);
        return false;
    }
    if (!engine::Engine::exists())
        return false;
    engine::Engine& engine = engine::Engine::current();
    auto* gl = dynamic_cast<engine::GlesRenderer*>(&engine.renderer());
    if (!gl) {
        engine::log("page: the game draws off-screen, not on the canvas; its size stays");
        return false;
    }
    // The size is set before drawing, so the redraw already covers the new buffer.
    gl->setOutputSize(width, height);
    engine.director().drawScene(engine.renderer());
    return true;
}

extern "C" {

EMSCRIPTEN_KEEPALIVE int princess_resize_surface(int width, int height) {
    return CanvasSurface::resize(width, height) ? 1 : 0;
}

} // extern "C"
