/*
 * Turns file names and byte keys into shared textures. addImage() and addImageBytes() answer from
 * textures_ or failed_ when the name is in either, and decode otherwise. File reads and given
 * bytes meet in addDecoded(), which records what decode() made of them. fromFiles_ and fromBytes_
 * tell where a picture came from and outlast the emptying of the cache, so the renderer can still
 * ask decodeAgain() for a texture that only a sprite holds.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/PictureFileLimit.h"
#include "engine/render/PictureHeader.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <iterator>

namespace engine {

// The renderer gets a pointer to this cache and the destructor withdraws it, so the renderer must
// outlive the cache.
TextureCache::TextureCache(Files& files, Renderer& renderer) : files_(files), renderer_(renderer) {
    renderer_.setPictureSource(this);
}

TextureCache::~TextureCache() {
    renderer_.forgetPictureSource(this);
}

std::shared_ptr<Texture> TextureCache::addImage(const std::string& file) {
    // Noted before the lookup, so that the open list also gets pictures that were already cached.
    note(file);
    auto found = textures_.find(file);
    if (found != textures_.end())
        return found->second;
    // A broken picture is reported once; asking again costs nothing and says nothing.
    if (failed_.count(file))
        return nullptr;
    // decodeWaitingPictures() would skip the name once it is known; taking it out now also keeps
    // picturesWaiting() right.
    leaveQueue(file);
    return decodeFile(file, WhenMissing::Report);
}

std::shared_ptr<Texture> TextureCache::decodeFile(const std::string& file, WhenMissing missing) {
    ContentRead read = files_.readContent(file, PictureFileLimit::limit());
    if (!read) {
        // A silent miss is not put in failed_, so a later addImage() reads again and reports it. A
        // refused read is marked broken in either mode, with no log line from here.
        if (missing == WhenMissing::StaySilent && !read.refused())
            return nullptr;
        if (!read.refused())
            log("picture \"%s\" is missing", file.c_str());
        failed_[file] = true;
        return nullptr;
    }
    // Known as a file's before the renderer sees it, so the renderer need keep no copy.
    fromFiles_.insert(file);
    // On failure the name is taken back, so canDecodeAgain() makes no promise for a picture that
    // just failed.
    auto texture = addDecoded(file, read.bytes);
    if (!texture)
        fromFiles_.erase(file);
    return texture;
}

std::shared_ptr<Texture> TextureCache::addImageBytes(const std::string& key,
                                                     const std::vector<unsigned char>& bytes) {
    // For a known key the new bytes are ignored: the cached texture or null comes back, and the
    // bytes kept from the earlier call stay.
    if (isKnown(key))
        return addDecoded(key, bytes);
    // A full copy, which stays even when the texture is dropped, since decodeAgain() has no file
    // to go back to.
    fromBytes_[key] = bytes;
    auto texture = addDecoded(key, bytes);
    if (!texture)
        fromBytes_.erase(key);
    return texture;
}

bool TextureCache::isKnown(const std::string& key) const {
    return textures_.count(key) > 0 || failed_.count(key) > 0;
}

std::shared_ptr<Texture> TextureCache::addDecoded(const std::string& key,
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
    auto texture = Texture::fromImageBytes(renderer_, bytes, key);
    if (texture)
        ++decoded_;
    return texture;
}

bool TextureCache::contains(const std::string& file) const {
    return textures_.count(file) > 0;
}

void TextureCache::removeAllTextures() {
    // lists_, fromFiles_ and fromBytes_ stay. Clearing failed_ lets a broken picture be tried, and
    // logged, once more.
    textures_.clear();
    failed_.clear();
    waiting_.clear();
}

void TextureCache::removeUnusedTextures() {
    // A count of 1 is the map's own reference; a texture that one sprite also holds counts 2 and
    // stays. erase() returns the next entry, so the loop does not step from an erased one.
    for (auto it = textures_.begin(); it != textures_.end();)
        it = it->second.use_count() == 1 ? textures_.erase(it) : std::next(it);
    failed_.clear();
    waiting_.clear();
}

// Picture lists -------------------------------------------------------------------------------

void TextureCache::openPictureList(const std::string& list) {
    openList_ = list;
    lists_[list].clear();
}

void TextureCache::closePictureList() {
    openList_.clear();
}

const std::vector<std::string>& TextureCache::pictureList(const std::string& list) const {
    // Static, because a reference is returned and must stay valid after the call.
    static const std::vector<std::string> none;
    auto found = lists_.find(list);
    return found == lists_.end() ? none : found->second;
}

void TextureCache::note(const std::string& file) {
    if (openList_.empty())
        return;
    std::vector<std::string>& list = lists_[openList_];
    if (std::find(list.begin(), list.end(), file) == list.end())
        list.push_back(file);
}

// Decoding ahead ------------------------------------------------------------------------------

void TextureCache::decodeAhead(const std::vector<std::string>& files) {
    for (const std::string& file : files)
        if (!isKnown(file) && std::find(waiting_.begin(), waiting_.end(), file) == waiting_.end())
            waiting_.push_back(file);
}

size_t TextureCache::decodeWaitingPictures(size_t pixelBudget) {
    size_t decoded = 0, pixels = 0;
    // The budget is checked before each picture, so the last may overshoot it: with 524288, two of
    // 512 x 512 use it up exactly, while one of 768 x 1024 (786432) decodes whole and ends the
    // loop. Names skipped or failed use none of it.
    while (!waiting_.empty() && pixels < pixelBudget) {
        const std::string file = waiting_.front();
        waiting_.pop_front();
        if (isKnown(file))
            continue;
        // Noted in no list: the scene that asks for it notes it. A missing picture is left for
        // that scene to report, when it asks, as it would without decoding ahead.
        auto texture = decodeFile(file, WhenMissing::StaySilent);
        if (!texture)
            continue;
        ++decoded;
        pixels += size_t(texture->width()) * size_t(texture->height());
    }
    return decoded;
}

void TextureCache::leaveQueue(const std::string& file) {
    // One match is enough, as decodeAhead() does not queue a name that is already waiting.
    auto found = std::find(waiting_.begin(), waiting_.end(), file);
    if (found != waiting_.end())
        waiting_.erase(found);
}

// Decoding again after a lost context ---------------------------------------------------------

bool TextureCache::canDecodeAgain(const std::string& name) const {
    return fromBytes_.count(name) > 0 || fromFiles_.count(name) > 0;
}

// Returns bare pixels and leaves textures_, failed_ and decoded_ alone.
Image TextureCache::decodeAgain(const std::string& name) {
    auto given = fromBytes_.find(name);
    // Kept bytes win over a file of the same name; they stayed here only because decode() made a
    // texture of them.
    if (given != fromBytes_.end())
        return decodePicture(given->second, name);
    if (!fromFiles_.count(name))
        return Image();
    ContentRead read = files_.readContent(name, PictureFileLimit::limit());
    if (!read) {
        if (!read.refused())
            log("picture \"%s\" is missing", name.c_str());
        return Image();
    }
    // Checked as on its first decoding: the file may have been replaced meanwhile.
    const PictureHeader header = PictureHeader::read(read.bytes);
    if (header.sizeKnown && !header.withinLimit()) {
        log("picture \"%s\" is %u x %u pixels, more than %s; refused", name.c_str(), header.width,
            header.height, PictureHeader::limitText().c_str());
        return Image();
    }
    return decodePicture(read.bytes, name);
}

} // namespace engine
