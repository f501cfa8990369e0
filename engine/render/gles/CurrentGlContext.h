#pragma once

#include <cstdint>

namespace engine {

// Whether a GL ES 2 context is current on this thread: the host's (EGL on a device and in the
// tests), or the page's WebGL context in a browser.
bool isGlContextCurrent();
// Which context is current (0: none), to tell a kept context from a new one.
uintptr_t currentGlContextId();

} // namespace engine
