#pragma once

#include "engine/render/PictureSource.h"

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class Files;
class Renderer;
class Texture;

// Decodes each picture once and hands out shared textures by file name. A picture declaring more
// than PictureHeader's limit is refused before anything is allocated for it. Emptying the cache
// drops only its own references: textures still used by sprites stay alive.
//
// A scene's pictures can be decoded ahead, a few a frame, while the screen before it still plays
// (a scene built at once would otherwise decode all of them in one frame): the cache notes which
// pictures were asked for while a named list was open, and keeps those lists when it is emptied.
//
// It is also the renderer's source of pictures for a lost GL context: whatever it decoded can be
// decoded again by name, from the file or from the bytes it was given.
class TextureCache : public PictureSource {
public:
    TextureCache(Files& files, Renderer& renderer);
    ~TextureCache() override;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of a content picture; null (logged once per name) when missing or broken.
    std::shared_ptr<Texture> addImage(const std::string& file);
    // A texture from image bytes already in memory (embedded particle pictures), cached by key.
    std::shared_ptr<Texture> addImageBytes(const std::string& key,
                                           const std::vector<unsigned char>& bytes);
    bool contains(const std::string& file) const;
    void removeAllTextures();
    // Drops the textures no one but the cache holds; those in use stay cached, so the scene that
    // uses them need not decode them again. Pictures still waiting to be decoded ahead are
    // dropped too: they would only be held by the cache once decoded.
    void removeUnusedTextures();
    size_t size() const { return textures_.size(); }
    // Pictures decoded since the cache was made, a picture dropped and decoded again counting
    // twice: what a scene's build decoded itself is the difference across it.
    size_t picturesDecoded() const { return decoded_; }

    // From here until closePictureList(), every content picture asked for is noted in the list
    // of this name (each once, in the order first asked); opening it again starts it afresh.
    void openPictureList(const std::string& list);
    void closePictureList();
    // The pictures noted under a name; empty when none were.
    const std::vector<std::string>& pictureList(const std::string& list) const;

    // Queues pictures to be decoded ahead, after those already waiting; those cached or known
    // broken are left out.
    void decodeAhead(const std::vector<std::string>& files);
    // Decodes waiting pictures, in order, until one frame's share of pixels has been decoded;
    // a picture asked for meanwhile is decoded then and leaves the queue. A missing picture is
    // passed over in silence: it is reported when something asks for it. How many decoded.
    size_t decodeWaitingPictures(size_t pixelBudget = kPixelsAFrame);
    size_t picturesWaiting() const { return waiting_.size(); }
    // About two thirds of a full screen's background (768 x 1024) a frame: a few milliseconds
    // of decoding, so a frame that decodes stays well within its time. The engine decodes this
    // much at the start of every frame while pictures wait; a larger picture still decodes
    // whole, alone in its frame.
    static constexpr size_t kPixelsAFrame = 1u << 19;

    bool canDecodeAgain(const std::string& name) const override;
    Image decodeAgain(const std::string& name) override;

private:
    // Null (logged) when the bytes are no picture or declare one over the picture limit.
    std::shared_ptr<Texture> decode(const std::string& key,
                                    const std::vector<unsigned char>& bytes);
    std::shared_ptr<Texture> addDecoded(const std::string& key,
                                        const std::vector<unsigned char>& bytes);
    enum class WhenMissing { Report, StaySilent };
    // Reads and decodes a content picture not yet known; a missing one is logged and remembered
    // as broken only when reported.
    std::shared_ptr<Texture> decodeFile(const std::string& file, WhenMissing missing);
    bool isKnown(const std::string& key) const;
    void note(const std::string& file);
    void leaveQueue(const std::string& file);

    Files& files_;
    Renderer& renderer_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::map<std::string, bool> failed_;
    // What each picture was decoded from, for decoding it again: its file, or bytes given.
    std::set<std::string> fromFiles_;
    std::map<std::string, std::vector<unsigned char>> fromBytes_;
    std::map<std::string, std::vector<std::string>> lists_;
    std::string openList_;
    std::deque<std::string> waiting_;
    size_t decoded_ = 0;
};

} // namespace engine
