#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// Base64 as property-list editors write it: line breaks and blanks anywhere, '=' padding at the
// end. False when anything else appears or a character follows the padding.
bool decodePlistBase64(const char* text, size_t size, std::vector<unsigned char>& out);

} // namespace engine
