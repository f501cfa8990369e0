#include "engine/render/PngFile.h"

#include "engine/base/Files.h"
#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <vector>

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

bool encode(SDL_Surface* surface, std::vector<unsigned char>& out, std::string& why) {
    SDL_RWops* rw = MemoryWriter::open(out);
    if (!rw) {
        why = SDL_GetError();
        return false;
    }
    if (IMG_SavePNG_RW(surface, rw, 1) != 0 || out.empty()) {
        why = IMG_GetError();
        return false;
    }
    return true;
}

} // namespace

bool PngFile::save(SDL_Surface* surface, const std::string& path) {
    if (!surface) {
        log("picture \"%s\" could not be saved: nothing to save", path.c_str());
        return false;
    }
    std::vector<unsigned char> png;
    std::string why;
    if (!encode(surface, png, why)) {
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
