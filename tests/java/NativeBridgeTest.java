import com.moonpetal.princess.CallLog;
import com.moonpetal.princess.PrincessRenderer;
import com.moonpetal.princess.ShareBridge;

import java.util.Arrays;
import java.util.List;

/**
 * Loads the game's library into a real JVM the way the application does, drives it through its
 * native methods and checks every call the game makes back towards Java. Exits non-zero on the
 * first mismatch. Arguments: the library's path and the build's analytics tracking id.
 */
public final class NativeBridgeTest {
    private static int failures = 0;

    private static void expectCalls(String what, List<String> actual, String... expected) {
        List<String> wanted = Arrays.asList(expected);
        if (!actual.equals(wanted)) {
            System.err.println("FAIL " + what + ": expected " + wanted + " but got " + actual);
            ++failures;
        }
    }

    // The display's clock: frames 1/60 s apart, as the host's frame callback would give them.
    private static long frameTimeNanos = 5_000_000_000L;

    private static void render(int frames) {
        for (int i = 0; i < frames; ++i) {
            frameTimeNanos += 16_666_667L;
            PrincessRenderer.nativeRenderAt(frameTimeNanos);
        }
    }

    private static void seconds(double s) {
        render((int) Math.round(s * 60));
    }

    // One finger at a point of the 768 x 1024 design space (origin bottom-left), in view pixels.
    private static void tap(int id, float designX, float designY) {
        int[] ids = {id};
        float[] xs = {designX};
        float[] ys = {1024 - designY};
        PrincessRenderer.nativeTouchesBegin(ids, xs, ys);
        render(1);
        PrincessRenderer.nativeTouchesEnd(ids, xs, ys);
        render(1);
    }

    // A real frame: many colours, not a cleared or empty surface.
    private static void expectAPicture(String what, byte[] rgba) {
        java.util.HashSet<Integer> colours = new java.util.HashSet<>();
        for (int i = 0; i + 3 < rgba.length; i += 4 * 97)
            colours.add(((rgba[i] & 0xff) << 16) | ((rgba[i + 1] & 0xff) << 8) | (rgba[i + 2] & 0xff));
        if (colours.size() < 30) {
            System.err.println("FAIL " + what + ": the surface shows " + colours.size()
                               + " colours, not a picture");
            ++failures;
        }
    }

    private static double meanDifference(byte[] a, byte[] b) {
        long sum = 0;
        for (int i = 0; i < a.length; ++i)
            sum += Math.abs((a[i] & 0xff) - (b[i] & 0xff));
        return (double) sum / a.length;
    }

    // Into a level and back to the level screen: whatever the level tells the Java side, the
    // level screen's own calls come last.
    private static void expectLevelAndBack(List<String> calls) {
        int n = calls.size();
        if (n < 2 || !calls.subList(n - 2, n).equals(
                         Arrays.asList("PrincessActivity.showMore()",
                                       "PrincessActivity.mainScreenFalse()"))) {
            System.err.println("FAIL into a level and back: got " + calls);
            ++failures;
        }
    }

    public static void main(String[] args) {
        if (args.length != 3) {
            System.err.println("usage: NativeBridgeTest LIBRARY TEST_HOST_LIBRARY TRACKING_ID");
            System.exit(2);
        }
        System.load(args[0]);
        TestSurface.load(args[1]);
        String trackingId = args[2];
        String contentDir = System.getProperty("princess.content");
        String dataDir = System.getProperty("princess.data");

        // The Java side may report before its renderer starts the game: nothing happens.
        ShareBridge.saveShareCallback();
        ShareBridge.ScaleMyView("89");
        PrincessRenderer.nativeRender();
        PrincessRenderer.nativeKeyBack();
        PrincessRenderer.nativeTouchesBegin(new int[] {1}, new float[] {10}, new float[] {10});
        expectCalls("before the renderer starts", CallLog.calls());

        // A surface without pixels is refused; the folders and language come first.
        PrincessRenderer.nativeInit(0, 1024);
        PrincessRenderer.nativeConfigure("en", contentDir, dataDir);
        expectCalls("refused surface", CallLog.calls());

        // The surface and its GL context exist before the renderer is told about them.
        boolean gl = TestSurface.create(768, 1024);
        if (!gl)
            System.err.println("NativeBridgeTest: no GL surface here; the pixel checks are skipped");

        // The launch hands over the language twice (the start value, then the device's number
        // for English), gives the tracker its id, and the splash hides the promotion button.
        PrincessRenderer.nativeInit(768, 1024);
        expectCalls("launch", CallLog.calls(), "PrincessActivity.call_multilang(10)",
                    "PrincessActivity.call_multilang(13)",
                    "Analytics.setTrackerWithTrackingId(" + trackingId + ")",
                    "PrincessActivity.hideMore()");
        render(5);

        int mark;

        // Touches that go wrong are dropped: a move and an end that never began, a point outside
        // the view, arrays of different lengths, no arrays at all.
        PrincessRenderer.nativeTouchesMove(new int[] {9}, new float[] {10}, new float[] {10});
        PrincessRenderer.nativeTouchesEnd(new int[] {9}, new float[] {10}, new float[] {10});
        PrincessRenderer.nativeTouchesBegin(new int[] {3}, new float[] {-5}, new float[] {Float.NaN});
        PrincessRenderer.nativeTouchesBegin(new int[] {3, 4}, new float[] {1}, new float[] {1});
        PrincessRenderer.nativeTouchesBegin(null, null, null);
        render(2);

        // In the background the game hears no finger and no back key; back again, it plays on.
        PrincessRenderer.nativeOnPause();
        tap(1, 398, 236);
        PrincessRenderer.nativeKeyBack();
        render(30);
        PrincessRenderer.nativeOnResume();
        render(2);

        // The play picture of the splash leads to the title, which reports its screen and shows
        // the promotion; its play button (squeezed 0.85 towards the top) to the level screen.
        mark = CallLog.size();
        tap(1, 398, 236);
        seconds(3.0);
        if (gl)
            expectAPicture("the title", TestSurface.readPixels());
        expectCalls("title", CallLog.since(mark), "Analytics.sendScreen(Moonpetal_WelCome_Scene)",
                    "PrincessActivity.showMore()", "PrincessActivity.mainScreenTrue()");
        mark = CallLog.size();
        tap(2, 274, 1024 - (1024 - 320) * 0.85f);
        seconds(4.0);
        expectCalls("level screen", CallLog.since(mark), "PrincessActivity.showMore()",
                    "PrincessActivity.mainScreenFalse()");

        // The spa tile opens the spa half a second later; its back key leads back.
        mark = CallLog.size();
        tap(3, 195, 600);
        seconds(1.0);
        PrincessRenderer.nativeKeyBack();
        seconds(1.0);
        expectLevelAndBack(CallLog.since(mark));

        // Several fingers at once: the game takes one of them and nothing breaks.
        int[] two = {5, 6};
        PrincessRenderer.nativeTouchesBegin(two, new float[] {100, 600}, new float[] {500, 500});
        render(1);
        PrincessRenderer.nativeTouchesMove(two, new float[] {110, 610}, new float[] {510, 510});
        render(1);
        PrincessRenderer.nativeTouchesCancel(two, new float[] {110, 610}, new float[] {510, 510});
        render(1);

        // The back key on the level screen returns to the title.
        mark = CallLog.size();
        PrincessRenderer.nativeKeyBack();
        seconds(1.0);
        expectCalls("back to the title", CallLog.since(mark), "Analytics.sendScreen(Moonpetal_WelCome_Scene)",
                    "PrincessActivity.showMore()", "PrincessActivity.mainScreenTrue()");

        // The banner reports, the scene squeezes over 0.5 s; the same report again, text that is
        // no number and no text at all: none of it calls back into Java.
        mark = CallLog.size();
        ShareBridge.ScaleMyView("89");
        render(40);
        ShareBridge.ScaleMyView("89");
        render(2);
        ShareBridge.ScaleMyView("abc");
        ShareBridge.ScaleMyView(null);
        render(40);
        ShareBridge.saveShareCallback();
        ShareBridge.isAdColonyAdAvailable();
        ShareBridge.AdColonyVideoShown();
        render(2);
        expectCalls("native methods", CallLog.since(mark));

        // The device loses the GL context with every texture on it and makes a new surface: the
        // game carries on, nothing is launched again, and the next frame shows the same screen.
        mark = CallLog.size();
        render(1);
        byte[] before = gl ? TestSurface.readPixels() : null;
        if (gl && !TestSurface.loseContext()) {
            System.err.println("FAIL the test surface could not make a new context");
            ++failures;
        }
        PrincessRenderer.nativeInit(768, 1024);
        render(1);
        if (gl) {
            byte[] after = TestSurface.readPixels();
            expectAPicture("after the lost context", after);
            double difference = meanDifference(before, after);
            if (difference > 4.0) {
                System.err.println("FAIL after the lost context the screen differs by " + difference
                                   + " per channel on average");
                ++failures;
            }
        }
        render(5);
        expectCalls("surface recreated", CallLog.since(mark));

        if (failures != 0) {
            System.err.println(failures + " check(s) failed");
            System.exit(1);
        }
        System.err.println("NativeBridgeTest: all Java-side checks passed");
        System.exit(0);
    }
}
