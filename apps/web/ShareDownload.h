#pragma once

namespace engine {
class Engine;
} // namespace engine

// The title's share hands the captured picture to the Java side's share sheet; the page has no
// share sheet, so it offers the picture as a download instead.
namespace ShareDownload {
void follow(engine::Engine& engine);
} // namespace ShareDownload
