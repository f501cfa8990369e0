#pragma once

namespace engine {

// A source/destination blend pair with the GL factor numbers particle files use.
struct BlendFunc {
    static constexpr int kZero = 0, kOne = 1, kSrcAlpha = 0x0302, kOneMinusSrcAlpha = 0x0303,
                         kDstAlpha = 0x0304, kOneMinusDstAlpha = 0x0305, kSrcColor = 0x0300,
                         kOneMinusSrcColor = 0x0301, kDstColor = 0x0306;
    int src = kOne;
    int dst = kOneMinusSrcAlpha;

    static constexpr BlendFunc alphaPremultiplied() { return {kOne, kOneMinusSrcAlpha}; }
    static constexpr BlendFunc alphaNonPremultiplied() { return {kSrcAlpha, kOneMinusSrcAlpha}; }
    static constexpr BlendFunc additive() { return {kSrcAlpha, kOne}; }
    // Draws nothing and clears what lies under the quad: the eraser.
    static constexpr BlendFunc clear() { return {kZero, kZero}; }
    constexpr bool operator==(BlendFunc o) const { return src == o.src && dst == o.dst; }
};

} // namespace engine
