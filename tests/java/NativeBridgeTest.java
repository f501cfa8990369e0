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

    private static void render(int frames) {
        for (int i = 0; i < frames; ++i)
            PrincessRenderer.nativeRender();
    }

    public static void main(String[] args) {
        if (args.length != 2) {
            System.err.println("usage: NativeBridgeTest LIBRARY TRACKING_ID");
            System.exit(2);
        }
        System.load(args[0]);
        String trackingId = args[1];

        // The Java side may report before its renderer starts the game: nothing happens.
        ShareBridge.saveShareCallback();
        ShareBridge.ScaleMyView("89");
        PrincessRenderer.nativeRender();
        expectCalls("before the renderer starts", CallLog.calls());

        // The launch hands over the language twice (the start value, then the device's number
        // for English), gives the tracker its id, and the splash hides the promotion button.
        PrincessRenderer.nativeInit(768, 1024);
        expectCalls("launch", CallLog.calls(), "PrincessActivity.call_multilang(10)",
                    "PrincessActivity.call_multilang(13)",
                    "Analytics.setTrackerWithTrackingId(" + trackingId + ")",
                    "PrincessActivity.hideMore()");
        render(5);

        // The banner reports, the scene squeezes over 0.5 s; the same report again, text that is
        // no number and no text at all: none of it calls back into Java.
        int mark = CallLog.size();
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

        // The surface comes back: the game carries on, nothing is launched again.
        mark = CallLog.size();
        PrincessRenderer.nativeInit(768, 1024);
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
