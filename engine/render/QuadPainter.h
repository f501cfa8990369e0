#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>

namespace engine {

// Paints a picture's quad (a parallelogram on the target: turned, stretched, mirrored or sheared)
// into a block of 32-bit pixels, texel by texel, without help from SDL and without allocating.
// The quad is cut to the target in floating point before any pixel is touched, so the work is
// bounded by the target's size however far the quad reaches outside it.
//
// A pixel belongs to the quad when its centre lies inside (left and top edges in, right and
// bottom edges out, so quads that share an edge never both paint a pixel); it shows the texel
// under its centre. Pixels of the block the quad leaves uncovered get a fixed value, one that
// leaves the target alone when the block is blended onto it.
class QuadPainter {
public:
    // The picture's texels: rows of 32-bit pixels, pitch in bytes, and the rectangle [x0, x1) x
    // [y0, y1) of texels the quad shows (no texel outside it is ever read).
    struct Texels {
        const void* pixels = nullptr;
        int pitch = 0;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // Optional: for each texel row of the picture, the first column and the column past the
        // last of its texels that are not wholly see-through. Blending leaves what lies below
        // under every other texel, so it never reads them.
        const std::int32_t* seenColumns = nullptr;
    };
    // Whole target pixels, origin top-left.
    struct Block {
        int x = 0, y = 0, w = 0, h = 0;
    };

    // How texels land on a pixel: stored as they are, or blended over what lies there.
    enum class Landing { Store, Blend };
    // How the pixels are worked out: four at a time in vector registers, or one at a time on
    // machines without them. Both give the same pixels.
    enum class Lanes { Vector, Scalar };

    // Whether this build has vector lanes (SSE2 on x86); without them Vector works as Scalar.
    static bool hasVectorLanes();
    // Vector by default.
    void useLanes(Lanes lanes) { vector_ = lanes == Lanes::Vector && hasVectorLanes(); }

    // corners are the quad's corners in target pixels (y down), in order around it; texelAt the
    // texel position (in texels, not normalised) that lands on each corner. Only corners 0, 1 and
    // 3 fix the map, corner 2 lies opposite corner 0. visible is the part of the target that may
    // be drawn on (the whole target, or less while a clip is set). False when the quad covers no
    // visible pixel, or is flat, or is not finite.
    bool setUp(const Vec2 corners[4], const Vec2 texelAt[4], Block visible);

    // The covered pixels of one row, [first, end) in target columns (first >= end: none).
    void coveredSpan(int row, int& first, int& end) const { spanOfRow(row, first, end); }
    // The smallest block holding every covered pixel (within the target).
    Block block() const { return block_; }
    // Whether every pixel of the block is covered (an upright quad on whole pixels).
    bool coversBlock() const { return coversBlock_; }

    // Writes every pixel of the block into out (its top-left pixel first, pitch in bytes). Each
    // byte of a texel is scaled by the same byte of tint (a pixel in the texels' own layout) as
    // SDL's colour and alpha modulation scale it: byte * tint / 255, rounded down. Uncovered
    // pixels become the pixel uncovered.
    void paint(const Texels& texels, std::uint32_t tint, std::uint32_t uncovered, void* out,
               int outPitch) const;
    // Puts the covered pixels straight onto the target (its top-left pixel first, pitch in
    // bytes, alpha in the top byte), copied or blended the way SDL blends straight alpha:
    // colour = texel * alpha + below * (1 - alpha), alpha = alpha + below's alpha * (1 - alpha).
    // Pixels the quad does not cover are left alone.
    void drawOnto(const Texels& texels, std::uint32_t tint, bool blend, void* target,
                  int targetPitch) const;

private:
    template <bool Tinted, Landing How, bool Vector>
    void paintRow(const Texels& texels, double tx, double ty, int count, std::uint32_t tint,
                  std::uint32_t* out) const;
    template <Landing How>
    void paintSpan(const Texels& texels, std::uint32_t tint, int targetRow, int first, int end,
                   std::uint32_t* out) const;
    static void seenPixels(const std::int32_t* seen, std::int32_t u, std::int32_t stepU, int count,
                           int& begin, int& end);
    // The covered pixels of one row, [first, end) in target columns.
    void spanOfRow(int row, int& first, int& end) const;

    // Inside: a * x + b * y + c >= 0 for each edge, on pixel centres.
    struct Edge {
        double a, b, c;
    };
    Edge edges_[4];
    // Texel position = origin + x * alongX + y * alongY for a target point (x, y).
    double texelX_[3], texelY_[3];
    Block visible_;
    Block block_;
    bool coversBlock_ = false;
    bool vector_ = hasVectorLanes();
};

} // namespace engine
