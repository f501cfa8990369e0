#pragma once

#include <string>

namespace engine {

// A content name comes from the game's code, a script or a particle file; whatever it says,
// it must name a file inside the content. An absolute path or a ".." component would reach a
// file outside it, and a NUL byte would make the name the disk sees another than the one checked.
class ContentName {
public:
    // Why the name leaves the content ("it is an absolute path"), empty when it stays inside.
    static std::string whyOutside(const std::string& name);
};

} // namespace engine
