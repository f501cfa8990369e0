#pragma once

#include "engine/app/Engine.h"
#include "engine/audio/AudioBackend.h"
#include "engine/base/EventStream.h"
#include "engine/render/Renderer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace services_test {

// A fresh directory for one test, removed with everything in it afterwards.
class ScratchDir {
public:
    ScratchDir() {
        std::string base = std::filesystem::temp_directory_path().string() + "/princess-XXXXXX";
        if (!::mkdtemp(base.data()))
            throw std::runtime_error("no scratch directory");
        path_ = base;
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    // The directory with a trailing slash, as the engine's writable path is.
    std::string dir() const { return path_ + "/"; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(file(name), std::ios::binary);
        out << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string path_;
};

// Keeps log lines off stderr while a test runs (they still arrive as events).
struct QuietLog {
    QuietLog() { ::setenv("PRINCESS_QUIET", "1", 1); }
    ~QuietLog() { ::unsetenv("PRINCESS_QUIET"); }
};

// A live engine, so that log lines are reported as events the test can read. Its stderr copy is
// kept quiet.
struct EngineForLogs {
    explicit EngineForLogs(const ScratchDir& dir) : engine(config(dir)) {}
    static engine::Engine::Config config(const ScratchDir& dir) {
        engine::Engine::Config c;
        c.contentDir = dir.file("no-content");
        c.writableDir = dir.file("engine-data");
        return c;
    }
    engine::EventStream& events() { return engine.events(); }
    std::vector<std::string> logLines() {
        std::vector<std::string> lines;
        for (const engine::Event& e : engine.events().eventsOfType("log"))
            lines.push_back(e.fields["text"].asString());
        return lines;
    }
    // How many log lines contain the fragment.
    int countLines(const std::string& fragment) {
        int n = 0;
        for (const std::string& line : logLines())
            n += line.find(fragment) != std::string::npos;
        return n;
    }

    QuietLog quiet;
    engine::Engine engine;
};

} // namespace services_test
