package com.moonpetal.princess;

import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Set;

/**
 * The game's content (pictures, particle files, sounds) read by name for the library when the
 * host hands it no content folder: an application's content lives inside its package, not in a
 * folder. The library calls {@link #read} on the GL thread.
 *
 * <p>An application reads its packaged assets: {@code context.getAssets().open(name)}, read to
 * the end into a byte array, null on an {@code IOException}. This test side reads a folder
 * instead, the one {@link #useFolder} was given or else the system property {@code
 * princess.assets}, and remembers every name it was asked for.
 */
public final class ContentAssets {
    /** More than any honest content file; a larger one is refused before it is read. */
    public static final int MAX_BYTES = 64 << 20;

    private static Path folder = folderOf(System.getProperty("princess.assets"));
    private static final List<String> names = new ArrayList<>();

    private ContentAssets() {}

    /**
     * The bytes of the content file NAME, or null when there is none (or it cannot be read, is
     * larger than {@link #MAX_BYTES}, or names a place outside the content).
     */
    public static byte[] read(String name) {
        Path file;
        synchronized (ContentAssets.class) {
            names.add(name);
            file = insideContent(name);
        }
        if (file == null)
            return null;
        try {
            if (!Files.isRegularFile(file) || Files.size(file) > MAX_BYTES)
                return null;
            try (InputStream in = Files.newInputStream(file)) {
                // The file may have grown since its size was taken: no more than the limit.
                byte[] bytes = in.readNBytes(MAX_BYTES + 1);
                return bytes.length > MAX_BYTES ? null : bytes;
            }
        } catch (IOException | SecurityException e) {
            return null;
        }
    }

    /** Reads from this folder from now on (null: nothing can be read). */
    public static synchronized void useFolder(String path) {
        folder = folderOf(path);
    }

    /** Every name read so far, in order, repeats included. */
    public static synchronized List<String> namesRead() {
        return new ArrayList<>(names);
    }

    /** Every name read so far, each once, in the order first read. */
    public static synchronized Set<String> distinctNamesRead() {
        return new LinkedHashSet<>(names);
    }

    private static Path folderOf(String path) {
        if (path == null || path.isEmpty())
            return null;
        try {
            return Paths.get(path).toRealPath();
        } catch (IOException | SecurityException | java.nio.file.InvalidPathException e) {
            return null;
        }
    }

    // Content names are relative names below the content; an absolute name, a ".." or a link
    // that leads out of the folder reads nothing, as an asset manager's names cannot leave the
    // package either.
    private static Path insideContent(String name) {
        if (folder == null || name == null || name.isEmpty() || name.indexOf('\0') >= 0)
            return null;
        try {
            Path relative = Paths.get(name);
            if (relative.isAbsolute())
                return null;
            for (Path part : relative)
                if (part.toString().equals(".."))
                    return null;
            Path file = folder.resolve(relative);
            if (!Files.exists(file, LinkOption.NOFOLLOW_LINKS))
                return null;
            Path real = file.toRealPath();
            return real.startsWith(folder) ? real : null;
        } catch (IOException | SecurityException | java.nio.file.InvalidPathException e) {
            return null;
        }
    }
}
