/*
 * Collects quads under the first one's key; add() relies on its caller having asked accepts() and
 * emptied the batch if it refused.
 */
#include "engine/render/gles/GlQuadBatch.h"

namespace engine {

bool GlQuadBatch::accepts(const Key& key) const {
    return empty() || (key == key_ && quads() < kMaxQuads);
}

void GlQuadBatch::add(const Key& key, const Corner (&corners)[4]) {
    if (empty())
        key_ = key;
    corners_.insert(corners_.end(), corners, corners + 4);
}

const std::vector<std::uint16_t>& GlQuadBatch::indices() {
    static const std::vector<std::uint16_t> all = [] {
        std::vector<std::uint16_t> out;
        out.reserve(kMaxQuads * 6);
        for (size_t q = 0; q < kMaxQuads; ++q) {
            // The last quad starts at 16383 * 4 = 65532, so its corners end at 65535, the highest
            // 16-bit index.
            const auto first = static_cast<std::uint16_t>(q * 4);
            for (int corner : {0, 1, 2, 0, 2, 3})
                out.push_back(static_cast<std::uint16_t>(first + corner));
        }
        return out;
    }();
    return all;
}

} // namespace engine
