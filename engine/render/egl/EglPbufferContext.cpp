/*
 * Builds a GL ES 2 context with an off-screen surface, step by step: display, API, config,
 * context, surface. Each step needs the one before, and a failure ends create() with null and a
 * reason that carries EGL's error code. The finished object owns the context and surface, and its
 * destructor releases both.
 */
#include "engine/render/egl/EglPbufferContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>

namespace engine {

namespace {

// Mesa's surfaceless platform needs no display server; the default display is the fallback.
EGLDisplay headlessDisplay() {
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // Having the function does not prove that the platform is supported, so EGL_NO_DISPLAY from it
    // also leads to the default display.
    if (getPlatformDisplay) {
        EGLDisplay display =
            getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display != EGL_NO_DISPLAY)
            return display;
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

// eglGetError() reports the latest EGL call on this thread and resets the code, so this must run
// straight after the call that failed.
std::string eglFailure(const char* what) {
    char code[16];
    snprintf(code, sizeof code, "0x%04x", unsigned(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

} // namespace

std::unique_ptr<EglPbufferContext> EglPbufferContext::create(int width, int height,
                                                             std::string* why) {
    auto fail = [why](const std::string& reason) {
        if (why)
            *why = reason;
        return nullptr;
    };
    if (width <= 0 || height <= 0)
        return fail("no pbuffer without pixels");
    EGLDisplay display = headlessDisplay();
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
        return fail(eglFailure("eglInitialize"));
    if (!eglBindAPI(EGL_OPENGL_ES_API))
        return fail(eglFailure("eglBindAPI"));
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // EGL counts finding no matching config as success, hence the check on the number as well.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configs) || configs < 1)
        return fail(eglFailure("eglChooseConfig"));
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT)
        return fail(eglFailure("eglCreateContext"));
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE) {
        // The reason is taken before the context is destroyed, as that call would replace the
        // error code.
        std::string reason = eglFailure("eglCreatePbufferSurface");
        eglDestroyContext(display, context);
        return fail(reason);
    }
    // The constructor is private, which rules out std::make_unique. From here on the destructor
    // cleans up.
    std::unique_ptr<EglPbufferContext> out(new EglPbufferContext());
    out->display_ = display;
    out->context_ = context;
    out->surface_ = surface;
    out->width_ = width;
    out->height_ = height;
    out->makeCurrent();
    return out;
}

EglPbufferContext::~EglPbufferContext() {
    EGLDisplay display = display_;
    // Unbinds only its own context, leaving another current one alone; EGL puts off destroying a
    // context for as long as it is current. The display is not terminated, since that would also
    // end other contexts on it.
    if (eglGetCurrentContext() == context_)
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroySurface(display, surface_);
    eglDestroyContext(display, context_);
}

void EglPbufferContext::makeCurrent() {
    eglMakeCurrent(display_, surface_, surface_, context_);
}

} // namespace engine
