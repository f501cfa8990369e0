/*
 * Asks Emscripten which WebGL context is current; a handle of 0 means there is none.
 */
#include "engine/render/gles/CurrentGlContext.h"

#include <emscripten/html5.h>

namespace engine {

bool isGlContextCurrent() {
    return emscripten_webgl_get_current_context() != 0;
}

uintptr_t currentGlContextId() {
    return static_cast<uintptr_t>(emscripten_webgl_get_current_context());
}

} // namespace engine
