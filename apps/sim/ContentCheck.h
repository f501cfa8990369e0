#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
}

// Reads a content folder the way the game does and tells what would go wrong with each file the
// game asks for: missing, undecodable, over the picture limit, or of another kind than its name
// says. Particle files are followed to the pictures they embed or name. For whoever drops in real
// art: one line per problem, and none when the folder is fit to play.
class ContentCheck {
public:
    struct Problem {
        std::string file;
        std::string what; // "missing", "undecodable", "over the picture limit", "wrong kind"
        std::string why;  // details, may be empty
        // "wrong kind: photo.png: it is a TIFF picture, not a PNG"
        std::string text() const;
    };

    // The engine gives the content folder and its decoders; its log tells why a file failed.
    explicit ContentCheck(engine::Engine& engine) : engine_(engine) {}

    // Checks each name once (names named by particle files included).
    void check(const std::vector<std::string>& names);
    const std::vector<Problem>& problems() const { return problems_; }
    size_t filesChecked() const { return checked_.size(); }

private:
    void checkFile(const std::string& name);
    void checkPicture(const std::string& name, const std::vector<unsigned char>& bytes,
                      bool tiffAllowed);
    void checkParticles(const std::string& name, const std::vector<unsigned char>& bytes);
    void checkSound(const std::string& name, const std::vector<unsigned char>& bytes);
    void report(const std::string& file, const std::string& what, const std::string& why = "");
    // The last log line since mark, without the file's own name in front.
    std::string lastLogLineSince(size_t mark) const;

    engine::Engine& engine_;
    std::vector<std::string> checked_;
    std::vector<std::string> queue_;
    std::vector<Problem> problems_;
};
