package com.moonpetal.princess;

/** The surface's renderer: starts the game and steps its frames. */
public class PrincessRenderer {
    /** The surface exists (again) with this size in pixels. */
    public static native void nativeInit(int width, int height);

    /** One 1/60 s frame of the game. */
    public static native void nativeRender();
}
