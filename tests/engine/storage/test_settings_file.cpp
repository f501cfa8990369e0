// The settings file of our own format: what the store keeps in it survives, a damaged file of
// any sort costs one log line and the defaults, and a failing disk is reported like any other
// failing storage.
#include "engine/storage/FileSettingsBackend.h"
#include "engine/storage/SettingsFileFormat.h"
#include "engine/storage/SettingsStore.h"

#include "DiskFull.h"
#include "services_test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using engine::Event;
using engine::FileSettingsBackend;
using engine::SettingsFileFormat;
using engine::SettingsStore;
using services_test::ScratchDir;

namespace fs = std::filesystem;

namespace {

constexpr const char* kFile = FileSettingsBackend::kFileName;

// Base of the tests below: `data` is the folder a game would keep its settings in, and each open()
// on it stands for one launch. Tests close a store, by a scope or reset(), before they play the
// next launch, because closing is also a moment at which values are written.
class SettingsFileTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    ScratchDir data;
    // Declared after `scratch`, which it is built from: members are made in the order of
    // declaration and destroyed in reverse.
    services_test::EngineForLogs engine{scratch};

    std::unique_ptr<SettingsStore> open(const ScratchDir& dir) {
        return std::make_unique<SettingsStore>(
            std::make_unique<FileSettingsBackend>(dir.file(kFile)), engine.events());
    }
    std::unique_ptr<SettingsStore> open() { return open(data); }

    std::vector<std::string> settingsEvents() {
        std::vector<std::string> out;
        for (const Event& e : engine.events().eventsOfType("settings"))
            out.push_back(e.fields.dump());
        return out;
    }
    // Gives the last settings event whatever its op is; the callers compare the whole JSON text,
    // so another op shows up as a failure. back() needs at least one event, so a flush has to come
    // first.
    std::string lastFlush() { return settingsEvents().back(); }
    // The settings lines of the log, all of them.
    int settingsLines() { return engine.countLines("settings:"); }

    // A sound file holding a few of the game's keys, as a finished spa leaves it.
    std::string soundFile() {
        // The file is made in a folder of its own, so `data` stays untouched until the test puts
        // the bytes there.
        ScratchDir dir;
        {
            auto store = open(dir);
            // Several damages below depend on these keys: they look for "keys 4", "ENTRY" and
            // "Makeup_Lock int 1" in the text, so a change here has to be carried over to
            // kDamages.
            store->setIntegerForKey("First_Install", 1);
            store->setIntegerForKey("Makeup_Lock", 1);
            store->setBoolForKey("ENTRY", true);
            store->setFloatForKey("Scale_Ratio", 0.91f);
            store->flush();
        }
        engine.events().clear();
        return dir.read(kFile);
    }
};

struct RoundTrip {
    std::string key;
    char kind; // b, i, f
    double value;
};

TEST_F(SettingsFileTest, EveryKindSurvivesReopening) {
    // The odd keys probe the line format: a raw space or line break would split a row, "%41" looks
    // like an escape, and "checksum 00000000" looks like the closing line. The longest key is 255
    // bytes of 0xff, so the limit must count the key's own bytes, not a longer escaped form.
    const RoundTrip cases[] = {
        {"ENTRY", 'b', 1},
        {"IsLocalAppLanguage", 'b', 0},
        {"Spa_Lock", 'i', 1},
        {"MyMultiLanguageID", 'i', 10},
        {"int_max", 'i', INT_MAX},
        {"int_min", 'i', INT_MIN},
        {"Scale_Ratio", 'f', 0.91f},
        {"negative", 'f', -123.456f},
        {"tiny", 'f', 1e-30f},
        {"largest", 'f', 3.4028234663852886e38},
        {"infinite", 'f', INFINITY},
        {"minus infinite", 'f', -INFINITY},
        {"key with 'quote' and \xc3\xa9", 'i', 5},
        {"line\nbreak, %41 and\ttab", 'i', 6},
        {"checksum 00000000", 'i', 7},
        {std::string("nul\0inside", 10), 'i', 8},
        {"", 'b', 1},
        {std::string(SettingsFileFormat::kMostKeyBytes, '\xff'), 'i', 9},
    };
    {
        auto store = open();
        for (const RoundTrip& c : cases) {
            if (c.kind == 'b')
                store->setBoolForKey(c.key, c.value != 0);
            else if (c.kind == 'i')
                store->setIntegerForKey(c.key, static_cast<int>(c.value));
            else
                store->setFloatForKey(c.key, static_cast<float>(c.value));
            store->flush();
            EXPECT_EQ(lastFlush(), R"({"op":"flush","ok":true})") << c.key;
        }
    }
    auto store = open();
    EXPECT_TRUE(store->isPersistent());
    EXPECT_EQ(store->snapshot().size(), std::size(cases));
    for (const RoundTrip& c : cases) {
        // The default given is one the row does not hold, so a missing key cannot pass: the
        // opposite for a bool, -1 for the numbers.
        if (c.kind == 'b')
            EXPECT_EQ(store->getBoolForKey(c.key, c.value == 0), c.value != 0) << c.key;
        else if (c.kind == 'i')
            EXPECT_EQ(store->getIntegerForKey(c.key, -1), static_cast<int>(c.value)) << c.key;
        else
            EXPECT_EQ(store->getFloatForKey(c.key, -1), static_cast<float>(c.value)) << c.key;
    }
    EXPECT_EQ(settingsLines(), 0);
}

// The kind goes into the file with the value: a dump after a relaunch shows what was written.
TEST_F(SettingsFileTest, EachValueKeepsItsKind) {
    {
        auto store = open();
        store->setIntegerForKey("int7", 7);
        store->setBoolForKey("boolTrue", true);
        store->setFloatForKey("float", 0.25f);
        store->flush();
        store->setFloatForKey("int7", 2.5f); // another kind replaces the first
        store->flush();
    }
    EXPECT_EQ(open()->snapshot().dump(), R"({"boolTrue":true,"float":0.25,"int7":2.5})");
}

TEST_F(SettingsFileTest, TheFileIsOfOurOwnVersionedFormatWithAChecksum) {
    {
        auto store = open();
        store->setBoolForKey("ENTRY", true);
        store->setIntegerForKey("Spa_Lock", 1);
        store->flush();
    }
    std::string file = data.read(kFile);
    std::string body = "princess-settings 1\nkeys 2\nENTRY bool 1\nSpa_Lock int 1\n";
    char sum[32];
    // Eight digits with leading zeros keep the line's width fixed. The sum comes from the code
    // under test, so this comparison alone would follow a change of algorithm; the check value
    // further down is what pins it.
    std::snprintf(sum, sizeof sum, "checksum %08x\n",
                  SettingsFileFormat::checksum(body.data(), body.size()));
    EXPECT_EQ(file, body + sum);
    EXPECT_EQ(SettingsFileFormat::checksum("123456789", 9), 0xCBF43926u); // CRC-32's check value
    // New contents go to a file with this suffix first; after a finished commit none may be left.
    EXPECT_FALSE(fs::exists(data.file(std::string(kFile) + ".new")));
}

// Files already on devices must keep reading as they did: the format is pinned byte for byte.
TEST_F(SettingsFileTest, AFileOfTheFirstVersionReadsAsItAlwaysHas) {
    // The checksum is a literal, not computed, so a change in the algorithm or in the spelling of
    // numbers fails here.
    const std::string file = "princess-settings 1\nkeys 2\nENTRY bool 1\n"
                             "Scale_Ratio float 0.9100000262260437\nchecksum ed5df554\n";
    data.write(kFile, file);
    auto store = open();
    EXPECT_EQ(store->snapshot().dump(), R"({"ENTRY":true,"Scale_Ratio":0.91})");
    EXPECT_EQ(settingsLines(), 0);
    store->setBoolForKey("ENTRY", true);
    store->flush();
    EXPECT_EQ(data.read(kFile), file);
}

TEST_F(SettingsFileTest, NothingIsWrittenWhenNothingWasSet) {
    {
        auto store = open();
        store->flush();
    }
    EXPECT_FALSE(fs::exists(data.file(kFile)));
    data.write(kFile, soundFile());
    std::string before = data.read(kFile);
    {
        auto store = open();
        EXPECT_EQ(store->getIntegerForKey("Makeup_Lock"), 1);
        store->flush();
    }
    EXPECT_EQ(data.read(kFile), before);
}

// Whoever reads the trace may kill the game the moment a flush is reported: the flushed values
// must already be in the file then.
TEST_F(SettingsFileTest, AReportedFlushIsAlreadyOnTheDisk) {
    auto store = open();
    int flushes = 0;
    // The test rests on the listener running inside flush(), at the moment of the report; what it
    // finds in the file is then what a killed game would leave.
    engine.events().addListener([&](const Event& e) {
        if (e.type != "settings" || e.fields["op"].asString() != "flush")
            return;
        ++flushes;
        // A copy in another folder plays the next launch, so no second store touches the file that
        // `store` still uses.
        ScratchDir killed;
        killed.write(kFile, data.read(kFile));
        auto afterKill = open(killed);
        // `flushes` is also the expected value: the test stores 1 before the first flush and 2
        // before the second, and sets ENTRY only before the second.
        EXPECT_EQ(afterKill->getIntegerForKey("Makeup_Lock"), flushes);
        EXPECT_EQ(afterKill->getBoolForKey("ENTRY"), flushes == 2);
    });
    store->setIntegerForKey("Makeup_Lock", 1);
    store->flush();
    store->setIntegerForKey("Makeup_Lock", 2);
    store->setBoolForKey("ENTRY", true);
    store->flush();
    // Without this count the test would pass if the listener did not run at all.
    EXPECT_EQ(flushes, 2);
}

// A crash while the new file is being written leaves it torn beside the old one: the old one is
// what the next launch reads, and the next commit writes the new file again.
TEST_F(SettingsFileTest, ANewFileACrashCutShortCostsNothing) {
    data.write(kFile, soundFile());
    // It promises three keys and stops within the second row. Its Makeup_Lock is 0 where the sound
    // file has 1, so reading the wrong file would show.
    std::string torn = "princess-settings 1\nkeys 3\nMakeup_Lock int 0\nENT";
    data.write(std::string(kFile) + ".new", torn);
    auto store = open();
    EXPECT_EQ(store->getIntegerForKey("Makeup_Lock"), 1);
    EXPECT_TRUE(store->getBoolForKey("ENTRY"));
    store->setIntegerForKey("Dressup_Lock", 1);
    store->flush();
    EXPECT_EQ(lastFlush(), R"({"op":"flush","ok":true})");
    EXPECT_FALSE(fs::exists(data.file(std::string(kFile) + ".new")));
    store.reset();
    EXPECT_EQ(open()->snapshot().dump(),
              R"({"Dressup_Lock":1,"ENTRY":true,"First_Install":1,"Makeup_Lock":1,)"
              R"("Scale_Ratio":0.91})");
    EXPECT_EQ(settingsLines(), 0);
}

TEST_F(SettingsFileTest, ACleanShutdownKeepsUnflushedWrites) {
    {
        auto store = open();
        // No flush() follows: the store's destructor at the end of the scope has to write the
        // value.
        store->setIntegerForKey("MyMultiLanguageID", 4);
    }
    EXPECT_EQ(open()->getIntegerForKey("MyMultiLanguageID"), 4);
}

// One way to spoil a file. The function gets the sound bytes and may ignore them and return its
// own; `what` becomes the test's name, so it has to differ from the others.
struct Damage {
    const char* what;
    // Turns a sound file into the damaged one.
    std::function<std::string(const std::string& sound)> damage;
};

// Gives a spoiled body a matching checksum. Otherwise the checksum would already refuse the file,
// and the check for the key count, the kind or the version would not be what the case tests.
std::string withChecksum(const std::string& body) {
    char sum[32];
    std::snprintf(sum, sizeof sum, "checksum %08x\n",
                  SettingsFileFormat::checksum(body.data(), body.size()));
    return body + sum;
}

// Replaces the first occurrence in a copy. `from` has to be there: find() would otherwise give
// npos and replace() throw std::out_of_range, so a case that no longer fits the sound file does
// not pass unnoticed.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

const Damage kDamages[] = {
    {"empty", [](const std::string&) { return std::string(); }},
    {"garbage", [](const std::string&) { return std::string(5000, 'g'); }},
    {"binary garbage",
     [](const std::string&) {
         // The multiplier is odd, so the low byte of i * 7919 takes each of the 256 values once in
         // 256 steps, starting 0x00, 0xef, 0xde. The garbage covers all bytes and is the same in
         // every run.
         std::string bytes;
         for (int i = 0; i < 4096; ++i)
             bytes += static_cast<char>((i * 7919) & 0xff);
         return bytes;
     }},
    {"cut short in the header", [](const std::string& s) { return s.substr(0, 10); }},
    {"cut short in a row", [](const std::string& s) { return s.substr(0, s.find("ENTRY") + 3); }},
    {"cut short before the checksum",
     [](const std::string& s) { return s.substr(0, s.find("checksum")); }},
    {"cut short in the checksum", [](const std::string& s) { return s.substr(0, s.size() - 3); }},
    {"without its last line break", [](const std::string& s) { return s.substr(0, s.size() - 1); }},
    {"wrong checksum",
     [](const std::string& s) { return replaced(s, "Makeup_Lock int 1", "Makeup_Lock int 0"); }},
    {"checksum not hex",
     [](const std::string& s) { return s.substr(0, s.find("checksum")) + "checksum zzzzzzzz\n"; }},
    {"more after the checksum", [](const std::string& s) { return s + "ENTRY bool 0\n"; }},
    {"huge key count",
     [](const std::string& s) {
         return withChecksum(
             replaced(s.substr(0, s.find("checksum")), "keys 4", "keys 4000000000"));
     }},
    {"key count past the limit",
     [](const std::string& s) {
         return withChecksum(replaced(s.substr(0, s.find("checksum")), "keys 4", "keys 1025"));
     }},
    {"key count larger than the rows",
     [](const std::string& s) {
         // Four rows follow a count of five, so the checksum line stands where the fifth row is
         // due.
         return withChecksum(replaced(s.substr(0, s.find("checksum")), "keys 4", "keys 5"));
     }},
    {"key count with a sign",
     [](const std::string& s) {
         return withChecksum(replaced(s.substr(0, s.find("checksum")), "keys 4", "keys +4"));
     }},
    {"key too long",
     [](const std::string&) {
         return withChecksum("princess-settings 1\nkeys 1\n" +
                             std::string(SettingsFileFormat::kMostKeyBytes + 1, 'k') + " int 1\n");
     }},
    {"key too long once unescaped",
     [](const std::string&) {
         std::string key;
         for (size_t i = 0; i <= SettingsFileFormat::kMostKeyBytes; ++i)
             key += i % 2 ? "%41" : "k";
         return withChecksum("princess-settings 1\nkeys 1\n" + key + " int 1\n");
     }},
    {"a megabyte of one key",
     [](const std::string&) {
         return withChecksum("princess-settings 1\nkeys 1\n" + std::string(1000000, 'k') +
                             " int 1\n");
     }},
    {"key twice",
     [](const std::string&) {
         // The count and the checksum are right and the two values differ, so the reader could not
         // pick one without guessing.
         return withChecksum("princess-settings 1\nkeys 2\nENTRY bool 1\nENTRY bool 0\n");
     }},
    {"unknown kind",
     [](const std::string&) {
         return withChecksum("princess-settings 1\nkeys 1\nENTRY text 1\n");
     }},
    {"not a number",
     [](const std::string&) {
         return withChecksum("princess-settings 1\nkeys 1\nENTRY int one\n");
     }},
    {"a NaN",
     [](const std::string&) {
         return withChecksum("princess-settings 1\nkeys 1\nENTRY float nan\n");
     }},
    {"key escaped in lower case",
     [](const std::string&) { return withChecksum("princess-settings 1\nkeys 1\n%2a int 1\n"); }},
    {"a newer version",
     [](const std::string& s) {
         // A right checksum does not help a version this reader does not know: the file is set
         // aside, not read as version 1.
         return withChecksum(replaced(s.substr(0, s.find("checksum")), "princess-settings 1",
                                      "princess-settings 2"));
     }},
    {"another program's file",
     [](const std::string&) {
         return std::string("SQLite format 3\0", 16) + std::string(4080, '\0');
     }},
    {"larger than the limit",
     [](const std::string& s) { return s + std::string(SettingsFileFormat::kMostBytes, '\n'); }},
};

// Each Damage runs as a test of its own with fresh folders and a fresh log, which is why the log
// counts can be exact.
class DamagedSettingsFile : public SettingsFileTest,
                            public ::testing::WithParamInterface<Damage> {};

// One log line naming the file and where the damaged one went, the defaults, a store that works
// from then on, and the damaged bytes kept as they were.
TEST_P(DamagedSettingsFile, IsOneLogLineAndTheDefaults) {
    const std::string damaged = GetParam().damage(soundFile());
    data.write(kFile, damaged);
    {
        auto store = open();
        EXPECT_EQ(settingsLines(), 1);
        EXPECT_EQ(engine.countLines("\"" + data.file(kFile) + "\" is not a usable settings file"),
                  1)
            << engine.logLines().back();
        EXPECT_EQ(engine.countLines("moved it to \"" + data.file(kFile) + ".broken\""), 1);
        EXPECT_TRUE(store->isPersistent());
        EXPECT_EQ(store->snapshot().dump(), "{}");
        EXPECT_EQ(store->getIntegerForKey("Makeup_Lock"), 0);
        store->setIntegerForKey("Spa_Lock", 1);
        store->flush();
        EXPECT_EQ(lastFlush(), R"({"op":"flush","ok":true})");
    }
    EXPECT_EQ(data.read(std::string(kFile) + ".broken"), damaged);
    EXPECT_EQ(open()->snapshot().dump(), R"({"Spa_Lock":1})");
    EXPECT_EQ(settingsLines(), 1);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedSettingsFile, ::testing::ValuesIn(kDamages),
                         [](const auto& info) {
                             // GoogleTest takes only letters, digits and underscores in a test
                             // name, so "a NaN" becomes a_NaN and "another program's file" becomes
                             // another_program_s_file.
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// Every cut and every flipped bit of a sound file reads as damaged, never as other values.
TEST_F(SettingsFileTest, EveryCutAndEveryFlippedBitIsDamage) {
    const std::string sound = soundFile();
    engine::SettingsBackend::Rows rows;
    std::string why;
    // The uncut file has to read first; if it did not, the refusals below would prove nothing.
    ASSERT_TRUE(SettingsFileFormat::read(sound, rows, why)) << why;
    for (size_t length = 0; length < sound.size(); ++length) {
        // Emptied each round so that the check after the read shows that a refused file hands over
        // no rows, not even those ahead of the cut.
        rows.clear();
        EXPECT_FALSE(SettingsFileFormat::read(sound.substr(0, length), rows, why)) << length;
        EXPECT_TRUE(rows.empty());
    }
    for (size_t at = 0; at < sound.size(); ++at)
        for (int bit = 0; bit < 8; ++bit) {
            // One bit at a time, through the checksum line as well. There bit 5 turns a hex letter
            // such as d into D, which is the same number, so the reader has to insist on lower
            // case.
            std::string flipped = sound;
            flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
            EXPECT_FALSE(SettingsFileFormat::read(flipped, rows, why)) << at << " bit " << bit;
        }
}

TEST_F(SettingsFileTest, MovingAsideNeverOverwritesAnEarlierDamagedFile) {
    data.write(kFile, "damaged");
    // A file cannot be renamed over a folder, so the first choice of name is taken; with the
    // numbers 1 to 3 taken too, .broken-4 is the first free one.
    fs::create_directory(data.file(std::string(kFile) + ".broken"));
    data.write(std::string(kFile) + ".broken/x", "a folder that is not empty");
    for (int n = 1; n <= 3; ++n)
        data.write(std::string(kFile) + ".broken-" + std::to_string(n), "earlier");
    auto store = open();
    EXPECT_TRUE(store->isPersistent());
    EXPECT_EQ(data.read(std::string(kFile) + ".broken-4"), "damaged");
    EXPECT_EQ(data.read(std::string(kFile) + ".broken-1"), "earlier");
    EXPECT_EQ(data.read(std::string(kFile) + ".broken/x"), "a folder that is not empty");
}

// A damaged file that cannot be moved aside (here its name has no room for the suffix) is
// never overwritten: the values stay in memory, and it is still one log line.
TEST_F(SettingsFileTest, ADamagedFileThatCannotBeMovedIsNeverOverwritten) {
    // Common file systems allow 255 bytes in a name. 250 and ".broken" make 257, too long, but 250
    // and ".new" make 254: the new file could be written, so only the store's own refusal keeps
    // the damaged one from being replaced.
    const std::string name(250, 's');
    data.write(name, "damaged");
    auto store = std::make_unique<SettingsStore>(
        std::make_unique<FileSettingsBackend>(data.file(name)), engine.events());
    EXPECT_FALSE(store->isPersistent());
    EXPECT_EQ(settingsLines(), 1);
    EXPECT_EQ(engine.countLines("could not be moved to"), 1);
    store->setIntegerForKey("Spa_Lock", 1);
    store->flush();
    store->flush();
    EXPECT_EQ(lastFlush(), R"({"op":"flush","ok":false})");
    EXPECT_EQ(store->getIntegerForKey("Spa_Lock"), 1);
    // Closing also saves what is pending, so the file is compared only after it.
    store.reset();
    EXPECT_EQ(data.read(name), "damaged");
}

TEST_F(SettingsFileTest, AFolderInItsPlaceKeepsValuesInMemoryAndIsTriedAgain) {
    fs::create_directory(data.file(kFile));
    auto store = open();
    EXPECT_FALSE(store->isPersistent());
    EXPECT_EQ(engine.countLines("settings: could not open \"" + data.file(kFile) + "\""), 1);
    store->setIntegerForKey("Spa_Lock", 1);
    store->flush();
    store->setIntegerForKey("Makeup_Lock", 1);
    store->flush();
    EXPECT_EQ(lastFlush(), R"({"op":"flush","ok":false})");
    EXPECT_EQ(store->getIntegerForKey("Makeup_Lock"), 1);
    EXPECT_EQ(engine.countLines("settings: could not open"), 1); // not again at each flush
    EXPECT_EQ(engine.countLines("settings: could not save \"Spa_Lock\""), 1);
    EXPECT_TRUE(fs::is_directory(data.file(kFile))); // nothing of ours destroyed

    fs::remove(data.file(kFile));
    // No key is set again: the flush alone has to open the store anew and write both values kept
    // from the failed ones.
    store->flush();
    EXPECT_EQ(lastFlush(), R"({"op":"flush","ok":true})");
    EXPECT_TRUE(store->isPersistent());
    store.reset();
    EXPECT_EQ(open()->snapshot().dump(), R"({"Makeup_Lock":1,"Spa_Lock":1})");
}

// Something that is not a file at all is refused without waiting on it.
TEST_F(SettingsFileTest, APipeInItsPlaceDoesNotHangTheLaunch) {
    // Opening a pipe to read normally waits until someone opens it to write, and nobody does here,
    // so a plain open would hang.
    ASSERT_EQ(::mkfifo(data.file(kFile).c_str(), 0644), 0) << std::strerror(errno);
    auto store = open();
    EXPECT_FALSE(store->isPersistent());
    EXPECT_EQ(engine.countLines("settings: could not open"), 1);
}

// A file that could not be read at launch is read when it can be: what it holds comes back and
// only what this session set goes over it.
TEST_F(SettingsFileTest, AFileThatComesBackKeepsItsValuesUnderTheSessionsOwn) {
    const std::string sound = soundFile();
    fs::create_directory(data.file(kFile));
    auto store = open();
    EXPECT_EQ(store->getIntegerForKey("Makeup_Lock"), 0); // the defaults, for now
    // This key is in the sound file as 0.91 and the next one is not in it at all, so the merge is
    // tried both for a value to replace and for a row to add.
    store->setFloatForKey("Scale_Ratio", 1.0f);
    store->setBoolForKey("Ad_Gravity_Bottom", true);
    store->flush();
    EXPECT_EQ(lastFlush(), R"({"op":"flush","ok":false})");

    fs::remove(data.file(kFile));
    data.write(kFile, sound);
    store->flush();
    EXPECT_EQ(lastFlush(), R"({"op":"flush","ok":true})");
    EXPECT_EQ(engine.countLines("settings: the store opened at last; writing the keys "
                                "this session set: \"Ad_Gravity_Bottom\", \"Scale_Ratio\""),
              1);
    // The same store said 0 before the file came back; now the file's 1 shows, because the session
    // did not set this key.
    EXPECT_EQ(store->getIntegerForKey("Makeup_Lock"), 1);
    store.reset();
    EXPECT_EQ(open()->snapshot().dump(),
              R"({"Ad_Gravity_Bottom":true,"ENTRY":true,"First_Install":1,"Makeup_Lock":1,)"
              R"("Scale_Ratio":1})");
}

TEST_F(SettingsFileTest, AFullDiskIsReportedAndTheOldFileKept) {
    auto store = open();
    store->setIntegerForKey("Spa_Lock", 1);
    store->flush();
    const std::string before = data.read(kFile);
    {
        DiskFull full;
        store->setIntegerForKey("Makeup_Lock", 1);
        store->setBoolForKey("ENTRY", true);
        store->flush();
        EXPECT_EQ(lastFlush(), R"({"op":"flush","ok":false})");
        // Nothing was set since the last try, yet this must not report ok: two values are still
        // waiting.
        store->flush();
        EXPECT_EQ(lastFlush(), R"({"op":"flush","ok":false})");
        EXPECT_EQ(store->getIntegerForKey("Makeup_Lock"), 1);
        EXPECT_TRUE(store->getBoolForKey("ENTRY"));
    }
    EXPECT_EQ(data.read(kFile), before); // a crash now would find the last flushed state
    EXPECT_FALSE(fs::exists(data.file(std::string(kFile) + ".new")));
    EXPECT_EQ(engine.countLines("settings: could not save"), 1);
    EXPECT_EQ(engine.countLines("could not write the new \"" + data.file(kFile) + "\""), 1);

    store->flush(); // room again
    EXPECT_EQ(lastFlush(), R"({"op":"flush","ok":true})");
    store.reset();
    EXPECT_EQ(open()->snapshot().dump(), R"({"ENTRY":true,"Makeup_Lock":1,"Spa_Lock":1})");
}

// The writable folder taken away under the running game (or never writable at all): every flush
// says it failed, logged once, and a flush once it is back saves everything.
TEST_F(SettingsFileTest, AFolderThatCannotBeWrittenIsReportedAndSavedLater) {
    ScratchDir parent;
    const std::string folder = parent.file("data");
    fs::create_directory(folder);
    auto store = std::make_unique<SettingsStore>(
        std::make_unique<FileSettingsBackend>(folder + "/" + kFile), engine.events());
    // The folder is still empty because opening the store wrote nothing into it, and fs::remove
    // needs that.
    fs::remove(folder);
    for (int i = 0; i < 3; ++i) {
        store->setIntegerForKey("Spa_Lock", i);
        store->flush();
        EXPECT_EQ(lastFlush(), R"({"op":"flush","ok":false})");
    }
    EXPECT_EQ(engine.countLines("settings: could not save \"Spa_Lock\""), 1);
    EXPECT_EQ(store->getIntegerForKey("Spa_Lock"), 2);

    fs::create_directory(folder);
    store->flush();
    EXPECT_EQ(lastFlush(), R"({"op":"flush","ok":true})");
    store.reset();
    SettingsStore reopened(std::make_unique<FileSettingsBackend>(folder + "/" + kFile),
                           engine.events());
    EXPECT_EQ(reopened.getIntegerForKey("Spa_Lock"), 2);
}

// Tries a real write instead of looking at the mode, since root may write whatever the mode says.
// The probe is deleted again, so the folder is left as it was.
bool canStillWriteInto(const std::string& dir) {
    std::string probe = dir + "/probe";
    int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

TEST_F(SettingsFileTest, AReadOnlyFolderKeepsTheFileAndTheValuesInMemory) {
    {
        auto store = open();
        store->setIntegerForKey("Spa_Lock", 1);
        store->flush();
    }
    const std::string before = data.read(kFile);
    ::chmod(data.path().c_str(), 0555);
    // GTEST_SKIP leaves the test at once, so the mode is put back before it.
    if (canStillWriteInto(data.path())) {
        ::chmod(data.path().c_str(), 0755);
        GTEST_SKIP() << "this user can write into a read-only folder";
    }
    {
        // The store is closed by the end of this block, before the folder is made writable again.
        // Its last attempt to save has to fail too; otherwise Makeup_Lock would get into the file
        // and the comparison with `before` would fail.
        auto store = open();
        EXPECT_EQ(store->getIntegerForKey("Spa_Lock"), 1);
        store->setIntegerForKey("Makeup_Lock", 1);
        store->flush();
        EXPECT_EQ(lastFlush(), R"({"op":"flush","ok":false})");
        EXPECT_EQ(store->getIntegerForKey("Makeup_Lock"), 1);
        EXPECT_EQ(engine.countLines("settings: could not save \"Makeup_Lock\""), 1);
    }
    ::chmod(data.path().c_str(), 0755);
    EXPECT_EQ(data.read(kFile), before);
}

// What cannot be read back within the reader's limits is refused as it is written, alone: the
// other writes are saved.
TEST_F(SettingsFileTest, AValueTheFileCannotHoldFailsOnlyItsOwnRow) {
    auto store = open();
    store->setFloatForKey("nan", NAN);
    store->setIntegerForKey(std::string(SettingsFileFormat::kMostKeyBytes + 1, 'k'), 1);
    store->setIntegerForKey("Spa_Lock", 1);
    store->flush();
    // ok is false when even one write failed, although Spa_Lock reached the file.
    EXPECT_EQ(lastFlush(), R"({"op":"flush","ok":false})");
    EXPECT_EQ(engine.countLines("settings: could not save \"nan\": the value is not a number"), 1);
    EXPECT_EQ(engine.countLines("the key is longer than 255 bytes"), 1);
    store.reset();
    EXPECT_EQ(open()->snapshot().dump(), R"({"Spa_Lock":1})");
}

TEST_F(SettingsFileTest, KeysPastTheLimitAreRefusedAndTheFileStaysReadable) {
    auto store = open();
    // Makes the file very large for its number of keys: 250 bytes that take three each if escaped
    // as %01, and up to four digits, which together stay within the 255 byte limit. 1024 such keys
    // come to 768000 bytes before digits and values.
    const std::string longKey(SettingsFileFormat::kMostKeyBytes - 5, '\x01');
    // i runs from 0 to 1022, which gives 1023 keys and leaves room for one.
    for (size_t i = 0; i + 1 < SettingsFileFormat::kMostKeys; ++i)
        store->setFloatForKey(longKey + std::to_string(i), -1.2345678e-30f);
    store->flush();
    // Rewriting keys the file holds leaves room for the last new one.
    store->setFloatForKey(longKey + "1", 1.0f);
    store->setFloatForKey(longKey + "2", 2.0f);
    // Number 1023 is the 1024th key, the last that fits. Counting the two rewritten keys as new
    // would refuse it.
    store->setFloatForKey(longKey + std::to_string(SettingsFileFormat::kMostKeys - 1), 3.0f);
    store->flush();
    EXPECT_EQ(lastFlush(), R"({"op":"flush","ok":true})");
    store->setIntegerForKey("one too many", 1);
    store->flush();
    EXPECT_EQ(lastFlush(), R"({"op":"flush","ok":false})");
    EXPECT_EQ(engine.countLines("the file holds 1024 keys already"), 1);
    // Not flushed, so it is the closing store that writes it, although another key has been
    // refused.
    store->setFloatForKey(longKey + "0", 2.0f); // a key it holds is still written
    store.reset();
    // A file above this size would be refused at the next launch, so a full one has to stay within
    // it.
    EXPECT_LE(fs::file_size(data.file(kFile)), SettingsFileFormat::kMostBytes);
    auto reopened = open();
    EXPECT_EQ(reopened->snapshot().size(), SettingsFileFormat::kMostKeys);
    EXPECT_EQ(reopened->getFloatForKey(longKey + "0"), 2.0f);
    EXPECT_EQ(engine.countLines("not a usable settings file"), 0);
}

} // namespace
