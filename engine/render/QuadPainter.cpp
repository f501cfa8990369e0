#include "engine/render/QuadPainter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

bool isFinite(double v) {
    return std::isfinite(v);
}

// The first whole column (or row) whose centre lies at or past an inclusive bound, kept to
// [low, high]: the bound may lie anywhere, even millions of pixels away.
int firstCentreFrom(double bound, int low, int high) {
    double first = std::ceil(bound - 0.5);
    return int(std::clamp(first, double(low), double(high)));
}

// A texel position (or step) in 16.16 fixed point. Spans lie inside the quad, so real positions
// stay near the picture; the clamp only keeps rounding far from any overflow.
std::int64_t toFixed(double t) {
    constexpr double kFixedOne = 65536.0, kFar = double(1 << 30);
    return std::int64_t(std::floor(std::clamp(t, -kFar, kFar) * kFixedOne + 0.5));
}

} // namespace

bool QuadPainter::hasVectorLanes() {
#if defined(__SSE2__)
    return true;
#else
    return false;
#endif
}

bool QuadPainter::setUp(const Vec2 corners[4], const Vec2 texelAt[4], Block visible) {
    block_ = Block{};
    coversBlock_ = false;
    if (visible.w <= 0 || visible.h <= 0)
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
    visible_ = visible;
    int rowFirst = firstCentreFrom(minY, visible.y, visible.y + visible.h);
    int rowEnd = firstCentreFrom(maxY, visible.y, visible.y + visible.h);
    int columnFirst = visible.x + visible.w, columnEnd = visible.x;
    int blockFirst = rowEnd, blockEnd = rowFirst;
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
    double low = -1e300, high = 1e300;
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
    first = firstCentreFrom(low, visible_.x, visible_.x + visible_.w);
    end = firstCentreFrom(high, visible_.x, visible_.x + visible_.w);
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

// Straight alpha over what lies below, two channels at a time, as SDL's own blitter does it.
inline std::uint32_t blendOver(std::uint32_t s, std::uint32_t d) {
    std::uint32_t alpha = s >> 24;
    if (alpha == 0)
        return d;
    if (alpha == 255)
        return s;
    std::uint32_t redBlue = d & 0xff00ffu, green = d & 0xff00u;
    redBlue = (redBlue + (((s & 0xff00ffu) - redBlue) * alpha >> 8)) & 0xff00ffu;
    green = (green + (((s & 0xff00u) - green) * alpha >> 8)) & 0xff00u;
    std::uint32_t below = d >> 24;
    std::uint32_t outAlpha = alpha + (below * (alpha ^ 0xffu) >> 8);
    return redBlue | green | outAlpha << 24;
}

inline std::uint32_t texelAt(const unsigned char* source, int pitch, int column, int row) {
    std::uint32_t texel;
    std::memcpy(&texel, source + std::ptrdiff_t(row) * pitch + std::ptrdiff_t(column) * 4, 4);
    return texel;
}

template <bool Tinted, QuadPainter::Landing How>
inline void land(std::uint32_t texel, std::uint32_t tint, std::uint32_t& out) {
    if (Tinted)
        texel = modulated(texel, tint);
    out = How == QuadPainter::Landing::Blend ? blendOver(texel, out) : texel;
}

// Straight alpha over what lies below with each channel rounded to nearest: c = (texel * alpha
// + below * (255 - alpha)) / 255, and alpha = alpha + below's alpha * (255 - alpha) / 255. The
// pixels of a span are blended this way four at a time, the last few of it as SDL does; a pixel
// that is fully see-through or fully opaque comes out as below or as the texel either way.
inline std::uint32_t blendRounded(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t alpha = s >> 24;
    if (alpha == 0)
        return d;
    if (alpha == 255)
        return s;
    auto channel = [alpha, d](std::uint32_t texel, int shift) {
        std::uint32_t x = texel * alpha + ((d >> shift) & 0xffu) * (255u - alpha) + 128u;
        return ((x + (x >> 8)) >> 8) << shift;
    };
    return channel(s & 0xffu, 0) | channel((s >> 8) & 0xffu, 8) | channel((s >> 16) & 0xffu, 16) |
           channel(255u, 24);
}

// Four consecutive pixels of a span, one at a time: what every machine can do.
template <bool Tinted, QuadPainter::Landing How>
inline void landFourScalar(const std::uint32_t texels[4], std::uint32_t tint, std::uint32_t* out) {
    for (int k = 0; k < 4; ++k) {
        std::uint32_t texel = Tinted ? modulated(texels[k], tint) : texels[k];
        out[k] = How == QuadPainter::Landing::Blend ? blendRounded(texel, out[k]) : texel;
    }
}

#if defined(__SSE2__)
// Each byte of four pixels scaled by the same byte of tint, byte * tint / 255 rounded down:
// floor(x / 255) is (x + 1 + ((x + 1) >> 8)) >> 8 for every product of two bytes.
inline __m128i modulatedFour(__m128i s, __m128i tint16) {
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    auto half = [&](__m128i s16) {
        __m128i x = _mm_add_epi16(_mm_mullo_epi16(s16, tint16), one);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    return _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero)), half(_mm_unpackhi_epi8(s, zero)));
}

// Four pixels at once, each channel c = (texel * alpha + below * (255 - alpha)) / 255, rounded,
// and alpha = alpha + below's alpha * (255 - alpha) / 255: blendRounded four at a time.
inline void blendFourOver(__m128i s, std::uint32_t* out) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    auto half = [&](__m128i s16, __m128i d16) {
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xff), 0xff);
        // The texel's own alpha counts as 255 in the alpha channel's sum.
        s16 = _mm_or_si128(s16, alphaLane);
        __m128i sum =
            _mm_add_epi16(_mm_mullo_epi16(s16, a), _mm_mullo_epi16(d16, _mm_sub_epi16(full, a)));
        // sum / 255, rounded: (sum + 128 + ((sum + 128) >> 8)) >> 8, in unsigned 16 bits.
        sum = _mm_add_epi16(sum, _mm_set1_epi16(128));
        return _mm_srli_epi16(_mm_add_epi16(sum, _mm_srli_epi16(sum, 8)), 8);
    };
    __m128i low = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    __m128i high = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(low, high));
}

// Four consecutive pixels of a span in one vector register. Most groups of a picture are wholly
// see-through or wholly opaque, where blending leaves below or stores the texels as they are.
template <bool Tinted, QuadPainter::Landing How>
inline void landFourVector(const std::uint32_t texels[4], __m128i tint16, std::uint32_t* out) {
    __m128i s = _mm_set_epi32(int(texels[3]), int(texels[2]), int(texels[1]), int(texels[0]));
    if (Tinted)
        s = modulatedFour(s, tint16);
    if (How == QuadPainter::Landing::Blend) {
        const __m128i alpha = _mm_srli_epi32(s, 24);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xffff)
            return;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255))) != 0xffff) {
            blendFourOver(s, out);
            return;
        }
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), s);
}
#endif

// Lands the pixels [begin, end) of a span of count pixels: four at a time up to the last whole
// four of the span, then the last few one by one. next() gives the texels in order from begin,
// which is a multiple of four so that the fours stay where they are in the whole span.
template <bool Tinted, QuadPainter::Landing How, bool Vector, typename NextTexel>
inline void landSpan(NextTexel next, int begin, int end, int count, std::uint32_t tint,
                     std::uint32_t* out) {
    int i = begin;
    std::uint32_t four[4];
#if defined(__SSE2__)
    if (Vector) {
        const __m128i tint16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(tint)), _mm_setzero_si128());
        for (; i < end && i + 4 <= count; i += 4) {
            for (std::uint32_t& texel : four)
                texel = next();
            landFourVector<Tinted, How>(four, tint16, out + i);
        }
    }
#endif
    for (; i < end && i + 4 <= count; i += 4) {
        for (std::uint32_t& texel : four)
            texel = next();
        landFourScalar<Tinted, How>(four, tint, out + i);
    }
    for (; i < end; ++i)
        land<Tinted, How>(next(), tint, out[i]);
}

// The first index in [0, count] at which a condition that turns true only once holds.
template <typename Condition> int firstWhere(int count, Condition holds) {
    int low = 0, high = count;
    while (low < high) {
        int middle = low + (high - low) / 2;
        if (holds(middle))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

// Positions in 16.16 fixed point fit 32 bits for pictures narrower and lower than this.
constexpr int kThirtyTwoBitTexels = 32767;

} // namespace

// Texel positions step along a row in 16.16 fixed point: exact enough for any picture the
// engine loads (a row of 16384 pixels drifts by well under a texel) and far cheaper per pixel.
// The positions are linear along the row, so when both ends fall inside the texels every
// position between does, and only rows that graze the picture's edge need clamping.
template <bool Tinted, QuadPainter::Landing How, bool Vector>
void QuadPainter::paintRow(const Texels& texels, double tx, double ty, int count,
                           std::uint32_t tint, std::uint32_t* out) const {
    if (count <= 0)
        return;
    const auto* source = static_cast<const unsigned char*>(texels.pixels);
    const int pitch = texels.pitch;
    const int limits[4] = {texels.x0, texels.x1 - 1, texels.y0, texels.y1 - 1};
    std::int64_t u = toFixed(tx), v = toFixed(ty);
    const std::int64_t stepU = toFixed(texelX_[1]), stepV = toFixed(texelY_[1]);
    const std::int64_t lastU = u + stepU * (count - 1), lastV = v + stepV * (count - 1);
    auto within = [](std::int64_t a, std::int64_t b, int low, int high) {
        return (std::min(a, b) >> 16) >= low && (std::max(a, b) >> 16) <= high;
    };
    if (limits[1] < kThirtyTwoBitTexels && limits[3] < kThirtyTwoBitTexels &&
        within(u, lastU, limits[0], limits[1]) && within(v, lastV, limits[2], limits[3])) {
        auto u32 = std::int32_t(u), v32 = std::int32_t(v);
        const auto stepU32 = std::int32_t(stepU), stepV32 = std::int32_t(stepV);
        if (stepV32 == 0) {
            // An upright picture: one texel row for the whole span.
            const int row = v32 >> 16;
            const unsigned char* texelRow = source + std::ptrdiff_t(row) * pitch;
            int begin = 0, end = count;
            if (How == Landing::Blend && texels.seenColumns)
                seenPixels(texels.seenColumns + std::ptrdiff_t(row) * 2, u32, stepU32, count, begin,
                           end);
            u32 += begin * stepU32;
            auto next = [&] {
                std::uint32_t texel;
                std::memcpy(&texel, texelRow + std::ptrdiff_t(u32 >> 16) * 4, 4);
                u32 += stepU32;
                return texel;
            };
            landSpan<Tinted, How, Vector>(next, begin, end, count, tint, out);
            return;
        }
        auto next = [&] {
            std::uint32_t texel = texelAt(source, pitch, u32 >> 16, v32 >> 16);
            u32 += stepU32;
            v32 += stepV32;
            return texel;
        };
        landSpan<Tinted, How, Vector>(next, 0, count, count, tint, out);
        return;
    }
    // A row that grazes the edge: every position is kept inside the texels.
    auto next = [&] {
        int column = int(std::clamp<std::int64_t>(u >> 16, limits[0], limits[1]));
        int row = int(std::clamp<std::int64_t>(v >> 16, limits[2], limits[3]));
        u += stepU;
        v += stepV;
        return texelAt(source, pitch, column, row);
    };
    landSpan<Tinted, How, Vector>(next, 0, count, count, tint, out);
}

// The pixels of an upright span that show texels of the row's seen columns lie in one run;
// blending leaves the rest as they are. begin is rounded down to a multiple of four.
void QuadPainter::seenPixels(const std::int32_t* seen, std::int32_t u, std::int32_t stepU,
                             int count, int& begin, int& end) {
    const int first = seen[0], past = seen[1];
    auto column = [u, stepU](int i) {
        return int((std::int64_t(u) + std::int64_t(i) * stepU) >> 16);
    };
    if (first >= past) {
        begin = end = 0;
        return;
    }
    if (stepU >= 0) {
        begin = firstWhere(count, [&](int i) { return column(i) >= first; });
        end = firstWhere(count, [&](int i) { return column(i) >= past; });
    } else {
        begin = firstWhere(count, [&](int i) { return column(i) < past; });
        end = firstWhere(count, [&](int i) { return column(i) < first; });
    }
    if (begin >= end) {
        begin = end = 0;
        return;
    }
    begin -= begin % 4;
}

// The covered pixels [first, end) of one target row, out pointing at the first of them.
template <QuadPainter::Landing How>
void QuadPainter::paintSpan(const Texels& texels, std::uint32_t tint, int targetRow, int first,
                            int end, std::uint32_t* out) const {
    const double y = targetRow + 0.5, x = first + 0.5;
    const double tx = texelX_[0] + texelX_[1] * x + texelX_[2] * y;
    const double ty = texelY_[0] + texelY_[1] * x + texelY_[2] * y;
    const int count = end - first;
    const bool tinted = tint != 0xffffffffu;
    if (vector_ && tinted)
        paintRow<true, How, true>(texels, tx, ty, count, tint, out);
    else if (vector_)
        paintRow<false, How, true>(texels, tx, ty, count, tint, out);
    else if (tinted)
        paintRow<true, How, false>(texels, tx, ty, count, tint, out);
    else
        paintRow<false, How, false>(texels, tx, ty, count, tint, out);
}

void QuadPainter::paint(const Texels& texels, std::uint32_t tint, std::uint32_t uncovered,
                        void* out, int outPitch) const {
    auto* target = static_cast<unsigned char*>(out);
    for (int r = 0; r < block_.h; ++r) {
        auto* row = reinterpret_cast<std::uint32_t*>(target + std::ptrdiff_t(r) * outPitch);
        int targetRow = block_.y + r;
        int first, end;
        spanOfRow(targetRow, first, end);
        first = std::clamp(first, block_.x, block_.x + block_.w);
        end = std::clamp(end, first, block_.x + block_.w);
        std::fill(row, row + (first - block_.x), uncovered);
        std::fill(row + (end - block_.x), row + block_.w, uncovered);
        paintSpan<Landing::Store>(texels, tint, targetRow, first, end, row + (first - block_.x));
    }
}

// A turned picture is read along slanted lines, a new texel row every few pixels; walking a
// whole target row at a time would lose each texel row from the cache before the next target
// row came back to it. So the block is drawn in tiles of kTile x kTile pixels, whose texels stay
// in the cache from one row to the next.
void QuadPainter::drawOnto(const Texels& texels, std::uint32_t tint, bool blend, void* target,
                           int targetPitch) const {
    constexpr int kTile = 64;
    auto* pixels = static_cast<unsigned char*>(target);
    int firsts[kTile], ends[kTile];
    for (int bandTop = block_.y; bandTop < block_.y + block_.h; bandTop += kTile) {
        int rows = std::min(kTile, block_.y + block_.h - bandTop);
        int bandFirst = block_.x + block_.w, bandEnd = block_.x;
        for (int r = 0; r < rows; ++r) {
            spanOfRow(bandTop + r, firsts[r], ends[r]);
            if (firsts[r] < ends[r]) {
                bandFirst = std::min(bandFirst, firsts[r]);
                bandEnd = std::max(bandEnd, ends[r]);
            }
        }
        for (int tileLeft = bandFirst; tileLeft < bandEnd; tileLeft += kTile) {
            int tileRight = std::min(tileLeft + kTile, bandEnd);
            for (int r = 0; r < rows; ++r) {
                int first = std::max(firsts[r], tileLeft), end = std::min(ends[r], tileRight);
                if (first >= end)
                    continue;
                auto* row = reinterpret_cast<std::uint32_t*>(pixels + std::ptrdiff_t(bandTop + r) *
                                                                          targetPitch);
                if (blend)
                    paintSpan<Landing::Blend>(texels, tint, bandTop + r, first, end, row + first);
                else
                    paintSpan<Landing::Store>(texels, tint, bandTop + r, first, end, row + first);
            }
        }
    }
}

} // namespace engine
