#pragma once

#include "engine/render/Image.h"

#include <string>

namespace engine {

// Writes pictures as PNG files, alpha kept. The file appears under its name only once it is
// complete (written beside it and renamed), so a crash never leaves half a picture.
class PngFile {
public:
    // False with a log line saying why when the file could not be written.
    static bool save(const Image& image, const std::string& path);
};

} // namespace engine
