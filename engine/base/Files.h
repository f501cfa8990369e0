#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Where content is read from and where the game may write. Every content look-up goes through
// here, so a front end or test can list exactly which files the game asked for.
class Files {
public:
    Files(std::string contentDir, std::string writableDir);

    const std::string& contentDir() const { return contentDir_; }
    // Always ends with '/'; created on demand.
    const std::string& writablePath() const { return writableDir_; }

    // Full path of a content file, or nothing when it does not exist. Records the request.
    std::optional<std::string> findContent(const std::string& name);
    // Reads a whole content file; nothing when missing or unreadable. Records the request.
    std::optional<std::vector<unsigned char>> readContent(const std::string& name);

    // Every name asked for so far, in the order first asked, each once.
    const std::vector<std::string>& requestedNames() const { return requested_; }

    static std::optional<std::vector<unsigned char>> readFile(const std::string& path);
    // Writes to a temporary file beside the target and renames it, so a crash never leaves half
    // a file under the real name.
    static bool writeFileAtomically(const std::string& path, const void* data, size_t size);
    static bool makeDirectories(const std::string& path);

private:
    void record(const std::string& name);

    std::string contentDir_;
    std::string writableDir_;
    std::vector<std::string> requested_;
};

} // namespace engine
