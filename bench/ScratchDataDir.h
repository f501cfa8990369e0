#pragma once

// A fresh writable directory for a benchmark's game (a fresh install), removed with the object.
// Declare it before the simulator that uses it, so the simulator goes first.

#include <unistd.h>

#include <filesystem>
#include <string>

class ScratchDataDir {
public:
    explicit ScratchDataDir(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("princess-bench-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDataDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string string() const { return path_.string(); }

private:
    std::filesystem::path path_;
};
