#pragma once

#include <memory>

namespace engine {

class Renderer;

// What differs between the builds when an engine starts: the libraries to start first, and
// the renderer used when the front end brings none (off-screen software drawing on the desktop;
// the page's WebGL context on the web; on a device the host's GL ES 2 context, or one of its own
// off screen).
namespace PlatformDefaults {
// Safe to call again: every library only counts up.
void startLibraries();
std::unique_ptr<Renderer> makeRenderer(int width, int height);
} // namespace PlatformDefaults

} // namespace engine
