#pragma once

#include "ContentCheckSoundDecoder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
class Texture;
struct ContentRead;
} // namespace engine

// Reads a content folder the way the game does and tells what would go wrong with each file the
// game asks for: missing, undecodable (pictures by the game's picture decoder, sounds by its
// sound decoder), over the picture limit or the size limit of its kind, of another kind than its
// name says, named outside the content, or unreadable on a device. Particle files are followed to
// the pictures they embed or name. For whoever drops in real art: one line per problem, and none
// when the folder is fit to play. One file is held at a time, and at most one decoded picture or
// sound, so a pack of large pictures costs no more than its largest.
class ContentCheck {
public:
    struct Problem {
        std::string file;
        // "missing", "undecodable", "over the picture limit", "over the size limit",
        // "wrong kind", "outside the content", "not on the device"
        std::string what;
        std::string why; // details, may be empty
        // "wrong kind: photo.png: it is a TIFF picture, not a PNG"
        std::string text() const;
    };

    // The engine gives the content folder and its decoders; its log tells why a file failed.
    explicit ContentCheck(engine::Engine& engine) : engine_(engine) {}

    // Called with each picture as soon as it is decoded, before it is let go.
    void onPictureDecoded(std::function<void(const std::shared_ptr<engine::Texture>&)> hook) {
        pictureDecoded_ = std::move(hook);
    }

    // Checks each name once (names named by particle files included).
    void check(const std::vector<std::string>& names);
    const std::vector<Problem>& problems() const { return problems_; }
    size_t filesChecked() const { return checked_.size(); }

private:
    void checkFile(const std::string& name);
    void reportRefusal(const std::string& name, size_t mark);
    void checkPicture(const std::string& name, const std::vector<unsigned char>& bytes,
                      bool tiffAllowed);
    void checkParticles(const std::string& name, const std::vector<unsigned char>& bytes);
    void checkSound(const std::string& name, const engine::ContentRead& sound);
    void report(const std::string& file, const std::string& what, const std::string& why = "");
    // The last log line since mark, without the file's own name in front.
    std::string lastLogLineSince(size_t mark) const;

    engine::Engine& engine_;
    std::unique_ptr<ContentCheckSoundDecoder> sounds_; // opened when the first sound comes
    std::function<void(const std::shared_ptr<engine::Texture>&)> pictureDecoded_;
    std::vector<std::string> checked_;
    std::vector<std::string> queue_;
    std::vector<Problem> problems_;
};
