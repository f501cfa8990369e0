#pragma once

#include "engine/base/ContentLimit.h"
#include "engine/base/ContentRead.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ContentSource;

// Where content is read from and where the game may write. Every content look-up goes through
// here, so a front end or test can list exactly which files the game asked for, and so every
// name is checked to stay inside the content and every file is held to the limit of its kind.
class Files {
public:
    // The content in a folder on disk, or from any other source (the host's packaged assets:
    // see ContentLocation).
    Files(std::string contentDir, std::string writableDir);
    Files(std::unique_ptr<ContentSource> content, std::string writableDir);
    ~Files();
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;

    // The content folder on disk; empty when the content is not a folder.
    const std::string& contentDir() const;
    // Always ends with '/'; created on demand.
    const std::string& writablePath() const { return writableDir_; }

    // Whether a content file exists within its limit, and where a reader of files finds it (a
    // sound needs no more). Records the request.
    ContentRead findContent(const std::string& name, const ContentLimit& limit);
    // Reads a whole content file within its limit; a file larger than that is refused before it
    // is read, with one log line. Records the request.
    ContentRead readContent(const std::string& name, const ContentLimit& limit);

    // Every name asked for so far, in the order first asked, each once.
    const std::vector<std::string>& requestedNames() const { return requested_; }

    static std::optional<std::vector<unsigned char>> readFile(const std::string& path);
    // Writes to a temporary file beside the target and renames it, so a crash never leaves half
    // a file under the real name.
    static bool writeFileAtomically(const std::string& path, const void* data, size_t size);
    static bool makeDirectories(const std::string& path);

private:
    void record(const std::string& name);
    bool admits(const std::string& name, const ContentLimit& limit) const;

    std::unique_ptr<ContentSource> content_;
    std::string writableDir_;
    std::vector<std::string> requested_;
};

} // namespace engine
