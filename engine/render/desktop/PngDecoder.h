#pragma once

#include "engine/render/Image.h"

#include <string>
#include <vector>

namespace engine {

// Decodes a PNG with libpng straight into the engine's picture, 8-bit RGBA whatever its colour
// type and depth. libpng's warnings and errors reach our log, naming the picture; the declared
// size is checked against the picture limits before a row is decoded.
class PngDecoder {
public:
    // An empty image (with a log line) when the picture cannot be decoded or is over the limit.
    static Image decode(const std::vector<unsigned char>& png, const std::string& name);
};

} // namespace engine
