// What the page's script calls: the events of the page and the test hooks, each on the page
// object the script was handed at start (no state of its own here).
#include "WebPage.h"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

WebPage& page(void* handle) {
    return *static_cast<WebPage*>(handle);
}

// An answer handed to the script as text of its own, which the script frees once read.
char* answer(const std::string& text) {
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    if (out)
        std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void princess_touch(void* handle, int phase, int id, double x, double y) {
    page(handle).touch(phase, id, x, y);
}

EMSCRIPTEN_KEEPALIVE void princess_back_key(void* handle) {
    page(handle).backKey();
}

EMSCRIPTEN_KEEPALIVE void princess_hidden(void* handle) {
    page(handle).hidden();
}

EMSCRIPTEN_KEEPALIVE void princess_visible(void* handle) {
    page(handle).visible();
}

EMSCRIPTEN_KEEPALIVE void princess_animation_frame(void* handle, double now) {
    page(handle).animationFrame(now);
}

EMSCRIPTEN_KEEPALIVE void princess_advance(void* handle, int frames) {
    page(handle).advance(frames);
}

EMSCRIPTEN_KEEPALIVE double princess_frames(void* handle) {
    return double(page(handle).framesStepped());
}

EMSCRIPTEN_KEEPALIVE char* princess_centre_of(void* handle, const char* name) {
    return answer(page(handle).centreOf(name).dump());
}

EMSCRIPTEN_KEEPALIVE int princess_native_method(void* handle, const char* method,
                                                const char* argument) {
    return page(handle).callNativeMethod(method, argument) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void princess_dump(void* handle) {
    page(handle).dump();
}

EMSCRIPTEN_KEEPALIVE char* princess_recording(void* handle) {
    return answer(page(handle).recording());
}

} // extern "C"
