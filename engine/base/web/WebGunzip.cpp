// The web build's inflater: the browser build has no zlib, so stb_image's decoder does the
// work. The desktop and the device have zlib's (engine/base/zlib/ZlibGunzip.cpp).

#include "engine/base/Gunzip.h"
#include "engine/base/stb/StbInflate.h"

namespace engine {

GunzipResult gunzip(const unsigned char* data, size_t size, std::vector<unsigned char>& out,
                    std::string& why, size_t maxBytes) {
    return StbInflate(maxBytes).gunzip(data, size, out, why);
}

} // namespace engine
