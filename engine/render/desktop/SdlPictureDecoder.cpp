// The desktop build decodes PNGs with libpng straight into the picture, with its complaints in
// our log, and the TIFFs particle files may embed with SDL_image.
#include "engine/render/PictureDecoder.h"

#include "engine/base/Log.h"
#include "engine/render/PictureHeader.h"
#include "engine/render/desktop/PngDecoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <tiffio.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

void logTiffMessage(const char* module, const char* format, va_list args) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    log("TIFF picture: %s%s%s", module ? module : "", module ? ": " : "", text);
}

// libtiff speaks through handlers of the whole process; ours send what it says to the log, so
// it is silenced with the rest of it.
bool routeTiffMessagesToTheLog() {
    TIFFSetWarningHandler(logTiffMessage);
    TIFFSetErrorHandler(logTiffMessage);
    return true;
}

// The decoders are loaded once; asking again is harmless.
void loadImageDecoders() {
    static const bool routed = routeTiffMessagesToTheLog();
    (void)routed;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_TIF);
}

Image toImage(SDL_Surface* surface) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba)
        return Image();
    Image image(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.data() + size_t(y) * image.pitch(),
                    static_cast<const unsigned char*>(rgba->pixels) +
                        size_t(y) * size_t(rgba->pitch),
                    image.pitch());
    SDL_FreeSurface(rgba);
    return image;
}

Image decodeWithSdl(const std::vector<unsigned char>& bytes, const std::string& name) {
    loadImageDecoders();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) {
        log("picture \"%s\" could not be decoded: %s", name.c_str(), SDL_GetError());
        return Image();
    }
    SDL_Surface* surface = IMG_Load_RW(rw, 1);
    if (!surface) {
        log("picture \"%s\" could not be decoded: %s", name.c_str(), IMG_GetError());
        return Image();
    }
    Image image = toImage(surface);
    SDL_FreeSurface(surface);
    if (image.empty())
        log("picture \"%s\" could not be decoded: %s", name.c_str(), SDL_GetError());
    return image;
}

} // namespace

Image decodePicture(const std::vector<unsigned char>& bytes, const std::string& name) {
    if (bytes.empty()) {
        log("picture \"%s\" could not be decoded: the file is empty", name.c_str());
        return Image();
    }
    const PictureHeader header = PictureHeader::read(bytes);
    switch (header.kind) {
    case PictureHeader::Kind::Png:
        return PngDecoder::decode(bytes, name);
    case PictureHeader::Kind::Tiff:
        return decodeWithSdl(bytes, name);
    default:
        log("picture \"%s\" could not be decoded: not a PNG or TIFF picture", name.c_str());
        return Image();
    }
}

} // namespace engine
