/*
 * Answers from EGL which context is current on the calling thread, if any.
 */
#include "engine/render/gles/CurrentGlContext.h"

#include <EGL/egl.h>

namespace engine {

bool isGlContextCurrent() {
    return eglGetCurrentContext() != EGL_NO_CONTEXT;
}

uintptr_t currentGlContextId() {
    return reinterpret_cast<uintptr_t>(eglGetCurrentContext());
}

} // namespace engine
