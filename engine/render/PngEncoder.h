#pragma once

#include "engine/render/Image.h"

#include <string>
#include <vector>

namespace engine {

// Encodes pixels as a PNG file in memory, alpha kept. False with the reason in why.
bool encodePng(const Image& image, std::vector<unsigned char>& out, std::string& why);

} // namespace engine
