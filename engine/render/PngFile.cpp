/*
 * Encodes the whole picture in memory and calls the file writer only if that succeeded, so an
 * empty image or a failed encoding leaves path untouched. Each failure writes its own log line and
 * returns false.
 */
#include "engine/render/PngFile.h"

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/render/PngEncoder.h"

#include <vector>

namespace engine {

bool PngFile::save(const Image& image, const std::string& path) {
    if (image.empty()) {
        log("picture \"%s\" could not be saved: nothing to save", path.c_str());
        return false;
    }
    std::vector<unsigned char> png;
    std::string why;
    if (!encodePng(image, png, why)) {
        log("picture \"%s\" could not be saved: %s", path.c_str(), why.c_str());
        return false;
    }
    if (!Files::writeFileAtomically(path, png.data(), png.size())) {
        log("picture \"%s\" could not be saved: the file could not be written", path.c_str());
        return false;
    }
    return true;
}

} // namespace engine
