// The desktop build encodes PNGs with SDL_image.
#include "engine/render/PngEncoder.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

namespace {

// An SDL stream that appends everything written to it to a byte vector, so the PNG encoder can
// write into memory and the file is written (and synced) in one go.
struct MemoryWriter {
    static SDL_RWops* open(std::vector<unsigned char>& out) {
        SDL_RWops* rw = SDL_AllocRW();
        if (!rw)
            return nullptr;
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = &out;
        rw->size = [](SDL_RWops* ops) -> Sint64 { return Sint64(bytes(ops).size()); };
        rw->seek = [](SDL_RWops* ops, Sint64, int) -> Sint64 { return Sint64(bytes(ops).size()); };
        rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        rw->write = [](SDL_RWops* ops, const void* data, size_t size, size_t count) -> size_t {
            const auto* p = static_cast<const unsigned char*>(data);
            bytes(ops).insert(bytes(ops).end(), p, p + size * count);
            return count;
        };
        rw->close = [](SDL_RWops* ops) -> int {
            SDL_FreeRW(ops);
            return 0;
        };
        return rw;
    }
    static std::vector<unsigned char>& bytes(SDL_RWops* ops) {
        return *static_cast<std::vector<unsigned char>*>(ops->hidden.unknown.data1);
    }
};

} // namespace

bool encodePng(const Image& image, std::vector<unsigned char>& out, std::string& why) {
    out.clear();
    if (image.empty()) {
        why = "nothing to encode";
        return false;
    }
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<unsigned char*>(image.data()), image.width(), image.height(), 32,
        int(image.pitch()), SDL_PIXELFORMAT_RGBA32);
    if (!view) {
        why = SDL_GetError();
        return false;
    }
    SDL_RWops* rw = MemoryWriter::open(out);
    if (!rw) {
        why = SDL_GetError();
        SDL_FreeSurface(view);
        return false;
    }
    const bool saved = IMG_SavePNG_RW(view, rw, 1) == 0 && !out.empty();
    SDL_FreeSurface(view);
    if (!saved)
        why = IMG_GetError();
    return saved;
}

} // namespace engine
