import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * Reads one line of a simulator trace: a JSON object, into maps, lists, strings, doubles,
 * booleans and nulls. Only as much JSON as the trace writes; anything else is an error.
 */
final class FlatJson {
    private final String text;
    private int at = 0;

    private FlatJson(String text) {
        this.text = text;
    }

    @SuppressWarnings("unchecked")
    static Map<String, Object> parse(String line) {
        FlatJson reader = new FlatJson(line);
        Object value = reader.value();
        reader.skipSpace();
        if (!(value instanceof Map) || reader.at != line.length())
            throw new IllegalArgumentException("not one JSON object: " + line);
        return (Map<String, Object>) value;
    }

    static List<String> strings(Object list) {
        List<String> out = new ArrayList<>();
        if (list instanceof List)
            for (Object item : (List<?>) list)
                out.add(String.valueOf(item));
        return out;
    }

    private void skipSpace() {
        while (at < text.length() && Character.isWhitespace(text.charAt(at)))
            ++at;
    }

    private char next() {
        skipSpace();
        if (at >= text.length())
            throw new IllegalArgumentException("JSON cut short");
        return text.charAt(at);
    }

    private void expect(char c) {
        if (next() != c)
            throw new IllegalArgumentException("expected '" + c + "' at " + at);
        ++at;
    }

    private Object value() {
        char c = next();
        if (c == '{')
            return object();
        if (c == '[')
            return array();
        if (c == '"')
            return string();
        for (String word : new String[] {"true", "false", "null"})
            if (text.startsWith(word, at)) {
                at += word.length();
                return word.equals("null") ? null : Boolean.valueOf(word.equals("true"));
            }
        int start = at;
        while (at < text.length() && "+-0123456789.eE".indexOf(text.charAt(at)) >= 0)
            ++at;
        return Double.valueOf(text.substring(start, at));
    }

    private Map<String, Object> object() {
        Map<String, Object> out = new LinkedHashMap<>();
        expect('{');
        if (next() == '}') {
            ++at;
            return out;
        }
        while (true) {
            String key = string();
            expect(':');
            out.put(key, value());
            if (next() == ',') {
                ++at;
                continue;
            }
            expect('}');
            return out;
        }
    }

    private List<Object> array() {
        List<Object> out = new ArrayList<>();
        expect('[');
        if (next() == ']') {
            ++at;
            return out;
        }
        while (true) {
            out.add(value());
            if (next() == ',') {
                ++at;
                continue;
            }
            expect(']');
            return out;
        }
    }

    private String string() {
        expect('"');
        StringBuilder out = new StringBuilder();
        while (true) {
            if (at >= text.length())
                throw new IllegalArgumentException("string cut short");
            char c = text.charAt(at++);
            if (c == '"')
                return out.toString();
            if (c != '\\') {
                out.append(c);
                continue;
            }
            char e = text.charAt(at++);
            switch (e) {
            case 'n': out.append('\n'); break;
            case 't': out.append('\t'); break;
            case 'r': out.append('\r'); break;
            case 'b': out.append('\b'); break;
            case 'f': out.append('\f'); break;
            case 'u':
                out.append((char) Integer.parseInt(text.substring(at, at + 4), 16));
                at += 4;
                break;
            default: out.append(e); break;
            }
        }
    }
}
