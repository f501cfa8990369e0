#pragma once

// The canvas's drawing buffer as the game's surface. The page gives the canvas as many pixels as
// it is shown with (its size on the page times the device's pixel ratio) and sizes it again on
// every resize and rotation; the game keeps the view it was launched on (the device table saw
// that one, and touches are handed over in its pixels) and only draws its design space stretched
// over the new buffer, as exact fit does on a device.
class CanvasSurface {
public:
    // The largest side the page may ask for, the simulator's limit.
    static constexpr int kLargestSide = 16384;

    // The buffer now has width x height pixels: the game draws across all of them from now on
    // and the picture is drawn again at once (resizing a canvas clears it). False with a log line
    // when the size is refused or the game draws on no canvas.
    static bool resize(int width, int height);
};
