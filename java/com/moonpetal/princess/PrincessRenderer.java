package com.moonpetal.princess;

/**
 * The surface's renderer: what the host hands the game, all on the GL thread. In order: {@link
 * #nativeConfigure} once, {@link #nativeInit} when the surface exists (and again whenever it was
 * recreated), then one {@link #nativeRenderAt} (or {@link #nativeRender}) per displayed frame,
 * with touches, the back key and {@link #nativeOnPause}/{@link #nativeOnResume} as they happen.
 */
public class PrincessRenderer {
    /**
     * Before the first {@link #nativeInit}: the device's two-letter language, the folder of the
     * game's content and the writable folder.
     */
    public static native void nativeConfigure(String language, String contentDir, String dataDir);

    /**
     * The surface exists (again) with this size in pixels; its GL context is current. Called
     * from onSurfaceChanged: the first call launches the game; a later one on the same context
     * with a new size resizes the view; one on a new context (the old one was lost) rebuilds the
     * game's GL objects and tells the game it is back.
     */
    public static native void nativeInit(int width, int height);

    /** One displayed frame: the game steps by the time since the last one, then draws. */
    public static native void nativeRender();

    /** As nativeRender, at the display's frame time (System.nanoTime's clock). */
    public static native void nativeRenderAt(long frameTimeNanos);

    /** Fingers that went down, moved, were lifted or were taken away: ids and view pixels. */
    public static native void nativeTouchesBegin(int[] ids, float[] xs, float[] ys);

    public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);

    public static native void nativeTouchesEnd(int[] ids, float[] xs, float[] ys);

    public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);

    /** The back key. */
    public static native void nativeKeyBack();

    /** The application goes to the background / comes back. */
    public static native void nativeOnPause();

    public static native void nativeOnResume();
}
