import com.moonpetal.princess.CallLog;
import com.moonpetal.princess.ContentAssets;
import com.moonpetal.princess.PrincessRenderer;
import com.moonpetal.princess.ShareBridge;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * Plays a simulator script through the game's native methods alone, as an Android host would,
 * then runs princess-sim on the same script and holds the two against each other: every sound
 * call towards Java against the simulator's audio events and every other call towards Java
 * against its java events, both in order. Run twice on one data folder (two JVMs, two loads of
 * the library), the second run sees what the first one saved.
 *
 * <p>Arguments: LIBRARY TEST_HOST_LIBRARY SIM SCRIPT CONTENT_DIR DATA_DIR SIM_DATA_DIR TRACE
 * [--first|--second] [--resize] [--assets] [--silent]. --first: the run of java_playthrough.sim (it
 * must reach every level, finish the spa, go to the background and lose the context). --second:
 * the run after it (the language it picked and the finished spa must be back). --resize: the script's "#host resize" lines
 * change the surface's size. --assets: the host hands no content folder and the game reads its
 * content through ContentAssets from CONTENT_DIR. --silent: the class path has no SoundPlayer, so
 * no sound may reach Java while everything else plays as in the simulator.
 */
public final class JavaPlaythroughTest {
    private static final int FINGER = 0;
    private static final float DESIGN_WIDTH = 768, DESIGN_HEIGHT = 1024;

    private static int failures = 0;
    private static long frameTimeNanos = 9_000_000_000L;
    private static int viewWidth = 768, viewHeight = 1024;
    private static boolean gl;
    private static int backgrounds = 0, lostContexts = 0, resizes = 0;

    private static void fail(String what) {
        System.err.println("FAIL " + what);
        ++failures;
    }

    // ---- the host's side: the script through the native methods ----

    private static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            frameTimeNanos += 16_666_667L;
            PrincessRenderer.nativeRenderAt(frameTimeNanos);
        }
    }

    // Design units (origin bottom-left) to view pixels (origin top-left) of the surface now.
    private static float viewX(float x) {
        return x * viewWidth / DESIGN_WIDTH;
    }

    private static float viewY(float y) {
        return viewHeight - y * viewHeight / DESIGN_HEIGHT;
    }

    private enum Phase { DOWN, MOVE, UP }

    // One touch event of one finger, then one frame, as the simulator does.
    private static void touch(Phase phase, float x, float y) {
        int[] ids = {FINGER};
        float[] xs = {viewX(x)};
        float[] ys = {viewY(y)};
        switch (phase) {
        case DOWN:
            PrincessRenderer.nativeTouchesBegin(ids, xs, ys);
            break;
        case MOVE:
            PrincessRenderer.nativeTouchesMove(ids, xs, ys);
            break;
        default:
            PrincessRenderer.nativeTouchesEnd(ids, xs, ys);
            break;
        }
        frames(1);
    }

    private static float coordinate(String token, int line) {
        if (token.startsWith("@"))
            throw new IllegalArgumentException(
                "line " + line + ": the Java side cannot look up " + token + "; use design units");
        return (float) Double.parseDouble(token);
    }

    private static void runCommand(String[] words, int line, boolean resize) {
        switch (words[0]) {
        case "launch":
            PrincessRenderer.nativeInit(viewWidth, viewHeight);
            break;
        case "wait":
            frames((int) Math.round(Double.parseDouble(words[1]) * 60));
            break;
        case "frames":
            frames(Integer.parseInt(words[1]));
            break;
        case "down":
        case "move":
        case "up":
            touch(Phase.valueOf(words[0].toUpperCase()), coordinate(words[1], line),
                  coordinate(words[2], line));
            break;
        case "tap":
            touch(Phase.DOWN, coordinate(words[1], line), coordinate(words[2], line));
            touch(Phase.UP, coordinate(words[1], line), coordinate(words[2], line));
            break;
        case "drag": {
            float fx = coordinate(words[1], line), fy = coordinate(words[2], line);
            float tx = coordinate(words[3], line), ty = coordinate(words[4], line);
            int steps = words.length > 5 ? Math.max(1, Integer.parseInt(words[5])) : 10;
            touch(Phase.DOWN, fx, fy);
            for (int i = 1; i <= steps; ++i) {
                float t = (float) i / (float) steps;
                touch(Phase.MOVE, fx + (tx - fx) * t, fy + (ty - fy) * t);
            }
            touch(Phase.UP, tx, ty);
            break;
        }
        case "back":
            PrincessRenderer.nativeKeyBack();
            break;
        case "background":
            ++backgrounds;
            PrincessRenderer.nativeOnPause();
            break;
        case "foreground":
            PrincessRenderer.nativeOnResume();
            break;
        case "java":
            callNativeMethod(words.length > 1 ? words[1] : "", words.length > 2 ? words[2] : "");
            break;
        case "dump":
        case "screenshot":
            break; // the simulator's own
        case "#host":
            hostCommand(words, line, resize);
            break;
        default:
            throw new IllegalArgumentException("line " + line + ": unknown command " + words[0]);
        }
    }

    private static void callNativeMethod(String name, String argument) {
        switch (name) {
        case "ScaleMyView":
            ShareBridge.ScaleMyView(argument);
            break;
        case "saveShareCallback":
            ShareBridge.saveShareCallback();
            break;
        case "isAdColonyAdAvailable":
            ShareBridge.isAdColonyAdAvailable();
            break;
        case "AdColonyVideoShown":
            ShareBridge.AdColonyVideoShown();
            break;
        default:
            break; // no such native method: the simulator logs it and does nothing
        }
    }

    // What only a host has: the GL context lost and made again, the surface changing size.
    private static void hostCommand(String[] words, int line, boolean resize) {
        if (words.length > 1 && words[1].equals("lose-context")) {
            ++lostContexts;
            byte[] before = gl ? TestSurface.readPixels() : null;
            if (gl && !TestSurface.loseContext())
                fail("line " + line + ": the test surface could not make a new context");
            PrincessRenderer.nativeInit(viewWidth, viewHeight);
            frames(1);
            if (gl) {
                // The scene as it was, one frame on: every picture uploaded again.
                byte[] after = TestSurface.readPixels();
                expectAPicture("line " + line + ": after the lost context", after);
                double difference = meanDifference(before, after);
                if (difference > 4.0)
                    fail("line " + line + ": after the lost context the screen differs by "
                         + difference + " a channel on average");
            }
        } else if (words.length > 3 && words[1].equals("resize")) {
            if (!resize)
                return;
            ++resizes;
            viewWidth = Integer.parseInt(words[2]);
            viewHeight = Integer.parseInt(words[3]);
            PrincessRenderer.nativeInit(viewWidth, viewHeight);
        } else {
            throw new IllegalArgumentException("line " + line + ": unknown host command");
        }
    }

    // "#host ..." lines are commands here; any other '#' starts a comment.
    private static String[] wordsOf(String line) {
        String text = line.trim();
        if (!text.startsWith("#host")) {
            int hash = text.indexOf('#');
            if (hash >= 0)
                text = text.substring(0, hash).trim();
        }
        if (text.isEmpty())
            return new String[0];
        String[] words = text.split("\\s+", 3);
        if (words[0].equals("java"))
            return words; // the argument is the rest of the line
        return text.split("\\s+");
    }

    private static void play(File script, boolean resize) throws IOException {
        List<String> lines = Files.readAllLines(script.toPath(), StandardCharsets.UTF_8);
        for (int i = 0; i < lines.size(); ++i) {
            String[] words = wordsOf(lines.get(i));
            if (words.length > 0)
                runCommand(words, i + 1, resize);
        }
    }

    // A real frame: many colours, not a cleared or empty surface.
    private static void expectAPicture(String what, byte[] rgba) {
        java.util.HashSet<Integer> colours = new java.util.HashSet<>();
        for (int i = 0; i + 3 < rgba.length; i += 4 * 97)
            colours.add(((rgba[i] & 0xff) << 16) | ((rgba[i + 1] & 0xff) << 8) | (rgba[i + 2] & 0xff));
        if (colours.size() < 30)
            fail(what + ": the surface shows " + colours.size() + " colours, not a picture");
    }

    private static double meanDifference(byte[] a, byte[] b) {
        long sum = 0;
        for (int i = 0; i < a.length; ++i)
            sum += Math.abs((a[i] & 0xff) - (b[i] & 0xff));
        return (double) sum / a.length;
    }

    // ---- the simulator's side ----

    private static List<Map<String, Object>> runSimulator(String sim, File script, String content,
                                                          String data, File trace)
        throws IOException, InterruptedException {
        ProcessBuilder builder = new ProcessBuilder(sim, "--content", content, "--data", data,
                                                    "--script", script.getPath(), "--trace",
                                                    trace.getPath());
        builder.environment().put("PRINCESS_QUIET", "1");
        builder.redirectErrorStream(true);
        builder.redirectOutput(new File(trace.getPath() + ".out"));
        int status = builder.start().waitFor();
        if (status != 0)
            throw new IOException("princess-sim exited with " + status);
        List<Map<String, Object>> events = new ArrayList<>();
        for (String line : Files.readAllLines(trace.toPath(), StandardCharsets.UTF_8))
            if (!line.isEmpty())
                events.add(FlatJson.parse(line));
        return events;
    }

    private static List<Map<String, Object>> ofType(List<Map<String, Object>> events, String type) {
        List<Map<String, Object>> out = new ArrayList<>();
        for (Map<String, Object> event : events)
            if (type.equals(event.get("type")))
                out.add(event);
        return out;
    }

    // ---- the comparisons ----

    // The calls SoundPlayer must have had for the simulator's audio events. An effect's stop
    // names the id SoundPlayer returned for it, as the record shows it.
    private static List<String> expectedSoundCalls(List<Map<String, Object>> audio,
                                                   List<String> record, String content) {
        Map<Long, String> javaIds = javaIdsOfEffects(audio, record);
        List<String> expected = new ArrayList<>();
        for (Map<String, Object> event : audio) {
            String op = (String) event.get("op");
            switch (op) {
            case "playMusic":
                if (new File(content, (String) event.get("file")).isFile())
                    expected.add("playMusic(" + event.get("file") + ", " + event.get("loop") + ")");
                break;
            case "playEffect":
                if (new File(content, (String) event.get("file")).isFile())
                    expected.add("playEffect(" + event.get("file") + ", " + event.get("loop")
                                 + ") = " + javaIds.get(number(event, "id")));
                break;
            case "stopEffect": {
                String javaId = javaIds.get(number(event, "id"));
                if (javaId != null)
                    expected.add("stopEffect(" + javaId + ")");
                break;
            }
            case "musicVolume":
                expected.add("setMusicVolume(" + (float) (double) (Double) event.get("volume") + ")");
                break;
            case "effectsVolume":
                expected.add("setEffectsVolume(" + (float) (double) (Double) event.get("volume") + ")");
                break;
            default:
                expected.add(op + "()");
                break;
            }
        }
        return expected;
    }

    private static long number(Map<String, Object> event, String key) {
        return (long) (double) (Double) event.get(key);
    }

    // The n-th effect played in the simulator is the n-th playEffect SoundPlayer recorded.
    private static Map<Long, String> javaIdsOfEffects(List<Map<String, Object>> audio,
                                                      List<String> record) {
        List<String> returned = new ArrayList<>();
        for (String call : record)
            if (call.startsWith("playEffect("))
                returned.add(call.substring(call.lastIndexOf(" = ") + 3));
        Map<Long, String> ids = new HashMap<>();
        int n = 0;
        for (Map<String, Object> event : audio)
            if ("playEffect".equals(event.get("op")) && number(event, "id") != 0
                && n < returned.size())
                ids.put(number(event, "id"), returned.get(n++));
        return ids;
    }

    private static List<String> without(List<String> calls, String... dropped) {
        List<String> out = new ArrayList<>(calls);
        out.removeAll(Arrays.asList(dropped));
        return out;
    }

    private static void expectSameList(String what, List<String> expected, List<String> actual) {
        if (expected.equals(actual))
            return;
        int i = 0;
        while (i < expected.size() && i < actual.size() && expected.get(i).equals(actual.get(i)))
            ++i;
        fail(what + ": " + expected.size() + " expected, " + actual.size() + " made; first difference at "
             + i + ": expected " + (i < expected.size() ? expected.get(i) : "(the end)") + ", made "
             + (i < actual.size() ? actual.get(i) : "(the end)"));
    }

    // Every background holds the effects right after the music, every foreground lets both go.
    private static void expectEffectsHeldWithTheMusic(List<String> record) {
        int held = 0, released = 0;
        for (int i = 0; i < record.size(); ++i) {
            String call = record.get(i);
            String before = i > 0 ? record.get(i - 1) : "";
            if (call.equals("pauseAllEffects()")) {
                ++held;
                if (!before.equals("pauseMusic()"))
                    fail("effects held at " + i + " after " + before + ", not with the music");
            } else if (call.equals("resumeAllEffects()")) {
                ++released;
                if (!before.equals("resumeMusic()"))
                    fail("effects let go at " + i + " after " + before + ", not with the music");
            }
        }
        if (held != backgrounds || released != backgrounds)
            fail(backgrounds + " trip(s) to the background held the effects " + held
                 + " time(s) and let them go " + released + " time(s)");
    }

    // CallLog's "Class.method(argument)" against the simulator's java events.
    private static void expectSameJavaCalls(List<Map<String, Object>> java) {
        List<String> expected = new ArrayList<>();
        for (Map<String, Object> event : java)
            expected.add(event.get("method") + "(" + String.join(", ", FlatJson.strings(event.get("args"))) + ")");
        List<String> made = new ArrayList<>();
        for (String call : CallLog.calls())
            made.add(call.substring(call.indexOf('.') + 1));
        expectSameList("calls towards Java", expected, made);
    }

    private static void expectScenes(List<Map<String, Object>> events, String... wanted) {
        List<String> scenes = new ArrayList<>();
        for (Map<String, Object> event : ofType(events, "scene"))
            scenes.add((String) event.get("scene"));
        int at = 0;
        for (String scene : scenes)
            if (at < wanted.length && scene.equals(wanted[at]))
                ++at;
        if (at != wanted.length)
            fail("the script did not lead through " + Arrays.asList(wanted) + "; scenes " + scenes);
    }

    private static boolean savedTrue(List<Map<String, Object>> events, String key) {
        for (Map<String, Object> event : ofType(events, "settings"))
            if (key.equals(event.get("key")) && Boolean.TRUE.equals(event.get("value")))
                return true;
        return false;
    }

    // With the content read through Java, every sound the play used and every picture its
    // dumps show came that way.
    private static void expectContentReadThroughJava(List<Map<String, Object>> events) {
        Set<String> read = ContentAssets.distinctNamesRead();
        Set<String> used = new java.util.LinkedHashSet<>();
        for (Map<String, Object> event : ofType(events, "audio"))
            if (event.get("file") != null)
                used.add((String) event.get("file"));
        for (Map<String, Object> dump : ofType(events, "dump"))
            for (Object node : (List<?>) dump.get("nodes"))
                if (((Map<?, ?>) node).get("image") instanceof String)
                    used.add((String) ((Map<?, ?>) node).get("image"));
        List<String> missed = new ArrayList<>();
        for (String name : used)
            if (!read.contains(name))
                missed.add(name);
        if (read.isEmpty() || !missed.isEmpty())
            fail("content not read through ContentAssets (" + read.size() + " names read): " + missed);
    }

    public static void main(String[] args) throws Exception {
        if (args.length < 8) {
            System.err.println("usage: JavaPlaythroughTest LIBRARY TEST_HOST SIM SCRIPT CONTENT DATA"
                               + " SIM_DATA TRACE [--first|--second] [--resize] [--assets] [--silent]");
            System.exit(2);
        }
        List<String> flags = Arrays.asList(args).subList(8, args.length);
        boolean first = flags.contains("--first");
        boolean second = flags.contains("--second");
        boolean resize = flags.contains("--resize");
        boolean assets = flags.contains("--assets");
        boolean silent = flags.contains("--silent");
        File script = new File(args[3]);
        String content = args[4], data = args[5];

        System.load(new File(args[0]).getAbsolutePath());
        TestSurface.load(args[1]);
        if (assets)
            ContentAssets.useFolder(content);
        PrincessRenderer.nativeConfigure("en", assets ? "" : content, data);
        gl = TestSurface.create(viewWidth, viewHeight);
        if (!gl)
            System.err.println("JavaPlaythroughTest: no GL surface here; the pixel checks are skipped");

        play(script, resize);

        List<Map<String, Object>> events = runSimulator(args[2], script, content, args[6], new File(args[7]));
        List<String> record = CallLog.soundCalls();
        if (silent) {
            // No sound class on the Java side: the game plays on without a sound.
            if (!record.isEmpty())
                fail("sound calls without a sound class: " + record);
        } else {
            expectSameList("sound calls towards Java",
                           expectedSoundCalls(ofType(events, "audio"), record, content),
                           without(record, "pauseAllEffects()", "resumeAllEffects()"));
            expectEffectsHeldWithTheMusic(record);
        }
        expectSameJavaCalls(ofType(events, "java"));
        if (assets)
            expectContentReadThroughJava(events);

        List<String> calls = CallLog.calls();
        if (second) {
            // The language picked in the first run is sent at the launch, not the device's.
            if (calls.size() < 2 || !calls.get(1).equals("PrincessActivity.call_multilang(2)"))
                fail("the language did not survive the new process: " + calls.subList(0, Math.min(2, calls.size())));
            // The makeup opens only where the spa was finished; the sounds above were its own.
            expectScenes(events, "WelCome_Scene", "LevelScreen", "Play_MakeUp", "LevelScreen");
        }
        if (first) {
            expectScenes(events, "SplashActivity", "WelCome_Scene", "LevelScreen", "WelCome_Scene",
                         "LevelScreen", "HelloWorld", "LevelScreen", "Play_MakeUp", "LevelScreen",
                         "Play_DressUp", "LevelScreen");
            if (!savedTrue(events, "ENTRY"))
                fail("the spa was not finished");
            if (lostContexts == 0)
                fail("the script never lost the GL context");
            if (backgrounds == 0)
                fail("the script never went to the background");
            if (record.stream().noneMatch(call -> call.startsWith("playEffect(shower.mp3, true)")))
                fail("the shower never looped");
        }

        System.err.println("JavaPlaythroughTest: " + script.getName() + ": " + record.size()
                           + " sound calls and " + calls.size() + " other calls towards Java; "
                           + backgrounds + " background(s), " + lostContexts
                           + " lost context(s), " + resizes + " resize(s)"
                           + (assets ? ", " + ContentAssets.distinctNamesRead().size() + " content files read through Java" : ""));
        if (failures != 0) {
            System.err.println(failures + " check(s) failed");
            System.exit(1);
        }
        System.exit(0);
    }
}
