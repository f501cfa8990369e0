#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <vector>

namespace engine {

// Quads waiting to be drawn with one draw call: consecutive quads that share a texture, a blend
// and a program go out together, each corner carrying its own position, texture coordinate and
// colour. The renderer sends the batch on its way whenever anything else changes what a draw
// means (another texture, blend or program, a clip, a target, a clear, a read).
class GlQuadBatch {
public:
    struct Corner {
        float x, y; // clip space
        float u, v;
        Color4B colour;
    };
    // What a draw of the batch is made with; quads of another key start a new batch.
    struct Key {
        unsigned texture = 0;
        int blend = 0;
        int shading = 0; // which of the renderer's programs draws it
        bool operator==(const Key& other) const {
            return texture == other.texture && blend == other.blend && shading == other.shading;
        }
    };

    // The most quads one draw takes: its corners are counted by 16-bit indices.
    static constexpr size_t kMaxQuads = 65536 / 4;

    bool empty() const { return corners_.empty(); }
    size_t quads() const { return corners_.size() / 4; }
    const Key& key() const { return key_; }
    // False when the quad needs a batch of its own first (another key, or this one is full).
    bool accepts(const Key& key) const;
    // Corners in the order (0,0), (w,0), (w,h), (0,h) of the quad.
    void add(const Key& key, const Corner (&corners)[4]);
    void clear() { corners_.clear(); }

    const Corner* corners() const { return corners_.data(); }
    // Two triangles a quad, for every quad the batch can hold.
    static const std::vector<std::uint16_t>& indices();

private:
    Key key_;
    std::vector<Corner> corners_;
};

} // namespace engine
