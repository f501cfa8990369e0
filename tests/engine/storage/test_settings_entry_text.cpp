// The text form of a setting in the browser's storage. The storage belongs to the page and to
// whoever opens the browser's tools: every entry read back is outside input.
#include "engine/storage/SettingsEntryText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

using engine::readSettingsEntry;
using engine::SettingsEntry;
using engine::SettingsKind;
using engine::SettingsValue;
using Verdict = engine::SettingsEntry::Verdict;

namespace {

const std::string kPrefix = "princess.settings.";

// One stored entry and what reading it must give. The last three fields have defaults because they
// are compared only when the verdict is Setting, so the NotOurs and Malformed rows leave them out.
struct StoredEntry {
    const char* name;
    const char* text;
    Verdict verdict;
    const char* key = "";
    SettingsKind kind = SettingsKind::Float;
    double number = 0;
};

TEST(SettingsEntryText, ReadsEveryEntryAsASettingAMalformedOneOrSomeoneElses) {
    // The row "tiny" expects the double 1e-30, which differs from 1e-30f widened to double: a
    // reader that narrowed the number to float on the way would fail here. For Scale_Ratio the
    // long decimal is what 0.91f becomes as a double.
    const StoredEntry cases[] = {
        {"princess.settings.Spa_Lock", "int 1", Verdict::Setting, "Spa_Lock", SettingsKind::Int, 1},
        {"princess.settings.ENTRY", "bool 0", Verdict::Setting, "ENTRY", SettingsKind::Bool, 0},
        {"princess.settings.Scale_Ratio", "float 0.9100000262260437", Verdict::Setting,
         "Scale_Ratio", SettingsKind::Float, 0.91f},
        {"princess.settings.low", "int -2147483648", Verdict::Setting, "low", SettingsKind::Int,
         INT_MIN},
        {"princess.settings.far", "float -inf", Verdict::Setting, "far", SettingsKind::Float,
         -INFINITY},
        {"princess.settings.tiny", "float 1e-30", Verdict::Setting, "tiny", SettingsKind::Float,
         1e-30},
        {"princess.settings.key%20with%20%27quote%27%20and%20%C3%A9", "int 5", Verdict::Setting,
         "key with 'quote' and \xc3\xa9", SettingsKind::Int, 5},
        {"princess.settings.", "bool 1", Verdict::Setting, "", SettingsKind::Bool, 1},
        // Another part of the page: not ours to read or to complain about.
        {"other.app.Spa_Lock", "int 1", Verdict::NotOurs},
        {"princess.setting", "int 1", Verdict::NotOurs},
        {"", "", Verdict::NotOurs},
        {"PRINCESS.SETTINGS.Spa_Lock", "int 1", Verdict::NotOurs},
        // Names the game never writes.
        {"princess.settings.a b", "int 1", Verdict::Malformed},
        {"princess.settings.cut%2", "int 1", Verdict::Malformed},
        {"princess.settings.cut%", "int 1", Verdict::Malformed},
        {"princess.settings.%zz", "int 1", Verdict::Malformed},
        {"princess.settings.%c3%a9", "int 1", Verdict::Malformed}, // lower case hex
        {"princess.settings.%41", "int 1", Verdict::Malformed},    // "A" needs no escape
        {"princess.settings.\xc3\xa9", "int 1", Verdict::Malformed},
        // Texts that are not a kind and a number.
        {"princess.settings.k", "", Verdict::Malformed},
        {"princess.settings.k", "int", Verdict::Malformed},
        {"princess.settings.k", "int ", Verdict::Malformed},
        {"princess.settings.k", "7", Verdict::Malformed},
        {"princess.settings.k", "int 7x", Verdict::Malformed},
        {"princess.settings.k", "int  7", Verdict::Malformed},
        {"princess.settings.k", " int 7", Verdict::Malformed},
        {"princess.settings.k", "int 7 ", Verdict::Malformed},
        {"princess.settings.k", "int 7\n", Verdict::Malformed},
        {"princess.settings.k", "bool 1 2", Verdict::Malformed},
        {"princess.settings.k", "integer 7", Verdict::Malformed},
        {"princess.settings.k", "Int 7", Verdict::Malformed},
        {"princess.settings.k", "int 0x10", Verdict::Malformed},
        {"princess.settings.k", "float nan", Verdict::Malformed},
        {"princess.settings.k", "float NaN", Verdict::Malformed},
        {"princess.settings.k", "float infinity", Verdict::Malformed},
        {"princess.settings.k", "float -", Verdict::Malformed},
        {"princess.settings.k", "float 1e", Verdict::Malformed},
        {"princess.settings.k", "float ..", Verdict::Malformed},
        {"princess.settings.k", "{\"kind\":\"int\",\"value\":7}", Verdict::Malformed},
    };
    for (const StoredEntry& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + c.text);
        SettingsEntry entry = readSettingsEntry(kPrefix, c.name, c.text);
        EXPECT_EQ(entry.verdict, c.verdict);
        if (c.verdict == Verdict::Malformed) {
            EXPECT_FALSE(entry.why.empty());
        }
        if (c.verdict != Verdict::Setting)
            continue;
        EXPECT_EQ(entry.key, c.key);
        EXPECT_EQ(entry.value.kind, c.kind);
        EXPECT_EQ(entry.value.number, c.number);
    }
}

// A zero byte inside a stored name or text (the browser's strings may hold one) is no setting.
TEST(SettingsEntryText, AZeroByteIsNeverPartOfAnEntry) {
    // The length is given by hand because a plain literal would stop at the zero byte and leave
    // the valid name "princess.settings.a". The prefix is 18 bytes, and a, the zero byte and b
    // make 21.
    EXPECT_EQ(
        readSettingsEntry(kPrefix, std::string("princess.settings.a\0b", 21), "int 1").verdict,
        Verdict::Malformed);
    // Five characters and the zero byte make 6; without the length this would be the sound text
    // "int 1".
    EXPECT_EQ(readSettingsEntry(kPrefix, "princess.settings.a", std::string("int 1\0", 6)).verdict,
              Verdict::Malformed);
}

// Whatever the game writes comes back exactly: every byte of a key, every bit of a number.
TEST(SettingsEntryText, EveryKeyAndValueComesBackExactly) {
    // Built a character at a time, since std::string keeps a zero byte added this way. The counter
    // is an int because a char could not reach 256 to end the loop.
    std::string everyByte;
    for (int c = 0; c < 256; ++c)
        everyByte += static_cast<char>(c);
    // "100%" and "%41" hold the escape sign itself: written as they are, the first would end in a
    // cut escape and the second would be an escape of "A", so the sign must be escaped too. The
    // empty key gives a name that is the prefix alone.
    const std::string keys[] = {"Spa_Lock", "", "100%", "%41", "a.b-c_d", everyByte};
    // DBL_MAX and 1.0 / 3.0 do not fit a float, so the text has to carry a double's full precision
    // even for the Float kind. FLT_TRUE_MIN, the smallest positive float, would vanish with a
    // small fixed number of decimals.
    const SettingsValue values[] = {
        {SettingsKind::Bool, 1},        {SettingsKind::Bool, 0},
        {SettingsKind::Int, INT_MAX},   {SettingsKind::Int, INT_MIN},
        {SettingsKind::Float, 0.91f},   {SettingsKind::Float, -123.456f},
        {SettingsKind::Float, FLT_MAX}, {SettingsKind::Float, FLT_TRUE_MIN},
        {SettingsKind::Float, -0.0},    {SettingsKind::Float, INFINITY},
        {SettingsKind::Float, DBL_MAX}, {SettingsKind::Float, 1.0 / 3.0},
    };
    for (const std::string& key : keys) {
        std::string name = engine::settingsEntryName(kPrefix, key);
        // Only the part after the prefix is looked at. The cast matters because std::isalnum is
        // undefined for negative values other than EOF, and bytes from 0x80 up are negative where
        // char is signed.
        for (char c : name.substr(kPrefix.size()))
            ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || std::strchr("_-.%", c))
                << "the name must be plain ASCII: " << name;
        for (const SettingsValue& value : values) {
            std::string text = engine::settingsEntryText(value);
            SCOPED_TRACE(name + " = " + text);
            SettingsEntry entry = readSettingsEntry(kPrefix, name, text);
            // ASSERT stops the test here: the key and value of a refused entry would only add
            // misleading failures.
            ASSERT_EQ(entry.verdict, Verdict::Setting) << entry.why;
            EXPECT_EQ(entry.key, key);
            EXPECT_EQ(entry.value.kind, value.kind);
            // The bytes are compared because == takes -0.0 and 0.0 for equal and would miss a lost
            // sign.
            EXPECT_EQ(std::memcmp(&entry.value.number, &value.number, sizeof(double)), 0)
                << entry.value.number;
        }
    }
    // A round trip still passes when writer and reader change together, so these last checks pin
    // the stored spelling itself. A space becomes %20 and the percent sign %25.
    EXPECT_EQ(engine::settingsEntryText({SettingsKind::Int, 7}), "int 7");
    EXPECT_EQ(engine::settingsEntryName(kPrefix, "key with %"),
              "princess.settings.key%20with%20%25");
}

// Names without the prefix are taken as well. A line break, a quote and a backslash turn into one
// question mark each, the accented letter into two because it is two bytes, and 200 letters are
// cut to 80 with three dots after them.
TEST(SettingsEntryText, ANameForTheLogIsShortAndPrintable) {
    const std::pair<std::string, std::string> cases[] = {
        {"princess.settings.Spa_Lock", "princess.settings.Spa_Lock"},
        {"line\nbreak \"quoted\" back\\slash \xc3\xa9", "line?break ?quoted? back?slash ??"},
        {std::string(200, 'k'), std::string(80, 'k') + "..."},
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ(engine::settingsEntryNameForLog(name), shown);
}

} // namespace
