#pragma once

#include "engine/render/QuadPainter.h"

#include <cstdint>

namespace engine {

// Blends a whole picture stretched onto an upright rectangle of the target exactly as SDL's
// software blitter does when it stretches and blends (nearest texel, stepped in 16.16 fixed
// point from half a step in; colour premultiplied by alpha, then colour + below * (255 - alpha)
// / 255, every division rounded down), so that pictures SDL used to stretch look the same when
// the renderer does the work itself, four pixels at a time.
class SdlScaledBlend {
public:
    // Pixels in the pictures' layout (alpha in the top byte), pitch in bytes. seenColumns is
    // optional: for each row, the first column and the column past the last of its texels that
    // are not wholly see-through; the others leave the target as it is and are never read.
    struct Picture {
        const void* pixels = nullptr;
        int pitch = 0;
        int width = 0, height = 0;
        const std::int32_t* seenColumns = nullptr;
    };
    // The rectangle on the target, which must lie wholly inside it.
    struct Rectangle {
        int x = 0, y = 0, w = 0, h = 0;
    };

    static void blend(const Picture& picture, Rectangle onto, void* target, int targetPitch,
                      QuadPainter::Lanes lanes = QuadPainter::Lanes::Vector);
};

} // namespace engine
