#include "engine/render/TextureCache.h"

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/render/PictureFileLimit.h"
#include "engine/render/PictureHeader.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <iterator>

namespace engine {

TextureCache::TextureCache(Files& files, Renderer& renderer) : files_(files), renderer_(renderer) {}

std::shared_ptr<Texture> TextureCache::addImage(const std::string& file) {
    auto found = textures_.find(file);
    if (found != textures_.end())
        return found->second;
    // A broken picture is reported once; asking again costs nothing and says nothing.
    if (failed_.count(file))
        return nullptr;
    ContentRead read = files_.readContent(file, PictureFileLimit::limit());
    if (!read) {
        if (!read.refused())
            log("picture \"%s\" is missing", file.c_str());
        failed_[file] = true;
        return nullptr;
    }
    return addImageBytes(file, read.bytes);
}

std::shared_ptr<Texture> TextureCache::addImageBytes(const std::string& key,
                                                     const std::vector<unsigned char>& bytes) {
    auto found = textures_.find(key);
    if (found != textures_.end())
        return found->second;
    if (failed_.count(key))
        return nullptr;
    auto texture = decode(key, bytes);
    if (!texture) {
        failed_[key] = true;
        return nullptr;
    }
    textures_[key] = texture;
    return texture;
}

// The declared size is checked before anything is decoded: a few kilobytes may declare a picture
// of gigabytes.
std::shared_ptr<Texture> TextureCache::decode(const std::string& key,
                                              const std::vector<unsigned char>& bytes) {
    const PictureHeader header = PictureHeader::read(bytes);
    // libpng reads a PNG whose header is broken and says why; a TIFF is only handed to its
    // decoder once its size is known.
    if (header.kind == PictureHeader::Kind::Tiff && !header.sizeKnown) {
        log("picture \"%s\" could not be decoded: its TIFF directory cannot be read", key.c_str());
        return nullptr;
    }
    if (header.sizeKnown && !header.withinLimit()) {
        log("picture \"%s\" is %u x %u pixels, more than %s; refused", key.c_str(), header.width,
            header.height, PictureHeader::limitText().c_str());
        return nullptr;
    }
    return Texture::fromImageBytes(renderer_, bytes, key);
}

bool TextureCache::contains(const std::string& file) const {
    return textures_.count(file) > 0;
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    failed_.clear();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();)
        it = it->second.use_count() == 1 ? textures_.erase(it) : std::next(it);
    failed_.clear();
}

} // namespace engine
