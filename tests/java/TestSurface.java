import java.io.File;

/**
 * What a device gives the game's renderer: a GL ES 2 surface with its context current on this
 * thread, here a headless one, and the means to lose it as a device does. Backed by the test
 * host library, not by the game.
 */
final class TestSurface {
    private TestSurface() {}

    static void load(String library) {
        System.load(new File(library).getAbsolutePath());
    }

    /** Makes a width x height surface and its context current; false when there is no GL here. */
    static native boolean create(int width, int height);

    /** The device drops the context with everything on it and makes a new, empty one current. */
    static native boolean loseContext();

    /** The surface's pixels as RGBA bytes, top row first. */
    static native byte[] readPixels();

    static native void destroy();
}
