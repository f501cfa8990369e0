#pragma once

#include "engine/render/Image.h"

#include <string>

namespace engine {

// Where a renderer that may lose its pictures (a GL context that goes with everything on it)
// gets them back by name, so it need not keep a copy of every picture's pixels beside the GPU's.
class PictureSource {
public:
    virtual ~PictureSource() = default;
    // Whether the picture of this name can be had again later.
    virtual bool canDecodeAgain(const std::string& name) const = 0;
    // The picture decoded once more; an empty image (with a log line) when it cannot be had any
    // more, as when its file went away meanwhile.
    virtual Image decodeAgain(const std::string& name) = 0;
};

} // namespace engine
