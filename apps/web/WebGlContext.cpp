/*
 * Creates a WebGL context for a canvas and ties its lifetime to an object. A context that cannot
 * be made current is destroyed before create returns null. On success the returned object owns the
 * handle.
 */
#include "WebGlContext.h"

#include <emscripten/html5.h>

std::unique_ptr<WebGlContext> WebGlContext::create(const std::string& canvasSelector,
                                                   std::string& why) {
    EmscriptenWebGLContextAttributes attributes;
    // Fills in every default, so it must come before the settings below.
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = false;
    attributes.depth = false;
    attributes.stencil = false;
    attributes.antialias = false;
    // The share reads the screen back after the browser has shown it.
    attributes.preserveDrawingBuffer = true;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle =
        emscripten_webgl_create_context(canvasSelector.c_str(), &attributes);
    // Valid handles are positive; zero or a negative error code means failure.
    if (handle <= 0) {
        why = "the browser gives no WebGL context on " + canvasSelector;
        return nullptr;
    }
    if (emscripten_webgl_make_context_current(handle) != EMSCRIPTEN_RESULT_SUCCESS) {
        emscripten_webgl_destroy_context(handle);
        why = "the WebGL context cannot be made current";
        return nullptr;
    }
    // The constructor is private, which rules out make_unique.
    return std::unique_ptr<WebGlContext>(new WebGlContext(int(handle)));
}

WebGlContext::~WebGlContext() {
    emscripten_webgl_destroy_context(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(handle_));
}
