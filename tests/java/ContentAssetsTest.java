import com.moonpetal.princess.ContentAssets;

import java.io.File;
import java.io.IOException;
import java.io.RandomAccessFile;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Arrays;
import java.util.List;

/**
 * The test side's content reader, alone: the bytes of a named file of its folder, null for what
 * is missing, too large or outside the folder, and every name asked for recorded. Argument: a
 * scratch folder (emptied first).
 */
public final class ContentAssetsTest {
    private static int failures = 0;

    private static void fail(String what) {
        System.err.println("FAIL " + what);
        ++failures;
    }

    private static void expectBytes(String name, String expected) {
        byte[] got = ContentAssets.read(name);
        if (got == null || !new String(got, StandardCharsets.UTF_8).equals(expected))
            fail("read(\"" + name + "\") gave " + (got == null ? "null" : new String(got, StandardCharsets.UTF_8))
                 + ", expected " + expected);
    }

    private static void expectNull(String why, String name) {
        if (ContentAssets.read(name) != null)
            fail(why + ": read(\"" + name + "\") gave bytes");
    }

    private static void write(Path file, String text) throws IOException {
        Files.createDirectories(file.getParent());
        Files.write(file, text.getBytes(StandardCharsets.UTF_8));
    }

    private static void deleteTree(Path root) throws IOException {
        if (!Files.exists(root, java.nio.file.LinkOption.NOFOLLOW_LINKS))
            return;
        try (java.util.stream.Stream<Path> all = Files.walk(root)) {
            for (Path p : (Iterable<Path>) all.sorted(java.util.Comparator.reverseOrder())::iterator)
                Files.delete(p);
        }
    }

    public static void main(String[] args) throws IOException {
        Path work = Paths.get(args[0]).toAbsolutePath();
        deleteTree(work);
        Path content = work.resolve("content");
        write(content.resolve("girl.png"), "a picture");
        write(content.resolve("LEVEL SCREEN.mp3"), "music");
        write(content.resolve("sub/lips.plist"), "a particle file");
        write(work.resolve("outside.png"), "not content");
        write(work.resolve("secret"), "not content either");
        Files.createSymbolicLink(content.resolve("link-out.png"), work.resolve("outside.png"));
        Files.createSymbolicLink(content.resolve("link-in.png"), content.resolve("girl.png"));
        Files.createDirectories(content.resolve("folder.png"));
        try (RandomAccessFile big = new RandomAccessFile(content.resolve("huge.mp3").toFile(), "rw")) {
            big.setLength(ContentAssets.MAX_BYTES + 1L); // sparse: nothing is written
        }
        try (RandomAccessFile edge = new RandomAccessFile(content.resolve("edge.mp3").toFile(), "rw")) {
            edge.setLength(ContentAssets.MAX_BYTES);
        }

        // The folder from the system property, before anything set one.
        System.setProperty("princess.assets", content.toString());
        expectBytes("girl.png", "a picture");

        ContentAssets.useFolder(content.toString());
        expectBytes("LEVEL SCREEN.mp3", "music");
        expectBytes("sub/lips.plist", "a particle file");
        expectBytes("link-in.png", "a picture");
        byte[] edge = ContentAssets.read("edge.mp3");
        if (edge == null || edge.length != ContentAssets.MAX_BYTES)
            fail("a file of exactly the limit was not read whole");
        edge = null;

        expectNull("missing", "no-such-file.png");
        expectNull("a folder", "folder.png");
        expectNull("over the limit", "huge.mp3");
        expectNull("outside", "../outside.png");
        expectNull("outside", "sub/../../outside.png");
        expectNull("outside", work.resolve("outside.png").toString());
        expectNull("outside", "link-out.png");
        expectNull("no name", "");
        expectNull("no name", null);
        expectNull("a NUL byte", "girl.png\0.txt");

        List<String> names = ContentAssets.namesRead();
        List<String> expected = Arrays.asList("girl.png", "LEVEL SCREEN.mp3", "sub/lips.plist", "link-in.png",
                                              "edge.mp3", "no-such-file.png", "folder.png", "huge.mp3",
                                              "../outside.png", "sub/../../outside.png",
                                              work.resolve("outside.png").toString(), "link-out.png", "",
                                              null, "girl.png\0.txt");
        if (!names.equals(expected))
            fail("names read " + names + ", expected " + expected);
        if (!ContentAssets.distinctNamesRead().contains("girl.png") || ContentAssets.distinctNamesRead().size() != expected.size())
            fail("distinct names " + ContentAssets.distinctNamesRead());

        // No folder: nothing can be read.
        ContentAssets.useFolder(null);
        expectNull("no folder", "girl.png");
        ContentAssets.useFolder(new File(work.toFile(), "not-there").getPath());
        expectNull("a folder that is not there", "girl.png");

        deleteTree(work);
        if (failures != 0) {
            System.err.println(failures + " check(s) failed");
            System.exit(1);
        }
        System.err.println("ContentAssetsTest: all checks passed");
    }
}
