/*
 * Stretches a picture onto an upright rectangle by nearest texel and blends it in, with integer
 * arithmetic throughout. blend() walks the rectangle's rows, finds each one's texel row from a
 * 16.16 fixed-point position and, given seenColumns, narrows the span to pixels that can show.
 * blendRow() fetches the texels of that span and mixes them in, by blendFour() where SSE2 and the
 * caller allow and by blendOne() for what is left over. Both must yield identical bits, so a
 * change to the rounding of one belongs in the other too.
 */
#include "engine/render/desktop/SdlScaledBlend.h"

#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// floor(x / 255) for every x up to 255 * 255.
inline std::uint32_t byteProductOver255(std::uint32_t x) {
    // Exact without dividing: 254 gives 255 >> 8 = 0, 255 gives (256 + 1) >> 8 = 1, and the
    // largest input, 65025, gives (65026 + 254) >> 8 = 255.
    return (x + 1 + ((x + 1) >> 8)) >> 8;
}

inline std::uint32_t blendOne(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t alpha = s >> 24;
    // The general formula gives the same results for alpha 0 and 255; these exits only save work.
    if (alpha == 0)
        return d;
    if (alpha == 255)
        return s;
    auto channel = [alpha, d](std::uint32_t texel, int shift) {
        std::uint32_t below = (d >> shift) & 0xffu;
        // Each product is rounded down before the addition: texel 200 at alpha 128 over 100 gives
        // 100 + 49 = 149, where a single division of the sum would give 150. The terms are at most
        // alpha and 255 - alpha, so the result never spills into the next channel.
        return (byteProductOver255(texel * alpha) + byteProductOver255((255 - alpha) * below))
               << shift;
    };
    std::uint32_t belowAlpha = d >> 24;
    std::uint32_t outAlpha = alpha + byteProductOver255((255 - alpha) * belowAlpha);
    return channel(s & 0xffu, 0) | channel((s >> 8) & 0xffu, 8) | channel((s >> 16) & 0xffu, 16) |
           outAlpha << 24;
}

#if defined(__SSE2__)
inline __m128i overFour(__m128i x) {
    const __m128i one = _mm_set1_epi16(1);
    // Lanes are unsigned 16-bit, and the largest sum, 65026 + 254 = 65280, still fits.
    x = _mm_add_epi16(x, one);
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// blendOne for four pixels.
inline void blendFour(__m128i s, std::uint32_t* out) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    const __m128i alpha = _mm_srli_epi32(s, 24);
    // Both shortcuts need all four pixels to agree; a mixed group takes the full path, with the
    // same result.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xffff)
        return;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255))) == 0xffff) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), s);
        return;
    }
    // The alpha channel itself is not premultiplied: its multiplier is 255.
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    auto half = [&](__m128i s16, __m128i d16) {
        // Spreads each pixel's alpha, the fourth of its lanes, over all four.
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xff), 0xff);
        __m128i premultiplied = overFour(_mm_mullo_epi16(s16, _mm_or_si128(a, alphaLane)));
        __m128i kept = overFour(_mm_mullo_epi16(d16, _mm_sub_epi16(full, a)));
        return _mm_add_epi16(premultiplied, kept);
    };
    __m128i low = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    __m128i high = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    // No lane exceeds 255 here, so the saturating pack changes no value.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(low, high));
}
#endif

// The first index in [0, count] at which a condition that turns true only once holds.
template <typename Condition> int firstWhere(int count, Condition holds) {
    // Indices below low fail and those from high on hold. The condition is never asked about count
    // itself, which is the answer when nothing holds.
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

template <bool Vector>
void blendRow(const unsigned char* texelRow, std::uint32_t posX, std::uint32_t stepX, int begin,
              int end, std::uint32_t* out) {
    auto texelAt = [texelRow, posX, stepX](int i) {
        std::uint32_t texel;
        std::memcpy(&texel, texelRow + std::size_t((posX + std::uint32_t(i) * stepX) >> 16) * 4, 4);
        return texel;
    };
    int i = begin;
#if defined(__SSE2__)
    // A span of 10 pixels takes two groups of four here and leaves two for the loop below.
    if (Vector)
        for (; i + 4 <= end; i += 4)
            blendFour(_mm_set_epi32(int(texelAt(i + 3)), int(texelAt(i + 2)), int(texelAt(i + 1)),
                                    int(texelAt(i))),
                      out + i);
#endif
    for (; i < end; ++i)
        out[i] = blendOne(texelAt(i), out[i]);
}

} // namespace

void SdlScaledBlend::blend(const Picture& picture, Rectangle onto, void* target, int targetPitch,
                           QuadPainter::Lanes lanes) {
    if (picture.width <= 0 || picture.height <= 0 || onto.w <= 0 || onto.h <= 0)
        return;
    // Width 4 onto 8 pixels gives stepX 32768 and firstX 16384, so the columns read are 0, 0, 1,
    // 1, 2, 2, 3, 3. Starting half a step in keeps the last position inside the picture. The shift
    // needs width and height below 65536.
    const std::uint32_t stepX = (std::uint32_t(picture.width) << 16) / std::uint32_t(onto.w);
    const std::uint32_t stepY = (std::uint32_t(picture.height) << 16) / std::uint32_t(onto.h);
    const std::uint32_t firstX = stepX / 2;
    const bool vector = lanes == QuadPainter::Lanes::Vector && QuadPainter::hasVectorLanes();
    std::uint32_t posY = stepY / 2;
    for (int r = 0; r < onto.h; ++r, posY += stepY) {
        const int row = int(posY >> 16);
        int begin = 0, end = onto.w;
        if (picture.seenColumns) {
            const int first = picture.seenColumns[std::size_t(row) * 2];
            const int past = picture.seenColumns[std::size_t(row) * 2 + 1];
            auto column = [firstX, stepX](int i) {
                return int((firstX + std::uint32_t(i) * stepX) >> 16);
            };
            // Columns never decrease with i, which the binary search relies on. In the example
            // above, first 1 and past 3 give begin 2 and end 6.
            begin = firstWhere(onto.w, [&](int i) { return column(i) >= first; });
            end = firstWhere(onto.w, [&](int i) { return column(i) >= past; });
        }
        if (begin >= end)
            continue;
        const auto* texelRow =
            static_cast<const unsigned char*>(picture.pixels) + std::ptrdiff_t(row) * picture.pitch;
        // The pitch counts bytes but onto.x counts pixels, so x is added after the cast.
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(target) +
                                                     std::ptrdiff_t(onto.y + r) * targetPitch) +
                    onto.x;
        if (vector)
            blendRow<true>(texelRow, firstX, stepX, begin, end, out);
        else
            blendRow<false>(texelRow, firstX, stepX, begin, end, out);
    }
}

} // namespace engine
