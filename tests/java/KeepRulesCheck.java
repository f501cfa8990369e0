import java.io.IOException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.LinkedHashMap;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Collectors;
import java.util.stream.Stream;

/**
 * Holds the keep rules of a minifying build against both sides: every rule must name a member
 * the Java classes really have, as the rule writes it; every Java class the native sources name
 * ("com/moonpetal/princess/X"), every native method they export (Java_..._X_method) and every
 * method of those classes they name in a string must be kept; and for a class the native side
 * names, no rule keeps a member it never names. Arguments: SOURCE_ROOT KEEP_RULES; the classes
 * on the class path.
 */
public final class KeepRulesCheck {
    private static final String PACKAGE = "com.moonpetal.princess";
    private static final Pattern CLASS_NAME = Pattern.compile("com/moonpetal/princess/(\\w+)");
    private static final Pattern EXPORT =
        Pattern.compile("Java_com_moonpetal_princess_([A-Za-z0-9]+)_([A-Za-z0-9_]+)\\s*\\(");
    private static final Pattern STRING = Pattern.compile("\"([A-Za-z_][A-Za-z0-9_]*)\"");
    // A method's name beside its JNI signature in a table of the native side.
    private static final Pattern NAMED_SIGNATURE =
        Pattern.compile("\\{\\s*\"(\\w+)\"\\s*,\\s*\"(\\([^\"]*\\)[^\"]*)\"\\s*\\}");
    private static final Pattern RULE = Pattern.compile("-keep\\s+class\\s+([\\w.]+)\\s*\\{([^}]*)\\}");
    private static final Pattern MEMBER =
        Pattern.compile("((?:\\w+\\s+)*?)([\\w.\\[\\]]+)\\s+(\\w+)\\s*\\(([^)]*)\\)\\s*;");

    private static int failures = 0;

    private static void fail(String what) {
        System.err.println("FAIL " + what);
        ++failures;
    }

    /** One kept method: its class's simple name, its name and its Java declaration. */
    private static final class Kept {
        final String className, name, declaration;
        final boolean isNative;

        Kept(String className, String name, String declaration, boolean isNative) {
            this.className = className;
            this.name = name;
            this.declaration = declaration;
            this.isNative = isNative;
        }
    }

    private static List<Kept> readRules(Path rules) throws IOException {
        String text = Files.readAllLines(rules, StandardCharsets.UTF_8).stream()
                          .map(line -> line.replaceAll("#.*", ""))
                          .collect(Collectors.joining("\n"));
        List<Kept> kept = new ArrayList<>();
        Matcher rule = RULE.matcher(text);
        while (rule.find()) {
            String className = rule.group(1);
            if (!className.startsWith(PACKAGE + "."))
                fail("a rule for " + className + ", outside " + PACKAGE);
            String simple = className.substring(className.lastIndexOf('.') + 1);
            Matcher member = MEMBER.matcher(rule.group(2));
            while (member.find()) {
                String modifiers = member.group(1).trim();
                String declaration = (modifiers + " " + member.group(2) + " " + member.group(3) + "("
                                      + member.group(4).replaceAll("\\s+", " ").trim() + ")")
                                         .trim();
                kept.add(new Kept(simple, member.group(3), declaration,
                                  modifiers.matches("(.*\\s)?native(\\s.*)?")));
            }
        }
        return kept;
    }

    private static String javaName(Class<?> type) {
        return type.isArray() ? javaName(type.getComponentType()) + "[]" : type.getName();
    }

    // A method as a rule writes it: "public static [native] RETURN name(TYPE, TYPE)".
    private static String declarationOf(Method method) {
        int m = method.getModifiers();
        String params = Stream.of(method.getParameterTypes())
                            .map(KeepRulesCheck::javaName)
                            .collect(Collectors.joining(", "));
        return (Modifier.isPublic(m) ? "public " : "") + (Modifier.isStatic(m) ? "static " : "")
            + (Modifier.isNative(m) ? "native " : "") + javaName(method.getReturnType()) + " "
            + method.getName() + "(" + params + ")";
    }

    private static String descriptorOf(Class<?> type) {
        if (type.isArray())
            return "[" + descriptorOf(type.getComponentType());
        if (!type.isPrimitive())
            return "L" + type.getName().replace('.', '/') + ";";
        return String.valueOf("ZBCSIJFDV".charAt(
            Arrays.asList(boolean.class, byte.class, char.class, short.class, int.class, long.class,
                          float.class, double.class, void.class)
                .indexOf(type)));
    }

    // The JNI signature of a method, as GetStaticMethodID is given it.
    static String descriptorOf(Method method) {
        return "(" + Stream.of(method.getParameterTypes()).map(KeepRulesCheck::descriptorOf).collect(Collectors.joining("")) + ")"
            + descriptorOf(method.getReturnType());
    }

    private static Class<?> classOf(String simple) {
        try {
            return Class.forName(PACKAGE + "." + simple);
        } catch (ClassNotFoundException e) {
            return null;
        }
    }

    // Every rule names a method the class has, exactly as declared.
    private static void expectRulesMatchTheClasses(List<Kept> kept) {
        for (Kept k : kept) {
            Class<?> type = classOf(k.className);
            if (type == null) {
                fail("a rule keeps " + k.className + ", which is no class");
                continue;
            }
            Set<String> declared = Stream.of(type.getDeclaredMethods())
                                       .map(KeepRulesCheck::declarationOf)
                                       .collect(Collectors.toSet());
            if (!declared.contains(k.declaration))
                fail("the rule \"" + k.declaration + "\" of " + k.className + " matches none of "
                     + declared);
        }
    }

    private static List<Path> nativeSources(Path root) throws IOException {
        List<Path> out = new ArrayList<>();
        for (String folder : new String[] {"Classes", "jni", "engine"}) {
            Path dir = root.resolve(folder);
            if (!Files.isDirectory(dir))
                continue;
            try (Stream<Path> files = Files.walk(dir)) {
                files.filter(p -> p.toString().endsWith(".cpp") || p.toString().endsWith(".h"))
                    .sorted()
                    .forEach(out::add);
            }
        }
        return out;
    }

    public static void main(String[] args) throws IOException {
        if (args.length != 2) {
            System.err.println("usage: KeepRulesCheck SOURCE_ROOT KEEP_RULES");
            System.exit(2);
        }
        Path root = Paths.get(args[0]);
        List<Kept> kept = readRules(Paths.get(args[1]));
        if (kept.isEmpty())
            fail("no rules read from " + args[1]);
        expectRulesMatchTheClasses(kept);

        // What the native side names, and where.
        Map<String, String> classes = new LinkedHashMap<>();    // simple name -> file
        Map<String, String> exports = new LinkedHashMap<>();    // Class.method -> file
        Map<String, Set<String>> strings = new LinkedHashMap<>(); // literal -> files
        List<Path> sources = nativeSources(root);
        for (Path file : sources) {
            String text = new String(Files.readAllBytes(file), StandardCharsets.UTF_8);
            String where = root.relativize(file).toString();
            for (Matcher m = CLASS_NAME.matcher(text); m.find();)
                classes.putIfAbsent(m.group(1), where);
            for (Matcher m = EXPORT.matcher(text); m.find();)
                exports.putIfAbsent(m.group(1) + "." + m.group(2).replace("_1", "_"), where);
            for (Matcher m = STRING.matcher(text); m.find();)
                strings.computeIfAbsent(m.group(1), s -> new LinkedHashSet<>()).add(where);
        }
        if (classes.isEmpty() || exports.isEmpty())
            fail("no Java class or native export found under " + root);

        Set<String> keptClasses = kept.stream().map(k -> k.className).collect(Collectors.toSet());
        Set<String> keptMethods =
            kept.stream().map(k -> k.className + "." + k.name).collect(Collectors.toSet());
        Set<String> keptNatives = kept.stream()
                                      .filter(k -> k.isNative)
                                      .map(k -> k.className + "." + k.name)
                                      .collect(Collectors.toSet());

        Set<String> named = new LinkedHashSet<>(); // Class.method the native side names
        for (Map.Entry<String, String> c : classes.entrySet()) {
            if (!keptClasses.contains(c.getKey()))
                fail(c.getValue() + " names " + c.getKey() + ", which no rule keeps");
            Class<?> type = classOf(c.getKey());
            if (type == null) {
                fail(c.getValue() + " names " + c.getKey() + ", which is no class of " + PACKAGE);
                continue;
            }
            for (Method method : type.getDeclaredMethods())
                if (strings.containsKey(method.getName()))
                    named.add(c.getKey() + "." + method.getName());
        }
        for (Map.Entry<String, String> e : exports.entrySet()) {
            named.add(e.getKey());
            if (!keptNatives.contains(e.getKey()))
                fail(e.getValue() + " exports " + e.getKey() + ", which no rule keeps as native");
        }
        // A method the native side looks up with its signature beside it: a kept method of that
        // name must have exactly that signature, or the look-up fails on the device.
        Map<String, String> signatures = new LinkedHashMap<>(); // name -> "signature (file)"
        for (Path file : sources) {
            String text = new String(Files.readAllBytes(file), StandardCharsets.UTF_8);
            for (Matcher m = NAMED_SIGNATURE.matcher(text); m.find();)
                signatures.put(m.group(1), m.group(2) + " (" + root.relativize(file) + ")");
        }
        int signaturesChecked = 0;
        for (Map.Entry<String, String> sig : signatures.entrySet()) {
            String wanted = sig.getValue().substring(0, sig.getValue().indexOf(' '));
            List<String> keptSignatures = new ArrayList<>();
            for (Kept k : kept) {
                Class<?> type = classOf(k.className);
                if (!k.name.equals(sig.getKey()) || type == null)
                    continue;
                for (Method method : type.getDeclaredMethods())
                    if (declarationOf(method).equals(k.declaration))
                        keptSignatures.add(descriptorOf(method));
            }
            if (keptSignatures.isEmpty())
                continue;
            ++signaturesChecked;
            if (!keptSignatures.contains(wanted))
                fail("the native side looks " + sig.getKey() + " up as " + sig.getValue()
                     + ", the kept method is " + keptSignatures);
        }
        if (signaturesChecked == 0)
            fail("no method signature of the native side was checked");

        for (String method : named)
            if (!keptMethods.contains(method))
                fail("the native side names " + method + " (in " + strings.get(method.substring(method.indexOf('.') + 1))
                     + "), which no rule keeps");

        // A rule the native side has no use for is a stale one, once it names the class at all.
        for (Kept k : kept) {
            if (!classes.containsKey(k.className)) {
                System.err.println("KeepRulesCheck: note: the native sources do not name "
                                   + k.className + " yet; its rules are kept as written");
                continue;
            }
            if (!named.contains(k.className + "." + k.name))
                fail("the rule for " + k.className + "." + k.name + " keeps what the native side never names");
            if (k.isNative && !exports.containsKey(k.className + "." + k.name))
                fail("the native method " + k.className + "." + k.name + " has no export in the library");
        }

        System.err.println("KeepRulesCheck: " + kept.size() + " kept methods of " + keptClasses.size()
                           + " classes against " + sources.size() + " native sources: "
                           + classes.size() + " classes, " + exports.size() + " exports, "
                           + named.size() + " methods named, " + signaturesChecked + " signatures");
        System.exit(failures == 0 ? 0 : 1);
    }
}
