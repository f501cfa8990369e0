#include "engine/render/gles/CurrentGlContext.h"

#include <EGL/egl.h>

namespace engine {

bool isGlContextCurrent() {
    return eglGetCurrentContext() != EGL_NO_CONTEXT;
}

} // namespace engine
