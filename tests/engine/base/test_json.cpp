/*
 * Tests how Json writes values as text and reads them back. Number tests compare exact texts
 * first, then send thousands of generated values through dump and the C library's parsers, from
 * fixed seeds so that a failure repeats. The string, object and document tests compare exact
 * dumps, which works because objects keep their insertion order. The parse tests pass an ok flag,
 * since a null result alone can't tell a failure from the valid text "null".
 */
#include "engine/base/Json.h"
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

using engine::Json;

namespace {

struct NumberCase {
    const char* what;
    Json value;
    const char* text;
};

TEST(JsonNumbers, PrintAsTheShortestFaithfulText) {
    const double inf = std::numeric_limits<double>::infinity();
    // A value made from a float prints with the digits a float needs: 0.2f gives "0.2", while the
    // same value widened to double first gives "0.20000000298023224". NaN and the infinities have
    // no form in JSON and become null, and negative zero loses its sign.
    const NumberCase cases[] = {
        {"int", Json(1), "1"},
        {"negative int", Json(-3), "-3"},
        {"zero", Json(0), "0"},
        {"unsigned max", Json(4294967295u), "4294967295"},
        {"long long", Json(123456789012LL), "123456789012"},
        {"whole double", Json(2.0), "2"},
        {"negative zero", Json(-0.0), "0"},
        {"whole float", Json(3.0f), "3"},
        {"float 0.2", Json(0.2f), "0.2"},
        {"float 0.91", Json(0.91f), "0.91"},
        {"float 0.85", Json(0.85f), "0.85"},
        {"float 1.5", Json(1.5f), "1.5"},
        {"tiny float", Json(1e-7f), "1e-07"},
        {"double 0.1", Json(0.1), "0.1"},
        {"double third", Json(1.0 / 3), "0.3333333333333333"},
        {"float widened by hand", Json(static_cast<double>(0.2f)), "0.20000000298023224"},
        {"huge double", Json(1e20), "1e+20"},
        {"NaN", Json(std::nan("")), "null"},
        {"infinity", Json(inf), "null"},
        {"minus infinity", Json(-inf), "null"},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(c.value.dump(), c.text) << c.what;
}

// Every float prints as a text that reads back as the same float, and no shorter text would.
TEST(JsonNumbers, FloatTextReadsBackExactlyAndIsMinimal) {
    engine::Random random(7);
    for (int i = 0; i < 20000; ++i) {
        // The power of ten runs from -6 to 6, so texts both with and without an exponent come up.
        float value = (random.nextSigned()) * std::pow(10.0f, static_cast<float>(i % 13) - 6);
        std::string text = Json(value).dump();
        // Read back with strtof, not strtod: the text has to identify the nearest float, not the
        // float's exact value as a double.
        ASSERT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
        // Whole numbers are left out because their closing zeros would be counted as significant.
        // 300 would count as three digits, yet "%.2g" prints 3e+02, which reads back as 300 and
        // would fail the check wrongly.
        if (value == std::trunc(value))
            continue;
        // One significant digit fewer must not read back as the same float.
        std::string digits;
        // Collects the significant digits: the exponent is cut off, and sign, point and leading
        // zeros are skipped. "-0.00127" gives "127", so the shorter try below has two digits and
        // reads -0.0013.
        for (char c : text.substr(0, text.find('e')))
            if (c >= '0' && c <= '9' && !(digits.empty() && c == '0'))
                digits += c;
        // A single digit can't be made shorter.
        if (digits.size() < 2)
            continue;
        char shorter[512];
        std::snprintf(shorter, sizeof shorter, "%.*g", static_cast<int>(digits.size()) - 1, value);
        EXPECT_NE(std::strtof(shorter, nullptr), value) << text << " vs " << shorter;
    }
}

TEST(JsonNumbers, DoubleTextReadsBackExactly) {
    engine::Random random(11);
    for (int i = 0; i < 20000; ++i) {
        // Scales by powers of ten from -15 to 15, for both very small and very large doubles.
        double value =
            (static_cast<double>(random.next()) / 4294967296.0 - 0.5) * std::pow(10.0, i % 31 - 15);
        std::string text = Json(value).dump();
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
    }
}

TEST(JsonStrings, EscapeQuotesBackslashesAndControlCharacters) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "\"plain\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"line\nbreak", "\"line\\u000abreak\""},
        {"tab\there", "\"tab\\u0009here\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
        {"\x1f", "\"\\u001f\""},
        {"caf\xc3\xa9 \xf0\x9f\x91\x91", "\"caf\xc3\xa9 \xf0\x9f\x91\x91\""}, // UTF-8 untouched
        {"a/b", "\"a/b\""},
    };
    for (const auto& [text, json] : cases) {
        EXPECT_EQ(Json(text).dump(), json);
        bool ok = false;
        // The same pairs are read the other way, so escaping and unescaping are held to one table.
        EXPECT_EQ(Json::parse(json, &ok).asString(), text);
        EXPECT_TRUE(ok) << json;
    }
}

TEST(JsonObjects, KeepInsertionOrderAndReplaceInPlace) {
    Json o = Json::object();
    o.set("zebra", 1);
    o.set("apple", "a");
    o.set("mango", true);
    o.set("apple", Json()); // replacing keeps the key where it was
    EXPECT_EQ(o.dump(), "{\"zebra\":1,\"apple\":null,\"mango\":true}");
    EXPECT_EQ(o.size(), 3u);
    EXPECT_TRUE(o.has("mango"));
    EXPECT_FALSE(o.has("kiwi"));
    // Asking for a key that isn't there gives null, the same as a key stored as null like "apple";
    // has() tells the two apart.
    EXPECT_TRUE(o["kiwi"].isNull());
    EXPECT_EQ(o["zebra"].asInt(), 1);

    EXPECT_EQ(Json::object().dump(), "{}");
    EXPECT_EQ(Json::array().dump(), "[]");
    EXPECT_EQ(Json().size(), 0u);
}

TEST(JsonParse, RoundTripsANestedDocument) {
    Json doc = Json::object();
    doc.set("scene", "HelloWorld");
    // Written as "0.82" and read back as the double nearest to 0.82, which prints as "0.82" again.
    // That is why the two dumps can be equal although the number changed its type.
    doc.set("ratio", 0.82f);
    Json nodes = Json::array();
    for (int i = 0; i < 3; ++i) {
        Json node = Json::object();
        node.set("name", "img_Pimple[" + std::to_string(i) + "]");
        node.set("box", Json::array());
        node.set("visible", i % 2 == 0);
        nodes.push(std::move(node));
    }
    doc.set("nodes", std::move(nodes));
    doc.set("nothing", nullptr);

    bool ok = false;
    Json back = Json::parse(doc.dump(), &ok);
    ASSERT_TRUE(ok);
    // Comparing dumps checks names, values and order at every level in one go.
    EXPECT_EQ(back.dump(), doc.dump());
    EXPECT_EQ(back["nodes"][2]["name"].asString(), "img_Pimple[2]");
    EXPECT_EQ(back["nodes"].size(), 3u);
}

TEST(JsonParse, ReadsEveryKindOfValue) {
    bool ok = false;
    Json v = Json::parse(
        " { \"a\" : [ 1 , -2.5e1 , 1E3, 0 ] ,\n\"b\":false,\"c\":\"\\u00e9\\ud83d\\ude00\\/\"} ",
        &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(v["a"][0].asNumber(), 1);
    EXPECT_EQ(v["a"][1].asNumber(), -25);
    EXPECT_EQ(v["a"][2].asNumber(), 1000);
    EXPECT_EQ(v["b"].kind(), Json::Kind::Bool);
    EXPECT_FALSE(v["b"].asBool());
    EXPECT_EQ(v["c"].asString(), "\xc3\xa9\xf0\x9f\x98\x80/");
    EXPECT_EQ(Json::parse("9007199254740993").dump(), "9007199254740992"); // nearest double
    // Half a surrogate pair is no character, so it is replaced by U+FFFD and the parse goes on.
    EXPECT_EQ(Json::parse("\"\\ud800\"").asString(), "\xef\xbf\xbd");      // lone surrogate
}

TEST(JsonParse, RejectsMalformedText) {
    // Among these are things other readers let pass: a comma before a closing bracket, a leading
    // zero, a point without digits on both sides, a raw line break in a string, and more text
    // after a complete value.
    const char* cases[] = {
        "",         " ",        "{",          "}",   "[1,]",   "[1 2]",   "{\"a\"}",
        "{\"a\":}", "{a:1}",    "{\"a\":1,}", "01",  "1.",     ".5",      "-",
        "+1",       "1e",       "tru",        "nul", "\"open", "\"\\x\"", "\"\\u12g4\"",
        "[1] 2",    "\"a\nb\"", "'a'",        "NaN",
    };
    for (const char* text : cases) {
        // Starts as true so that the parser itself has to clear it.
        bool ok = true;
        Json v = Json::parse(text, &ok);
        EXPECT_FALSE(ok) << text;
        EXPECT_TRUE(v.isNull()) << text;
    }
}

TEST(JsonParse, RefusesRunawayNestingWithoutCrashing) {
    bool ok = true;
    // Reading one level per bracket by recursion would overflow the stack here. The text is also
    // never closed, so it would be refused anyway; what matters is that the call returns.
    Json::parse(std::string(100000, '['), &ok);
    EXPECT_FALSE(ok);
    std::string deepButFine = std::string(100, '[') + std::string(100, ']');
    Json::parse(deepButFine, &ok);
    // The flag is still false from the call before, so this also shows that success sets it.
    EXPECT_TRUE(ok);
}

} // namespace
