#pragma once

#include <string>
#include <vector>

namespace engine {

// What looking up or reading one content file gave. A refused file was already reported with
// its one log line; a missing one is for the caller to report in its own words.
struct ContentRead {
    enum class Outcome { Found, Missing, Refused };

    Outcome outcome = Outcome::Missing;
    // Where a reader of files finds it: empty when the content is not a folder on disk.
    std::string path;
    // The file's bytes, when it was read (not only looked up).
    std::vector<unsigned char> bytes;

    explicit operator bool() const { return outcome == Outcome::Found; }
    bool refused() const { return outcome == Outcome::Refused; }
};

} // namespace engine
