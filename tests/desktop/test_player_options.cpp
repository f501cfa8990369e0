// The desktop player's command line and the defaults it takes from the environment.

#include "PlayerOptions.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Variables = std::map<std::string, std::string>;

// Stands in for the process environment, so the tests do not depend on the variables of the
// machine they run on.
PlayerOptions::Environment environmentOf(const Variables& vars) {
    // The map is captured by value because callers pass temporaries; a reference would dangle once
    // this function returns.
    return [vars](const char* name) -> const char* {
        auto found = vars.find(name);
        // An unset variable gives null, as getenv does, while one set to "" gives an empty string.
        // The pointer is into the function's own copy of the map and is good only as long as that
        // copy lives.
        return found == vars.end() ? nullptr : found->second.c_str();
    };
}

// Splits at white space and knows no quotes, so an argument with a space in it cannot be written
// this way.
std::vector<std::string> split(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

TEST(PlayerOptions, ReadsEveryOption) {
    PlayerOptions o;
    std::string error;
    // The options with a value take the next word as that value; --stats stands alone.
    ASSERT_TRUE(PlayerOptions::parse(split("--content c --data d --frame 540x960 --lang de "
                                           "--script s.sim --stats"),
                                     environmentOf({}), o, error))
        << error;
    EXPECT_EQ(o.game.contentDir, "c");
    EXPECT_EQ(o.game.dataDir, "d");
    EXPECT_EQ(o.game.frameWidth, 540);
    EXPECT_EQ(o.game.frameHeight, 960);
    EXPECT_EQ(o.game.language, "de");
    EXPECT_EQ(o.script, "s.sim");
    EXPECT_TRUE(o.stats);
}

TEST(PlayerOptions, DefaultsPlayAtTheDesignSizeFromTheBuildsPack) {
    PlayerOptions o;
    std::string error;
    // HOME is the only variable set, so the data folder is built from it and the language, with no
    // locale to go by, is English.
    ASSERT_TRUE(PlayerOptions::parse({}, environmentOf({{"HOME", "/home/ann"}}), o, error));
    EXPECT_EQ(o.game.contentDir, PRINCESS_DEFAULT_CONTENT_DIR);
    EXPECT_EQ(o.game.frameWidth, 768);
    EXPECT_EQ(o.game.frameHeight, 1024);
    EXPECT_EQ(o.game.dataDir, "/home/ann/.local/share/princess");
    EXPECT_EQ(o.game.language, "en");
    EXPECT_TRUE(o.script.empty());
    EXPECT_FALSE(o.stats);
}

// A command line that must be refused, and a part of the message the player should see.
struct Refused {
    const char* args;
    const char* says;
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as Refused.
// Without it the case would be shown as raw bytes, which here are pointers.
void PrintTo(const Refused& c, std::ostream* os) {
    *os << "\"" << c.args << "\"";
}

class PlayerOptionsRefuse : public ::testing::TestWithParam<Refused> {};

TEST_P(PlayerOptionsRefuse, WithAMessage) {
    PlayerOptions o;
    std::string error;
    EXPECT_FALSE(PlayerOptions::parse(split(GetParam().args), environmentOf({}), o, error));
    // Looks for a part of the message, so a case may give as little as "unknown option".
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

// The sizes cover a zero, a missing height, no number at all and a negative width. --stats takes
// no value, so "--stats=yes" is an unknown option, whereas "--lang=" is known and refused for its
// empty value.
INSTANTIATE_TEST_SUITE_P(BadArguments, PlayerOptionsRefuse,
                         ::testing::Values(Refused{"--frame 0x5", "--frame needs WIDTHxHEIGHT"},
                                           Refused{"--frame 5x", "--frame needs WIDTHxHEIGHT"},
                                           Refused{"--frame abc", "--frame needs WIDTHxHEIGHT"},
                                           Refused{"--frame -3x4", "--frame needs WIDTHxHEIGHT"},
                                           Refused{"--frame", "--frame needs a value"},
                                           Refused{"--seed 3", "unknown option '--seed'"},
                                           Refused{"--stats=yes", "unknown option"},
                                           Refused{"--lang=", "--lang needs a value"}));

// The variables that are set, the others being unset, and the data folder expected from them.
struct DataCase {
    Variables vars;
    const char* dir;
};

void PrintTo(const DataCase& c, std::ostream* os) {
    *os << c.dir;
}

class PlayerDataDir : public ::testing::TestWithParam<DataCase> {};

TEST_P(PlayerDataDir, FollowsTheUsualPlaces) {
    EXPECT_EQ(PlayerOptions::defaultDataDir(environmentOf(GetParam().vars)), GetParam().dir);
}

// XDG_DATA_HOME wins when it is an absolute path. A relative or empty one is passed over for HOME,
// and with neither the folder is a relative path, so it lies under the working directory.
INSTANTIATE_TEST_SUITE_P(
    Environments, PlayerDataDir,
    ::testing::Values(
        DataCase{{{"XDG_DATA_HOME", "/data/x"}, {"HOME", "/home/ann"}}, "/data/x/princess"},
        DataCase{{{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/ann"}},
                 "/home/ann/.local/share/princess"},
        DataCase{{{"XDG_DATA_HOME", ""}, {"HOME", "/home/ann"}}, "/home/ann/.local/share/princess"},
        DataCase{{{"HOME", "/root"}}, "/root/.local/share/princess"},
        DataCase{{}, "princess-data"}));

struct LocaleCase {
    Variables vars;
    const char* language;
};

// The map is sorted by name, so a case reads for example "LANG=de_DE LC_ALL=fr_FR -> fr".
void PrintTo(const LocaleCase& c, std::ostream* os) {
    for (const auto& [name, value] : c.vars)
        *os << name << "=" << value << " ";
    *os << "-> " << c.language;
}

class PlayerLanguage : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(PlayerLanguage, ComesFromTheFirstLocaleVariableSet) {
    EXPECT_EQ(PlayerOptions::languageFromLocale(environmentOf(GetParam().vars)),
              GetParam().language);
}

// LC_ALL and LC_MESSAGES each win over LANG, and an empty variable counts as unset. The language
// is the part before '_', '.' or '@', in lower case: "PT_br" gives "pt" and "es@euro" gives "es".
// C, POSIX and a word that is no language code, such as "1x", give English.
INSTANTIATE_TEST_SUITE_P(
    Locales, PlayerLanguage,
    ::testing::Values(LocaleCase{{{"LANG", "de_DE.UTF-8"}}, "de"},
                      LocaleCase{{{"LC_ALL", "fr_FR"}, {"LANG", "de_DE"}}, "fr"},
                      LocaleCase{{{"LC_MESSAGES", "zh_CN.UTF-8"}, {"LANG", "de_DE"}}, "zh"},
                      LocaleCase{{{"LC_ALL", ""}, {"LC_MESSAGES", "ja_JP"}}, "ja"},
                      LocaleCase{{{"LANG", "C"}}, "en"}, LocaleCase{{{"LANG", "C.UTF-8"}}, "en"},
                      LocaleCase{{{"LANG", "POSIX"}}, "en"}, LocaleCase{{{"LANG", "PT_br"}}, "pt"},
                      LocaleCase{{{"LANG", "es@euro"}}, "es"}, LocaleCase{{{"LANG", "1x"}}, "en"},
                      LocaleCase{{}, "en"}));

TEST(PlayerOptions, LanguageOnTheCommandLineWinsOverTheLocale) {
    PlayerOptions o;
    std::string error;
    ASSERT_TRUE(
        PlayerOptions::parse({"--lang", "it"}, environmentOf({{"LANG", "de_DE"}}), o, error));
    EXPECT_EQ(o.game.language, "it");
    // The same object is parsed into again: "it" from the first call must not survive a command
    // line without --lang.
    ASSERT_TRUE(PlayerOptions::parse({}, environmentOf({{"LANG", "de_DE"}}), o, error));
    EXPECT_EQ(o.game.language, "de");
}

} // namespace

namespace {

TEST(PlayerOptions, ReadsTheRecordingTraceAndResetOptions) {
    PlayerOptions o;
    std::string error;
    ASSERT_TRUE(PlayerOptions::parse(split("--record play.sim --trace play.jsonl --reset"),
                                     environmentOf({}), o, error))
        << error;
    EXPECT_EQ(o.record, "play.sim");
    EXPECT_EQ(o.trace, "play.jsonl");
    EXPECT_TRUE(o.reset);
    // A second object shows the defaults, since the first already holds the values parsed above.
    PlayerOptions plain;
    ASSERT_TRUE(PlayerOptions::parse({}, environmentOf({}), plain, error)) << error;
    EXPECT_TRUE(plain.record.empty());
    EXPECT_TRUE(plain.trace.empty());
    EXPECT_FALSE(plain.reset);
    // As the last word, --record has no value to take, so parsing fails.
    EXPECT_FALSE(PlayerOptions::parse(split("--record"), environmentOf({}), plain, error));
}

TEST(PlayerOptions, AFreshInstallGoesIntoTheFirstFolderBesideTheUsualOneNotTaken) {
    std::vector<std::string> taken = {"/home/p/.local/share/princess.fresh-1",
                                      "/home/p/.local/share/princess.fresh-2"};
    // Answers from the list above instead of the disk, so the test neither needs nor makes a
    // folder.
    auto isTaken = [&taken](const std::string& path) {
        return std::find(taken.begin(), taken.end(), path) != taken.end();
    };
    // Numbers are tried upwards from 1; 1 and 2 are taken, so 3 is the first one left.
    EXPECT_EQ(PlayerOptions::freshDataDir("/home/p/.local/share/princess", isTaken),
              "/home/p/.local/share/princess.fresh-3");
    // The slash at the end must go before the suffix is added, or the new folder would land inside
    // the usual one instead of beside it.
    EXPECT_EQ(PlayerOptions::freshDataDir("/home/p/.local/share/princess/", isTaken),
              "/home/p/.local/share/princess.fresh-3");
    // A relative folder works the same way, and with none of its names taken it gets number 1.
    EXPECT_EQ(PlayerOptions::freshDataDir("data", isTaken), "data.fresh-1");
}

} // namespace
