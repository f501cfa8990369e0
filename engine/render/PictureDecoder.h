#pragma once

#include "engine/render/Image.h"

#include <string>
#include <vector>

namespace engine {

// Turns picture file bytes into pixels. Pictures are PNG; particle files may embed TIFF, which
// the desktop build reads and the web page and the device do not. The declared size is checked
// against the picture limits before anything is decoded. An empty image, with a log line naming
// the picture and why, when the bytes are not a picture this build reads.
Image decodePicture(const std::vector<unsigned char>& bytes, const std::string& name);

} // namespace engine
