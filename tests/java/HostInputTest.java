import com.moonpetal.princess.CallLog;
import com.moonpetal.princess.PrincessRenderer;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;

/**
 * Hands the game's library everything a host may get wrong, through its native methods only:
 * surfaces too large to draw, the shared list of bad touches the simulator and the web page also
 * play, and one touch event of a hundred thousand pointers. Before each case it writes a marker
 * line to stderr, where the library writes its log, so the runner can hold each case's log line
 * to the case. Exits non-zero when the game stops playing afterwards. Arguments: the library, the
 * list of bad touches.
 */
public final class HostInputTest {
    private static long frameTimeNanos = 7_000_000_000L;

    private static void render(int frames) {
        for (int i = 0; i < frames; ++i) {
            frameTimeNanos += 16_666_667L;
            PrincessRenderer.nativeRenderAt(frameTimeNanos);
        }
    }

    private static void mark(String name) {
        System.err.println("HostInputTest: case " + name);
        System.err.flush();
    }

    private static float coordinate(String token) {
        if (token.equals("nan"))
            return Float.NaN;
        if (token.equals("inf"))
            return Float.POSITIVE_INFINITY;
        return Float.parseFloat(token);
    }

    private static void touch(String phase, int[] ids, float[] xs, float[] ys) {
        switch (phase) {
        case "began":
            PrincessRenderer.nativeTouchesBegin(ids, xs, ys);
            break;
        case "moved":
            PrincessRenderer.nativeTouchesMove(ids, xs, ys);
            break;
        case "ended":
            PrincessRenderer.nativeTouchesEnd(ids, xs, ys);
            break;
        default:
            PrincessRenderer.nativeTouchesCancel(ids, xs, ys);
            break;
        }
        render(1);
    }

    // NAME | EVENT [; EVENT ...] | LOG LINE, each EVENT "PHASE ID X Y".
    private static void playCases(String listFile) throws IOException {
        List<String> lines = Files.readAllLines(Paths.get(listFile), StandardCharsets.UTF_8);
        for (String line : lines) {
            String text = line.trim();
            if (text.isEmpty() || text.startsWith("#"))
                continue;
            String[] fields = text.split(" \\| ", 3);
            mark(fields[0].trim());
            for (String event : fields[1].split(";")) {
                String[] words = event.trim().split("\\s+");
                touch(words[0], new int[] {Integer.parseInt(words[1])},
                      new float[] {coordinate(words[2])}, new float[] {coordinate(words[3])});
            }
        }
    }

    private static void pointerStorm() {
        int n = 100_000;
        int[] ids = new int[n];
        float[] xs = new float[n];
        float[] ys = new float[n];
        for (int i = 0; i < n; ++i) {
            ids[i] = 1000 + i;
            xs[i] = 5 + (i % 700);
            ys[i] = 5 + (i % 900);
        }
        mark("pointer_storm");
        touch("began", ids, xs, ys);
        touch("moved", ids, xs, ys);
        touch("ended", ids, xs, ys);
    }

    public static void main(String[] args) throws IOException {
        if (args.length != 2) {
            System.err.println("usage: HostInputTest LIBRARY BAD_TOUCH_LIST");
            System.exit(2);
        }
        System.load(args[0]);
        PrincessRenderer.nativeConfigure("en", System.getProperty("princess.content"),
                                         System.getProperty("princess.data"));

        // Surfaces no device has: refused, and the library waits for a good one.
        mark("huge_surfaces");
        PrincessRenderer.nativeInit(2147483647, 2147483647);
        PrincessRenderer.nativeInit(40000, 40000);
        PrincessRenderer.nativeInit(16385, 100);
        render(2);
        if (!CallLog.calls().isEmpty()) {
            System.err.println("FAIL a refused surface started the game: " + CallLog.calls());
            System.exit(1);
        }

        // No GL context here: the game draws off-screen.
        mark("launch");
        PrincessRenderer.nativeInit(768, 1024);
        render(5);
        playCases(args[1]);
        pointerStorm();

        // The surface turns smaller without losing its context; the game still plays in it: the
        // splash's play picture, where it is in the new size's pixels, leads to the title.
        mark("after");
        PrincessRenderer.nativeInit(540, 960);
        render(2);
        int before = CallLog.size();
        float x = 398f * 540 / 768, y = 960 - 236f * 960 / 1024;
        touch("began", new int[] {1}, new float[] {x}, new float[] {y});
        touch("ended", new int[] {1}, new float[] {x}, new float[] {y});
        render(180);
        List<String> calls = new ArrayList<>(CallLog.since(before));
        if (!calls.contains("Analytics.sendScreen(Moonpetal_WelCome_Scene)")) {
            System.err.println("FAIL the game did not reach the title after the bad touches: " + calls);
            System.exit(1);
        }
        System.err.println("HostInputTest: the game played on");
        System.exit(0);
    }
}
