#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Files;
class Renderer;
class Texture;

// Decodes each picture once and hands out shared textures by file name. A picture declaring more
// than PictureHeader's limit is refused before anything is allocated for it. Emptying the cache
// drops only its own references: textures still used by sprites stay alive.
class TextureCache {
public:
    TextureCache(Files& files, Renderer& renderer);

    // The texture of a content picture; null (logged once per name) when missing or broken.
    std::shared_ptr<Texture> addImage(const std::string& file);
    // A texture from image bytes already in memory (embedded particle pictures), cached by key.
    std::shared_ptr<Texture> addImageBytes(const std::string& key,
                                           const std::vector<unsigned char>& bytes);
    bool contains(const std::string& file) const;
    void removeAllTextures();
    // Drops the textures no one but the cache holds; those in use stay cached, so the scene that
    // uses them need not decode them again.
    void removeUnusedTextures();
    size_t size() const { return textures_.size(); }

private:
    // Null (logged) when the bytes are no picture or declare one over the picture limit.
    std::shared_ptr<Texture> decode(const std::string& key,
                                    const std::vector<unsigned char>& bytes);

    Files& files_;
    Renderer& renderer_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::map<std::string, bool> failed_;
};

} // namespace engine
