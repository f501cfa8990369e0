// The property-list reader: what editors and design tools write, in XML and binary, read back
// value for value (binary lists written by libplist as an outside witness), and what hostile
// files try (deep nesting, cut-off files, offsets and counts that point anywhere, objects that
// contain themselves, shared objects unfolding into gigabytes) refused with a reason.

#include "engine/base/PlistReader.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using engine::PlistLimits;
using engine::PlistReader;
using engine::PlistValue;
using Type = PlistValue::Type;

namespace {

// The copy runs over the string's own length, so the vector gains no closing NUL; the cut-off
// tests need that, since a prefix has to end exactly where substr ended it.
std::vector<unsigned char> bytesOf(const std::string& s) {
    return std::vector<unsigned char>(s.begin(), s.end());
}

// The body goes in as it stands, with nothing escaped, so a caller writes its own entities. Cases
// about the prologue, the root or a damaged end spell out the whole file instead.
std::string inPlist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

// What one read gave back. The tests look at value after asserting ok; after a refusal they look
// at why alone.
struct Outcome {
    bool ok = false;
    PlistValue value;
    std::string why;
};

// Builds a new reader for each call, so nothing carries over from one file to the next. The caller
// does not say whether the bytes are XML or binary; both kinds go in by this one door. Without
// limits given, the defaults of PlistLimits hold, and messages such as "nested more than 128 deep"
// are expected from those.
Outcome readBytes(const std::vector<unsigned char>& bytes, PlistLimits limits = {}) {
    Outcome o;
    o.ok = PlistReader(limits).read(bytes, o.value, o.why);
    return o;
}

// Together with arr and str this lets an expected tree be written as nested brace lists, in the
// same shape as the file it stands for.
PlistValue dict(std::vector<PlistValue::Entry> entries) {
    return PlistValue::dictionary(std::move(entries));
}

PlistValue arr(std::vector<PlistValue> items) {
    return PlistValue::array(std::move(items));
}

PlistValue str(const std::string& s) {
    return PlistValue::string(s);
}

// --- XML -------------------------------------------------------------------------------------

struct XmlCase {
    // Becomes the end of the test's name, so GoogleTest needs it unique within the suite and made
    // of letters and digits.
    const char* name;
    // The whole file, wrapper included where the case wants one.
    std::string xml;
    PlistValue expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the short name for a failing case.
// It has to stay in the namespace of XmlCase, or the parameter is printed as raw bytes.
void PrintTo(const XmlCase& c, std::ostream* os) {
    *os << c.name;
}

class PlistXml : public ::testing::TestWithParam<XmlCase> {};

// The assertion on ok ends the test before a half-read tree is compared, so a refusal shows its
// reason and not a confusing difference between trees.
TEST_P(PlistXml, ReadsTheTreeTheFileHolds) {
    const XmlCase& c = GetParam();
    Outcome o = readBytes(bytesOf(c.xml));
    ASSERT_TRUE(o.ok) << o.why;
    EXPECT_EQ(o.value, c.expected);
}

// Expected both for the written "-inf", with its sign, and for 1e400, which lies beyond the
// largest double of about 1.8e308.
const double kInf = std::numeric_limits<double>::infinity();

// Dates count seconds from the start of 2001 in UTC: 2001-01-02T00:00:01Z is one day and one
// second, 86400 + 1 = 86401. Integers span from the smallest signed to the largest unsigned 64-bit
// value, which is why one expected value is built with unsignedInteger. The nan case holds only
// while PlistValue's == counts two NaNs as equal, which plain doubles do not. In the repeated-key
// case a is first stored as 1 and later becomes 3, still ahead of b.
INSTANTIATE_TEST_SUITE_P(
    Files, PlistXml,
    ::testing::Values(
        XmlCase{"everyType",
                inPlist("<dict><key>s</key><string>dot.png</string>"
                        "<key>i</key><integer>770</integer>"
                        "<key>r</key><real>0.73</real>"
                        "<key>t</key><true/><key>f</key><false/>"
                        "<key>d</key><data>AAEC/w==</data>"
                        "<key>when</key><date>2001-01-02T00:00:01Z</date>"
                        "<key>a</key><array><integer>1</integer></array></dict>"),
                dict({{"s", str("dot.png")},
                      {"i", PlistValue::integer(770)},
                      {"r", PlistValue::real(0.73)},
                      {"t", PlistValue::boolean(true)},
                      {"f", PlistValue::boolean(false)},
                      {"d", PlistValue::data({0, 1, 2, 255})},
                      {"when", PlistValue::date(86401)},
                      {"a", arr({PlistValue::integer(1)})}})},
        XmlCase{"nesting",
                inPlist("<array><dict><key>k</key><array><array><dict/></array></array></dict>"
                        "<string>end</string></array>"),
                arr({dict({{"k", arr({arr({dict({})})})}}), str("end")})},
        XmlCase{"entities",
                inPlist("<string>a&lt;b&gt;c&amp;&quot;&apos;&#65;&#x42;&#x1F600;</string>"),
                str("a<b>c&\"'AB\xF0\x9F\x98\x80")},
        XmlCase{"entityInAKey", inPlist("<dict><key>R&amp;D</key><true/></dict>"),
                dict({{"R&D", PlistValue::boolean(true)}})},
        XmlCase{
            "emptyContainersAndStrings",
            inPlist("<array><dict/><dict></dict><array/><array>\n</array><string/>"
                    "<string></string><data></data></array>"),
            arr({dict({}), dict({}), arr({}), arr({}), str(""), str(""), PlistValue::data({})})},
        XmlCase{"unicodeStrings",
                inPlist("<string>Prinzessin \xE2\x9C\xA8 \xC3\xBC \xE5\xA7\xAB</string>"),
                str("Prinzessin \xE2\x9C\xA8 \xC3\xBC \xE5\xA7\xAB")},
        XmlCase{"bigAndNegativeIntegers",
                inPlist("<array><integer>-3</integer><integer>18446744073709551615</integer>"
                        "<integer>-9223372036854775808</integer><integer> 42 </integer>"
                        "<integer>0x10</integer><integer>+7</integer></array>"),
                arr({PlistValue::integer(-3),
                     PlistValue::unsignedInteger(std::numeric_limits<uint64_t>::max()),
                     PlistValue::integer(std::numeric_limits<int64_t>::min()),
                     PlistValue::integer(42), PlistValue::integer(16), PlistValue::integer(7)})},
        XmlCase{"realsDesignToolsWrite",
                inPlist("<array><real>-1</real><real>1e400</real><real>-inf</real>"
                        "<real>nan</real><real> 2.5 </real></array>"),
                arr({PlistValue::real(-1), PlistValue::real(kInf), PlistValue::real(-kInf),
                     PlistValue::real(std::nan("")), PlistValue::real(2.5)})},
        XmlCase{"repeatedKeyKeepsItsPlaceAndLastValue",
                inPlist("<dict><key>a</key><integer>1</integer><key>b</key><integer>2</integer>"
                        "<key>a</key><integer>3</integer></dict>"),
                dict({{"a", PlistValue::integer(3)}, {"b", PlistValue::integer(2)}})},
        XmlCase{"commentsCdataAndInstructions",
                "\xEF\xBB\xBF<?xml version=\"1.0\"?><!-- made by hand -->\n<plist>"
                "<?editor keep?><dict><!-- <key>x</key> --><key>k</key>"
                "<string>a<!-- gone -->b<![CDATA[<c>&amp;]]></string></dict></plist>",
                dict({{"k", str("ab<c>&amp;")}})},
        // A DOCTYPE may declare entities; they are skipped with it, and never expanded.
        XmlCase{"doctypeWithAnInternalSubset",
                "<?xml version=\"1.0\"?><!DOCTYPE plist [ <!ENTITY boom \"]>\"> "
                "<!-- ] > --> ]><plist><string>quiet</string></plist>",
                str("quiet")},
        XmlCase{"aDamagedEndAfterAWholeValue", "<plist><dict/></plizt> \x01", dict({})},
        XmlCase{"aRootWithoutPlist", "<dict><key>n</key><integer>5</integer></dict>",
                dict({{"n", PlistValue::integer(5)}})},
        XmlCase{"attributesAndSpacesInTags",
                "<plist version='1.0' >\n\t<dict >\n<key>k</key>\t<real\n>1</real ></dict>"
                "</plist>",
                dict({{"k", PlistValue::real(1)}})}),
    [](const auto& info) { return std::string(info.param.name); });

// Like XmlCase, but with the expected refusal in place of a tree.
struct BadXmlCase {
    const char* name;
    std::string xml;
    // A piece of the message, searched for and not compared whole, so the words around it may
    // change without breaking the case.
    const char* why;
};

void PrintTo(const BadXmlCase& c, std::ostream* os) {
    *os << c.name;
}

class PlistBadXml : public ::testing::TestWithParam<BadXmlCase> {};

// Checks the reason as well as the refusal: a file turned away for some other fault would
// otherwise pass, and the rule the case is named for would go untested. Neither check stops the
// test, so a failure shows both.
TEST_P(PlistBadXml, IsRefusedWithAReason) {
    const BadXmlCase& c = GetParam();
    Outcome o = readBytes(bytesOf(c.xml));
    EXPECT_FALSE(o.ok);
    EXPECT_NE(o.why.find(c.why), std::string::npos) << o.why;
}

// Writes the openings first and the closings after them, so depth 2 with array tags gives two
// arrays, the inner one empty. With "<dict><key>k</key>" as the opening, the innermost key has no
// value; such a text suits only a test whose depth limit is reached before that point.
std::string nested(const std::string& open, const std::string& close, int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += open;
    for (int i = 0; i < depth; ++i)
        s += close;
    return s;
}

// Several cases sit one step past a boundary: 18446744073709551616 is 2^64, -9223372036854775809
// is one below the smallest signed 64-bit value, &#x110000; follows the last Unicode code point
// 10FFFF, and 2023 had no 29 February. The two deep cases use 200 levels against a default limit
// of 128. In mismatchedClose the string is still open when </array> arrives, so the message names
// </string> as the tag that was due.
INSTANTIATE_TEST_SUITE_P(
    Files, PlistBadXml,
    ::testing::Values(
        BadXmlCase{"notXml", "sparkles!", "line 1: text where an element was due"},
        BadXmlCase{"unclosed", "<plist><dict><key>maxParticles</key><real>5</real>", "cut off"},
        BadXmlCase{"emptyPlist", "<plist></plist>", "without a value"},
        BadXmlCase{"unknownEntity", inPlist("<string>&nbsp;</string>"), "unknown entity &nbsp;"},
        // The classic external entity: declared, used, and refused rather than fetched.
        BadXmlCase{"externalEntity",
                   "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY xxe SYSTEM "
                   "\"file:///etc/passwd\">]><plist><string>&xxe;</string></plist>",
                   "unknown entity &xxe;"},
        BadXmlCase{"bareAmpersand", inPlist("<string>salt & pepper</string>"), "'&'"},
        BadXmlCase{"referenceToNul", inPlist("<string>&#0;</string>"), "unknown entity &#0;"},
        BadXmlCase{"referenceBeyondUnicode", inPlist("<string>&#x110000;</string>"),
                   "unknown entity"},
        BadXmlCase{"keyWithoutValue", inPlist("<dict><key>a</key></dict>"), "has no value"},
        BadXmlCase{"valueWithoutKey", inPlist("<dict><string>x</string></dict>"),
                   "where a <key> was due"},
        BadXmlCase{"mismatchedClose", inPlist("<array><string>x</array>"),
                   "where </string> was due"},
        BadXmlCase{"unknownElement", inPlist("<dict><key>c</key><colour>1</colour></dict>"),
                   "unknown element <colour>"},
        BadXmlCase{"wordForAnInteger", inPlist("<integer>lots</integer>"), "is no 64-bit integer"},
        BadXmlCase{"integerBeyond64Bits", inPlist("<integer>18446744073709551616</integer>"),
                   "is no 64-bit integer"},
        BadXmlCase{"integerBelow64Bits", inPlist("<integer>-9223372036854775809</integer>"),
                   "is no 64-bit integer"},
        BadXmlCase{"emptyInteger", inPlist("<integer/>"), "is no 64-bit integer"},
        BadXmlCase{"wordForAReal", inPlist("<real>1.5x</real>"), "is no real"},
        BadXmlCase{"impossibleDate", inPlist("<date>2023-02-29T00:00:00Z</date>"), "no date"},
        BadXmlCase{"brokenBase64", inPlist("<data>@@@@</data>"), "not base64"},
        BadXmlCase{"textInATrue", inPlist("<true>yes</true>"), "text inside <true>"},
        BadXmlCase{"unclosedComment", "<plist><!-- <string>x</string></plist>", "comment"},
        BadXmlCase{"unclosedDoctype", "<!DOCTYPE plist [ <plist/>", "DOCTYPE"},
        BadXmlCase{"deepArrays", inPlist(nested("<array>", "</array>", 200)), "nested more"},
        BadXmlCase{"deepDictionaries", inPlist(nested("<dict><key>k</key>", "</dict>", 200)),
                   "nested more"}),
    [](const auto& info) { return std::string(info.param.name); });

// Fixes how depth is counted: the outermost array is level one and the limit itself is allowed, so
// 16 arrays pass and the 17th is refused.
TEST(PlistLimitsTest, NestingUpToTheLimitIsReadAndOneMoreIsNot) {
    PlistLimits limits;
    limits.maxDepth = 16;
    EXPECT_TRUE(readBytes(bytesOf(nested("<array>", "</array>", 16)), limits).ok);
    Outcome o = readBytes(bytesOf(nested("<array>", "</array>", 17)), limits);
    EXPECT_FALSE(o.ok);
    EXPECT_NE(o.why.find("nested more than 16 deep"), std::string::npos) << o.why;
}

// Takes three budgets to their edge in turn. The same limits object is used throughout, so the
// later reads still run under the earlier settings.
TEST(PlistLimitsTest, ValuesAndBytesBeyondTheBudgetAreRefused) {
    PlistLimits limits;
    limits.maxValues = 1000;
    limits.maxPayloadBytes = 4096;
    // Left without its closing tag so that it can be finished as it is, or be given one more value
    // first.
    std::string many = "<array>";
    for (int i = 0; i < 999; ++i)
        many += "<true/>";
    EXPECT_TRUE(readBytes(bytesOf(many + "</array>"), limits).ok); // 1000 with the array
    Outcome tooMany = readBytes(bytesOf(many + "<true/></array>"), limits);
    EXPECT_FALSE(tooMany.ok);
    EXPECT_NE(tooMany.why.find("more than 1000 values"), std::string::npos) << tooMany.why;

    // One byte more than the 4096 allowed, in a single string, so the count of values stays far
    // from its own limit.
    Outcome tooLong = readBytes(bytesOf("<string>" + std::string(4097, 'x') + "</string>"), limits);
    EXPECT_FALSE(tooLong.ok);
    EXPECT_NE(tooLong.why.find("bytes of strings and data"), std::string::npos) << tooLong.why;

    limits.maxInputBytes = 100;
    // The text is 100 bytes, well within the payload budget, but the tags add 8 and 9 and make a
    // file of 117. Only the limit on the input's size is crossed.
    Outcome tooBig = readBytes(bytesOf("<string>" + std::string(100, 'x') + "</string>"), limits);
    EXPECT_FALSE(tooBig.ok);
    EXPECT_NE(tooBig.why.find("more than 100 bytes"), std::string::npos) << tooBig.why;
}

TEST(PlistXmlCutOff, EveryPrefixOfAFileIsRefusedCleanly) {
    // Mixes an entity in a key, numbers, base64, a date, CDATA, a comment and an empty element, so
    // that cuts fall in the middle of each of these forms.
    const std::string xml =
        inPlist("<dict><key>a&amp;b</key><array><integer>-3</integer><real>1.5</real><true/>"
                "<data>AAEC</data><date>2001-01-01T00:00:00Z</date><string><![CDATA[x]]></string>"
                "</array><!-- c --><key>e</key><dict/></dict>");
    // Without this, a mistake in the text itself would make every prefix fail and the loop below
    // would prove nothing.
    ASSERT_TRUE(readBytes(bytesOf(xml)).ok);
    // Cut anywhere inside its value; what follows a whole value is not looked at.
    const size_t end = xml.rfind("</dict>") + std::strlen("</dict>");
    // Starts with an empty input and ends with a cut that drops just the final '>' of the outer
    // </dict>. The inner dictionary is written <dict/>, so the last </dict> in the text is indeed
    // the outer one.
    for (size_t n = 0; n < end; ++n) {
        Outcome o = readBytes(bytesOf(xml.substr(0, n)));
        EXPECT_FALSE(o.ok) << "cut at " << n;
        EXPECT_FALSE(o.why.empty()) << "cut at " << n;
    }
}

// Big files are read in time proportional to their size: a hundred thousand keys, many of them
// repeated, and a megabyte string of entities.
TEST(PlistXmlBig, ManyKeysAndLongTextsAreRead) {
    // The 100000 integers, the string and the dictionary come to 100002 values, under the default
    // limit of 262144. Raising the numbers here could turn this into a test of that limit.
    std::string xml = "<dict>";
    // The remainder makes each key occur twice, 50000 apart: k123 is written with 123 and later
    // with 50123, and the later value has to win.
    for (int i = 0; i < 100000; ++i)
        xml += "<key>k" + std::to_string(i % 50000) + "</key><integer>" + std::to_string(i) +
               "</integer>";
    xml += "<key>text</key><string>";
    // Five bytes of source for one of text: a million bytes in, 200000 ampersands out.
    for (int i = 0; i < 200000; ++i)
        xml += "&amp;";
    xml += "</string></dict>";
    Outcome o = readBytes(bytesOf(xml));
    ASSERT_TRUE(o.ok) << o.why;
    // 50000 different keys and "text".
    EXPECT_EQ(o.value.size(), 50001u);
    // find gives a null pointer for a key that is not there, so this has to stop the test before
    // the next line follows the pointer.
    ASSERT_NE(o.value.find("k123"), nullptr);
    EXPECT_EQ(o.value.find("k123")->asInteger(), 50123);
    EXPECT_EQ(o.value.entries()[0].first, "k0") << "the first place is kept";
    EXPECT_EQ(o.value.find("text")->asString(), std::string(200000, '&'));
}

// --- Binary, written by libplist -------------------------------------------------------------

struct LibplistDeleter {
    // plist_t is itself a void pointer, hence a unique_ptr to void with a deleter of its own.
    // plist_free releases the node with everything below it, so holding the root is enough.
    void operator()(void* p) const { plist_free(static_cast<plist_t>(p)); }
};
using LibplistTree = std::unique_ptr<void, LibplistDeleter>;

// Leaves the tree with the caller. libplist allocates the buffer in C and hands it over; copying
// it lets it be freed right here, and the caller gets a plain vector.
std::vector<unsigned char> libplistBinary(plist_t tree) {
    char* bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(tree, &bin, &length);
    std::vector<unsigned char> out(bin, bin + length);
    free(bin);
    return out;
}

// Same ownership as libplistBinary. The text is taken by the length reported, not by looking for a
// closing NUL.
std::vector<unsigned char> libplistXml(plist_t tree) {
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(tree, &xml, &length);
    std::vector<unsigned char> out(xml, xml + length);
    free(xml);
    return out;
}

// A particle file as a design tool writes it, with every type and some nesting.
LibplistTree libplistParticleFile() {
    // An item set in a dictionary or appended to an array belongs to that container from then on.
    // That is why no child is freed here and the root alone is wrapped at the end.
    plist_t d = plist_new_dict();
    plist_dict_set_item(d, "maxParticles", plist_new_uint(121));
    // The cast gives 2^64 - 3, whose bits are those of -3 in 64-bit two's complement; the reader
    // is expected to give -3 back.
    plist_dict_set_item(d, "negative", plist_new_uint(uint64_t(-3)));
    // More than 2^32, so a reader that kept 32 bits would lose part of it.
    plist_dict_set_item(d, "large", plist_new_uint(5000000000ull));
    plist_dict_set_item(d, "particleLifespan", plist_new_real(0.73));
    plist_dict_set_item(d, "textureFileName", plist_new_string("particle_texture.png"));
    // Not ASCII, so the binary form has to store it in 16-bit units. The last character, U+1F600,
    // lies beyond 16 bits and takes two of them.
    plist_dict_set_item(d, "title",
                        plist_new_string("\xE2\x9C\xA8 Sterne \xC3\xBC\xF0\x9F\x98\x80"));
    plist_dict_set_item(d, "on", plist_new_bool(1));
    plist_dict_set_item(d, "off", plist_new_bool(0));
    // The cast is needed where char is signed: 0xff would not fit, and a brace list refuses a
    // narrowing constant.
    const char bytes[] = {0, 1, 2, 3, char(0xff)};
    plist_dict_set_item(d, "picture", plist_new_data(bytes, sizeof bytes));
    // One day after the start of 2001, the moment from which property lists count.
    plist_dict_set_item(d, "made", plist_new_date(86400, 0));
    // Twenty reals and one dictionary make 21 items, on purpose more than the 14 a marker byte can
    // count by itself.
    plist_t colours = plist_new_array();
    for (int i = 0; i < 20; ++i)
        plist_array_append_item(colours, plist_new_real(i / 20.0));
    plist_t inner = plist_new_dict();
    plist_dict_set_item(inner, "empty", plist_new_array());
    plist_dict_set_item(inner, "nothing", plist_new_dict());
    plist_dict_set_item(inner, "blank", plist_new_string(""));
    plist_array_append_item(colours, inner);
    plist_dict_set_item(d, "colours", colours);
    // 300 does not fit in one byte, so the string's separate count has to be read from a wider
    // integer.
    std::string longText(300, 'x');
    plist_dict_set_item(d, "long", plist_new_string(longText.c_str()));
    return LibplistTree(d);
}

// Compares the two readers with each other first, then with written-out values. The second half
// matters because both could be wrong in the same way and still agree.
TEST(PlistBinary, ReadsWhatLibplistWritesAsItsXmlTwinReads) {
    LibplistTree tree = libplistParticleFile();
    Outcome binary = readBytes(libplistBinary(tree.get()));
    Outcome xml = readBytes(libplistXml(tree.get()));
    ASSERT_TRUE(binary.ok) << binary.why;
    ASSERT_TRUE(xml.ok) << xml.why;
    EXPECT_EQ(binary.value, xml.value);

    const PlistValue& d = binary.value;
    ASSERT_TRUE(d.is(Type::Dictionary));
    EXPECT_EQ(d.size(), 12u);
    EXPECT_EQ(d.find("maxParticles")->asInteger(), 121);
    EXPECT_EQ(d.find("negative")->asInteger(), -3);
    // An integer can be asked for as a number too, and has to keep its sign on the way to double.
    EXPECT_EQ(d.find("negative")->asNumber(), -3.0);
    EXPECT_EQ(d.find("large")->asInteger(), 5000000000ll);
    EXPECT_DOUBLE_EQ(d.find("particleLifespan")->asNumber(), 0.73);
    EXPECT_EQ(d.find("textureFileName")->asString(), "particle_texture.png");
    EXPECT_EQ(d.find("title")->asString(), "\xE2\x9C\xA8 Sterne \xC3\xBC\xF0\x9F\x98\x80")
        << "stored as UTF-16, surrogate pair and all";
    EXPECT_TRUE(d.find("on")->asBoolean());
    EXPECT_FALSE(d.find("off")->asBoolean());
    EXPECT_EQ(d.find("picture")->asData(), (std::vector<unsigned char>{0, 1, 2, 3, 255}));
    EXPECT_TRUE(d.find("made")->is(Type::Date));
    EXPECT_EQ(d.find("made")->asDate(), 86400);
    const PlistValue& colours = *d.find("colours");
    ASSERT_EQ(colours.size(), 21u) << "a count beyond 14 is written as an integer of its own";
    // Item 7 was written as 7 / 20.0.
    EXPECT_DOUBLE_EQ(colours.items()[7].asNumber(), 0.35);
    EXPECT_EQ(colours.items()[20],
              dict({{"empty", arr({})}, {"nothing", dict({})}, {"blank", str("")}}));
    // size() answers for strings as well as for containers.
    EXPECT_EQ(d.find("long")->size(), 300u);
    EXPECT_EQ(d.find("missing"), nullptr);
}

// Unlike the XML twin of this test, no cut may succeed, not even one at the last byte. A binary
// list is read from the trailer in its final 32 bytes, so any shortening puts other bytes where
// the trailer should be.
TEST(PlistBinary, EveryPrefixOfAFileIsRefusedCleanly) {
    LibplistTree tree = libplistParticleFile();
    const std::vector<unsigned char> bytes = libplistBinary(tree.get());
    ASSERT_TRUE(readBytes(bytes).ok);
    for (size_t n = 0; n < bytes.size(); ++n) {
        Outcome o = readBytes(std::vector<unsigned char>(bytes.begin(), bytes.begin() + n));
        EXPECT_FALSE(o.ok) << "cut at " << n;
    }
}

// A changed byte may still leave a valid list, for instance with another letter in a string, so
// success is allowed. What is asked is that the read comes back, and that a refusal gives a
// reason.
TEST(PlistBinary, EveryFlippedByteIsSurvived) {
    LibplistTree tree = libplistParticleFile();
    const std::vector<unsigned char> bytes = libplistBinary(tree.get());
    // Skips the eight bytes of "bplist00", so that the damaged file is still taken for a binary
    // list.
    for (size_t i = 8; i < bytes.size(); ++i) {
        // In a marker byte the upper half is the type and the lower half a size or count. 0x01
        // changes the count by one, 0x10 turns a type into its neighbour (0x5n into 0x4n), 0x80
        // moves it by eight, and 0xff inverts the whole byte.
        for (unsigned char flip : {0x01, 0x10, 0x80, 0xff}) {
            std::vector<unsigned char> damaged = bytes;
            damaged[i] ^= flip;
            Outcome o = readBytes(damaged);
            EXPECT_TRUE(o.ok || !o.why.empty()) << "byte " << i;
        }
    }
}

// --- Binary, written by hand -----------------------------------------------------------------

// Builds a binary list object by object, with every trailer field open to lies.
class BinaryList {
public:
    // Adds an object's bytes and returns its number.
    size_t add(std::vector<unsigned char> object) {
        // Numbers are places in this list, from zero. Tests write references as raw bytes, often
        // to objects not added yet, so changing the order of the add calls changes what those
        // references mean.
        objects_.push_back(std::move(object));
        return objects_.size() - 1;
    }

    // Lays the file out as header, objects, offset table and trailer. Nothing is checked or
    // corrected, and overrides replace just the number written, not the layout, so a test can tell
    // one lie in an otherwise sound file.
    std::vector<unsigned char> bytes() const {
        std::vector<unsigned char> out = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
        std::vector<uint64_t> offsets;
        for (const auto& o : objects_) {
            // Has to come before the insert, while out.size() is still the place where this object
            // will begin. An override gives the same false offset to all objects.
            offsets.push_back(offsetOverride.value_or(out.size()));
            out.insert(out.end(), o.begin(), o.end());
        }
        // Taken before the table is appended, so it is the table's true start.
        const uint64_t table = out.size();
        // An offset too large for offsetSize loses its upper bytes. With the default of one byte,
        // objects have to begin at 255 or lower; a longer list must set a larger size.
        for (uint64_t offset : offsets)
            appendBigEndian(out, offset, offsetSize);
        // The trailer is 32 bytes: six of zero here, the two sizes, then three numbers of eight
        // bytes.
        std::vector<unsigned char> trailer(6, 0);
        trailer.push_back(offsetSize);
        trailer.push_back(refSize);
        appendBigEndian(trailer, objectCount.value_or(objects_.size()), 8);
        appendBigEndian(trailer, topObject, 8);
        appendBigEndian(trailer, tableOverride.value_or(table), 8);
        out.insert(out.end(), trailer.begin(), trailer.end());
        return out;
    }

    // Highest byte first: 0x012C in two bytes gives 01 2C. The count may be zero, which writes
    // nothing, but not above eight, since shifting a 64-bit value by 64 or more is undefined.
    static void appendBigEndian(std::vector<unsigned char>& out, uint64_t v, unsigned bytes) {
        for (unsigned i = bytes; i-- > 0;)
            out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }

    // offsetSize also decides how the table is written, while refSize is merely declared in the
    // trailer. References inside objects are the test's own bytes and have to be written in the
    // width declared here.
    unsigned char offsetSize = 1, refSize = 1;
    uint64_t topObject = 0;
    // Left empty, these stand for the true value worked out in bytes().
    std::optional<uint64_t> objectCount, tableOverride, offsetOverride;

private:
    std::vector<std::vector<unsigned char>> objects_;
};

// The length goes into the lower half of the marker, so it may be 14 at most; 15 there means that
// a separate count follows. "k" becomes 51 6B.
std::vector<unsigned char> asciiObject(const std::string& s) {
    std::vector<unsigned char> o(s.size() + 1);
    o[0] = static_cast<unsigned char>(0x50 | s.size());
    std::copy(s.begin(), s.end(), o.begin() + 1);
    return o;
}

TEST(PlistBinaryByHand, ReadsWideIntegersFloatsUidsAndSets) {
    BinaryList list;
    list.add({0xA6, 1, 2, 3, 4, 5, 6}); // an array of the six below
    // The lower half of an integer's marker is a power of two: 4 means 16 bytes. An upper half of
    // zeros makes this the plain unsigned value 2^64 - 1.
    std::vector<unsigned char> big = {0x14};
    BinaryList::appendBigEndian(big, 0, 8);
    BinaryList::appendBigEndian(big, std::numeric_limits<uint64_t>::max(), 8);
    list.add(big);
    // Here the upper half is all ones, the sign carried on, so the same width means -5.
    std::vector<unsigned char> negative = {0x14};
    BinaryList::appendBigEndian(negative, std::numeric_limits<uint64_t>::max(), 8);
    BinaryList::appendBigEndian(negative, uint64_t(-5), 8);
    list.add(negative);
    list.add({0x22, 0x3f, 0xc0, 0x00, 0x00}); // 1.5 as a float
    list.add({0x80, 0x07});                   // uid 7
    // Refers to objects 1 and 3, which the array holds as well; sharing an object is allowed. The
    // reader gives the set back as a value with two items.
    list.add({0xC2, 1, 3});                   // a set
    // One 16-bit unit, the first half of a pair without its second. It is expected as U+FFFD, the
    // replacement character, and not as a refusal.
    list.add({0x61, 0xD8, 0x00});             // a lone surrogate
    Outcome o = readBytes(list.bytes());
    ASSERT_TRUE(o.ok) << o.why;
    const auto& items = o.value.items();
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0].asUnsigned(), std::numeric_limits<uint64_t>::max());
    EXPECT_FALSE(items[0].isNegative());
    EXPECT_EQ(items[1].asInteger(), -5);
    EXPECT_EQ(items[2], PlistValue::real(1.5));
    EXPECT_EQ(items[3], PlistValue::uid(7));
    EXPECT_EQ(items[4].size(), 2u);
    EXPECT_EQ(items[5].asString(), "\xEF\xBF\xBD");
}

struct BadBinaryCase {
    const char* name;
    // A function, so that the bytes are built when the test runs and not while the cases are being
    // registered.
    std::function<std::vector<unsigned char>()> make;
    const char* why;
};

void PrintTo(const BadBinaryCase& c, std::ostream* os) {
    *os << c.name;
}

class PlistBadBinary : public ::testing::TestWithParam<BadBinaryCase> {};

TEST_P(PlistBadBinary, IsRefusedWithAReason) {
    Outcome o = readBytes(GetParam().make());
    EXPECT_FALSE(o.ok);
    EXPECT_NE(o.why.find(GetParam().why), std::string::npos) << o.why;
}

// The smallest sound list here: 8 bytes of header, 2 of object, 1 of table and 32 of trailer, 43
// in all. The false offsets in the cases below are chosen against these numbers.
BinaryList oneString() {
    BinaryList list;
    list.add(asciiObject("x"));
    return list;
}

// Applies one change to a list that is otherwise sound, so the refusal can be traced to that
// change. It takes a plain function pointer, which means the lambdas passed in cannot capture
// anything.
std::vector<unsigned char> withTrailer(void (*change)(BinaryList&)) {
    BinaryList list = oneString();
    change(list);
    return list.bytes();
}

// Arrays each holding the one before twice: 2^depth values from a few hundred bytes.
std::vector<unsigned char> sharedUnfolding(int depth) {
    // Object 0 is true and object i refers twice to object i - 1, so the top is the last one
    // added. Depth 10 unfolds to 1024 booleans in 1023 arrays, 2047 values. References and offsets
    // are one byte wide, which holds up to depth 83, where the last object begins at byte 255.
    BinaryList list;
    list.add({0x09});
    for (int i = 1; i <= depth; ++i)
        list.add({0xA2, static_cast<unsigned char>(i - 1), static_cast<unsigned char>(i - 1)});
    list.topObject = uint64_t(depth);
    return list.bytes();
}

// A chain of arrays, each holding the next.
std::vector<unsigned char> chain(int depth) {
    // Two bytes are needed for both sizes: with 300 arrays the references go up to 300, and at
    // three bytes an array the offsets pass 255. Array 299 is written A1 01 2C. The top stays
    // object 0, the outermost array, and the innermost value is true.
    BinaryList list;
    list.offsetSize = 2;
    list.refSize = 2;
    for (int i = 0; i < depth; ++i)
        list.add(
            {0xA1, static_cast<unsigned char>((i + 1) >> 8), static_cast<unsigned char>(i + 1)});
    list.add({0x09});
    return list.bytes();
}

// These run under the default limits, which is where 262144 and 128 in the expected messages come
// from. Unfolding to depth 40 stays below the nesting limit, so the count of values has to stop
// it; the chain of 300 has few values and has to be stopped by its depth.
INSTANTIATE_TEST_SUITE_P(
    Files, PlistBadBinary,
    ::testing::Values(
        BadBinaryCase{"onlyAHeader", [] { return bytesOf("bplist00"); }, "too short"},
        BadBinaryCase{"offsetSizeZero",
                      [] { return withTrailer([](BinaryList& l) { l.offsetSize = 0; }); },
                      "offsets of 0 bytes"},
        BadBinaryCase{"referenceSizeNine",
                      [] { return withTrailer([](BinaryList& l) { l.refSize = 9; }); },
                      "references of 9"},
        BadBinaryCase{"topObjectBeyondTheCount",
                      [] { return withTrailer([](BinaryList& l) { l.topObject = 1; }); },
                      "top object 1 of 1"},
        BadBinaryCase{
            "hugeObjectCount",
            [] { return withTrailer([](BinaryList& l) { l.objectCount = uint64_t(1) << 62; }); },
            "do not fit the offset table"},
        BadBinaryCase{"tableBeyondTheFile",
                      [] { return withTrailer([](BinaryList& l) { l.tableOverride = 1u << 30; }); },
                      "offset table at byte"},
        BadBinaryCase{"tableInTheHeader",
                      [] { return withTrailer([](BinaryList& l) { l.tableOverride = 3; }); },
                      "offset table at byte 3"},
        BadBinaryCase{"objectInTheHeader",
                      [] { return withTrailer([](BinaryList& l) { l.offsetOverride = 2; }); },
                      "outside the objects"},
        BadBinaryCase{"objectPastTheTable",
                      [] { return withTrailer([](BinaryList& l) { l.offsetOverride = 200; }); },
                      "outside the objects"},
        BadBinaryCase{"referenceToNoObject",
                      [] {
                          // An array with one reference, to object 5, in a list whose sole object
                          // is number 0.
                          BinaryList l;
                          l.add({0xA1, 5});
                          return l.bytes();
                      },
                      "reference to object 5 of 1"},
        BadBinaryCase{"arrayHoldingItself",
                      [] {
                          // The first item is a harmless boolean, so the loop back to object 0 is
                          // met only at the second.
                          BinaryList l;
                          l.add({0xA2, 1, 0});
                          l.add({0x09});
                          return l.bytes();
                      },
                      "object 0 lies inside itself"},
        BadBinaryCase{"dictionariesHoldingEachOther",
                      [] {
                          BinaryList l;
                          // A dictionary of one pair, the key's reference before the value's.
                          // Object 0 holds object 1, which holds object 0 again, so comparing an
                          // object with its direct parent would not find the loop.
                          l.add({0xD1, 2, 1});
                          l.add({0xD1, 2, 0});
                          l.add(asciiObject("k"));
                          return l.bytes();
                      },
                      "lies inside itself"},
        BadBinaryCase{"sharedObjectsUnfolding", [] { return sharedUnfolding(40); },
                      "more than 262144 values"},
        BadBinaryCase{"deepChain", [] { return chain(300); }, "nested more than 128 deep"},
        BadBinaryCase{"hugeArrayCount",
                      [] {
                          BinaryList l;
                          // The lower half F says that the count follows as an integer of its own,
                          // and 0x13 announces one of eight bytes. The count of 2^60 has to be
                          // held against the bytes really there.
                          std::vector<unsigned char> a = {0xAF, 0x13};
                          BinaryList::appendBigEndian(a, uint64_t(1) << 60, 8);
                          l.add(a);
                          return l.bytes();
                      },
                      "entries run past the objects"},
        BadBinaryCase{"hugeStringCount",
                      [] {
                          BinaryList l;
                          // 2^63 - 1 units of two bytes each. Doubled, that is 2^64 - 2, and
                          // adding the object's position would wrap around 64 bits, so a check
                          // made by plain addition could be passed by mistake.
                          l.add({0x6F, 0x13, 0x7f, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff});
                          return l.bytes();
                      },
                      "entries run past the objects"},
        BadBinaryCase{"countThatIsNoInteger",
                      [] {
                          BinaryList l;
                          // The marker promises a count, but 0x22 begins a four-byte real.
                          l.add({0x5F, 0x22, 0, 0, 0, 0});
                          return l.bytes();
                      },
                      "count is no integer"},
        BadBinaryCase{"numberKey",
                      [] {
                          BinaryList l;
                          // Key and value are both object 1, the integer 5, which is fine as a
                          // value but not as a key.
                          l.add({0xD1, 1, 1});
                          l.add({0x10, 0x05});
                          return l.bytes();
                      },
                      "a dictionary key is an integer"},
        BadBinaryCase{"integerBeyond64Bits",
                      [] {
                          BinaryList l;
                          // An upper half of 1 and a lower half of 0 make 2^64, the first value
                          // that fits neither the signed nor the unsigned range.
                          std::vector<unsigned char> i = {0x14};
                          BinaryList::appendBigEndian(i, 1, 8);
                          BinaryList::appendBigEndian(i, 0, 8);
                          l.add(i);
                          return l.bytes();
                      },
                      "beyond 64 bits"},
        BadBinaryCase{"unknownMarker",
                      [] {
                          BinaryList l;
                          l.add({0x70});
                          return l.bytes();
                      },
                      "unknown object type"},
        BadBinaryCase{"nullObject",
                      [] {
                          BinaryList l;
                          // Null is a type the binary format knows, so the message differs from
                          // the one for an unknown marker.
                          l.add({0x00});
                          return l.bytes();
                      },
                      "no value of ours"}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart to the refused cases: sharing is no fault in itself, and both a list of 2047
// values and a chain 120 deep fit the default limits.
TEST(PlistBinaryByHand, SharedObjectsWithinTheBudgetAreRead) {
    Outcome o = readBytes(sharedUnfolding(10));
    ASSERT_TRUE(o.ok) << o.why;
    // Points into the tree held by o, which has to outlive the walk.
    const PlistValue* v = &o.value;
    int depth = 0;
    while (v->is(Type::Array)) {
        ASSERT_EQ(v->size(), 2u);
        // Follows the second item at each level, the repeated use of the shared object, to show
        // that it is as complete as the first.
        v = &v->items()[1];
        ++depth;
    }
    EXPECT_EQ(depth, 10);
    EXPECT_EQ(*v, PlistValue::boolean(true));
    EXPECT_TRUE(readBytes(chain(120)).ok);
}

} // namespace
