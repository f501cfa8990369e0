#include "engine/render/QuadPainter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace engine {

namespace {

bool isFinite(double v) {
    return std::isfinite(v);
}

// The first whole column (or row) whose centre lies at or past an inclusive bound, kept to
// [0, limit]: the bound may lie anywhere, even millions of pixels away.
int firstCentreFrom(double bound, int limit) {
    double first = std::ceil(bound - 0.5);
    return int(std::clamp(first, 0.0, double(limit)));
}

// Texel coordinate to texel index, kept inside [low, high].
inline int texelIndex(double t, double low, double high) {
    return int(std::clamp(t, low, high));
}

} // namespace

bool QuadPainter::setUp(const Vec2 corners[4], const Vec2 texelAt[4], int targetWidth,
                        int targetHeight) {
    block_ = Block{};
    coversBlock_ = false;
    if (targetWidth <= 0 || targetHeight <= 0)
        return false;
    for (int i = 0; i < 4; ++i)
        if (!isFinite(corners[i].x) || !isFinite(corners[i].y) || !isFinite(texelAt[i].x) ||
            !isFinite(texelAt[i].y))
            return false;

    const double p0x = corners[0].x, p0y = corners[0].y;
    const double e1x = double(corners[1].x) - p0x, e1y = double(corners[1].y) - p0y;
    const double e2x = double(corners[3].x) - p0x, e2y = double(corners[3].y) - p0y;
    const double det = e1x * e2y - e1y * e2x;
    if (!isFinite(det) || std::fabs(det) < 1e-9)
        return false;
    const double side = det > 0 ? 1.0 : -1.0;

    for (int i = 0; i < 4; ++i) {
        const Vec2& from = corners[i];
        const Vec2& to = corners[(i + 1) % 4];
        double ex = double(to.x) - from.x, ey = double(to.y) - from.y;
        edges_[i] = Edge{-ey * side, ex * side, side * (ey * from.x - ex * from.y)};
    }

    // Where a target point falls in the picture: the two edges from corner 0 carry the texels
    // from corner 0 to corners 1 and 3.
    const double alphaX = e2y / det, alphaY = -e2x / det, alpha0 = -(p0x * e2y - p0y * e2x) / det;
    const double betaX = -e1y / det, betaY = e1x / det, beta0 = -(p0y * e1x - p0x * e1y) / det;
    const double du1 = double(texelAt[1].x) - texelAt[0].x,
                 du2 = double(texelAt[3].x) - texelAt[0].x;
    const double dv1 = double(texelAt[1].y) - texelAt[0].y,
                 dv2 = double(texelAt[3].y) - texelAt[0].y;
    texelX_[0] = texelAt[0].x + du1 * alpha0 + du2 * beta0;
    texelX_[1] = du1 * alphaX + du2 * betaX;
    texelX_[2] = du1 * alphaY + du2 * betaY;
    texelY_[0] = texelAt[0].y + dv1 * alpha0 + dv2 * beta0;
    texelY_[1] = dv1 * alphaX + dv2 * betaX;
    texelY_[2] = dv1 * alphaY + dv2 * betaY;
    for (double v : {texelX_[0], texelX_[1], texelX_[2], texelY_[0], texelY_[1], texelY_[2]})
        if (!isFinite(v))
            return false;

    double minY = corners[0].y, maxY = minY;
    for (int i = 1; i < 4; ++i) {
        minY = std::min(minY, double(corners[i].y));
        maxY = std::max(maxY, double(corners[i].y));
    }
    // Rows whose centres lie in [minY, maxY); a row with no covered pixel simply adds nothing.
    targetWidth_ = targetWidth;
    int rowFirst = firstCentreFrom(minY, targetHeight);
    int rowEnd = firstCentreFrom(maxY, targetHeight);
    int columnFirst = targetWidth, columnEnd = 0, blockFirst = rowEnd, blockEnd = rowFirst;
    for (int row = rowFirst; row < rowEnd; ++row) {
        int first, end;
        spanOfRow(row, first, end);
        if (first >= end)
            continue;
        blockFirst = std::min(blockFirst, row);
        blockEnd = row + 1;
        columnFirst = std::min(columnFirst, first);
        columnEnd = std::max(columnEnd, end);
    }
    if (blockFirst >= blockEnd)
        return false;
    block_ = Block{columnFirst, blockFirst, columnEnd - columnFirst, blockEnd - blockFirst};
    coversBlock_ = true;
    for (int row = blockFirst; row < blockEnd && coversBlock_; ++row) {
        int first, end;
        spanOfRow(row, first, end);
        coversBlock_ = first == columnFirst && end == columnEnd;
    }
    return true;
}

void QuadPainter::spanOfRow(int row, int& first, int& end) const {
    const double y = row + 0.5;
    // Columns are found as centre positions first, then turned into whole columns.
    double low = 0, high = 1e300;
    bool empty = false;
    for (const Edge& e : edges_) {
        double rest = e.b * y + e.c;
        if (e.a > 0) {
            low = std::max(low, -rest / e.a); // a left edge: on it is inside
        } else if (e.a < 0) {
            high = std::min(high, -rest / e.a); // a right edge: on it is outside
        } else if (rest < 0 || (rest == 0 && e.b <= 0)) {
            empty = true; // a bottom edge, or above a top one
        }
    }
    first = 0;
    end = 0;
    if (empty || !(low < high))
        return;
    first = firstCentreFrom(low, targetWidth_);
    end = firstCentreFrom(high, targetWidth_);
}

namespace {

std::uint32_t modulated(std::uint32_t texel, std::uint32_t tint) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        std::uint32_t byte = (texel >> shift) & 0xffu, by = (tint >> shift) & 0xffu;
        out |= (byte * by / 255u) << shift;
    }
    return out;
}

} // namespace

template <bool Tinted>
void QuadPainter::paintRow(const unsigned char* source, int pitch, double tx, double ty, int count,
                           std::uint32_t tint, std::uint32_t* out, const double* limits) const {
    const double stepX = texelX_[1], stepY = texelY_[1];
    for (int i = 0; i < count; ++i) {
        int u = texelIndex(tx + stepX * i, limits[0], limits[1]);
        int v = texelIndex(ty + stepY * i, limits[2], limits[3]);
        std::uint32_t texel;
        std::memcpy(&texel, source + std::ptrdiff_t(v) * pitch + std::ptrdiff_t(u) * 4, 4);
        out[i] = Tinted ? modulated(texel, tint) : texel;
    }
}

void QuadPainter::paint(const Texels& texels, std::uint32_t tint, std::uint32_t uncovered,
                        void* out, int outPitch) const {
    const auto* source = static_cast<const unsigned char*>(texels.pixels);
    auto* target = static_cast<unsigned char*>(out);
    const double limits[4] = {double(texels.x0), double(texels.x1 - 1), double(texels.y0),
                              double(texels.y1 - 1)};
    const bool tinted = tint != 0xffffffffu;
    for (int r = 0; r < block_.h; ++r) {
        auto* row = reinterpret_cast<std::uint32_t*>(target + std::ptrdiff_t(r) * outPitch);
        int targetRow = block_.y + r;
        int first, end;
        spanOfRow(targetRow, first, end);
        first = std::clamp(first - block_.x, 0, block_.w);
        end = std::clamp(end - block_.x, first, block_.w);
        std::fill(row, row + first, uncovered);
        std::fill(row + end, row + block_.w, uncovered);
        const double y = targetRow + 0.5, x = block_.x + first + 0.5;
        const double tx = texelX_[0] + texelX_[1] * x + texelX_[2] * y;
        const double ty = texelY_[0] + texelY_[1] * x + texelY_[2] * y;
        if (tinted)
            paintRow<true>(source, texels.pitch, tx, ty, end - first, tint, row + first, limits);
        else
            paintRow<false>(source, texels.pitch, tx, ty, end - first, tint, row + first, limits);
    }
}

} // namespace engine
