#pragma once

#include <string>
#include <vector>

namespace engine {

// Decodes a PNG through libpng with its warnings and errors in our log, and writes the pixels
// back as the plainest PNG there is: 8-bit RGBA, one stored (uncompressed) data chunk, nothing
// else. The texture decoder then reads a file that cannot make it say a word or fail, so every
// complaint about a picture is ours, said once and silenced with the rest of the log.
class PngRewriter {
public:
    // False (with a log line) when the picture cannot be decoded or is over the picture limit.
    static bool rewrite(const std::vector<unsigned char>& png, const std::string& name,
                        std::vector<unsigned char>& plain);
};

} // namespace engine
