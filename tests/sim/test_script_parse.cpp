// The script language: every command, comments, names, and mistakes reported by line before
// anything runs.

#include "Script.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace {

using Kind = ScriptCommand::Kind;

// Feeds short scripts to Script::parse and compares the commands or the error that come back; no
// simulator is made here. A GoodLine row pairs one line of source with the single command expected
// from it, which ScriptParseGood checks field by field. A BadLine row pairs a faulty script with
// the line to be blamed and a fragment of the message, and ScriptParseBad also checks that no
// command survives. Separate tests cover line counting, the empty script, and Script::load on a
// path that cannot be read.
struct GoodLine {
    const char* text;
    Kind kind;
    int frames;
    std::vector<ScriptPoint> points;
    const char* name;
    const char* argument;
};

// The name is left empty, and the test compares names too, so a row with coordinates also proves
// that the parser did not record a node name for that point.
ScriptPoint at(float x, float y) {
    return ScriptPoint{"", engine::Vec2(x, y)};
}
// The position keeps its default, and the test compares it as well: the parser must leave the
// coordinates of a named point alone, since they are only known once a scene is running.
ScriptPoint named(const char* name) {
    return ScriptPoint{name, engine::Vec2()};
}

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// GoodLine. Without it a failing row would be shown as raw bytes.
void PrintTo(const GoodLine& c, std::ostream* os) {
    *os << "\"" << c.text << "\"";
}

class ScriptParseGood : public ::testing::TestWithParam<GoodLine> {};

TEST_P(ScriptParseGood, ReadsTheCommand) {
    const GoodLine& c = GetParam();
    Script script;
    Script::Error error;
    // ASSERT rather than EXPECT here and on the next line, because commands()[0] below is only
    // valid when the parse gave exactly one command.
    ASSERT_TRUE(Script::parse(c.text, script, error)) << error.text();
    ASSERT_EQ(script.commands().size(), 1u);
    const ScriptCommand& command = script.commands()[0];
    EXPECT_EQ(command.kind, c.kind);
    EXPECT_EQ(command.line, 1);
    EXPECT_EQ(command.frames, c.frames);
    // The sizes must agree before the loop, which indexes both lists up to the expected size.
    ASSERT_EQ(command.points.size(), c.points.size());
    for (size_t i = 0; i < c.points.size(); ++i) {
        EXPECT_EQ(command.points[i].name, c.points[i].name) << "point " << i;
        EXPECT_FLOAT_EQ(command.points[i].at.x, c.points[i].at.x) << "point " << i;
        EXPECT_FLOAT_EQ(command.points[i].at.y, c.points[i].at.y) << "point " << i;
    }
    EXPECT_EQ(command.name, c.name);
    EXPECT_EQ(command.argument, c.argument);
}

// Waits become frames at 60 a second, rounded to the nearest: 0.5 gives 30 and 0.01 gives 0.6, so
// 1. A drag without a frame count expects 10. A name fills a whole point, so in "drag 1 2 @b 3"
// the 3 is the frame count and not a coordinate. The java argument loses its outer spaces but
// keeps the inner ones, and a screenshot path may contain spaces. Tabs separate words as spaces
// do, and a trailing carriage return is dropped.
INSTANTIATE_TEST_SUITE_P(
    EveryCommand, ScriptParseGood,
    ::testing::Values(
        GoodLine{"launch", Kind::Launch, 0, {}, "", ""},
        GoodLine{"wait 2", Kind::Wait, 120, {}, "", ""},
        GoodLine{"wait 0.5", Kind::Wait, 30, {}, "", ""},
        GoodLine{"wait 0.01", Kind::Wait, 1, {}, "", ""},  // 0.6 frames round to 1
        GoodLine{"wait 0.005", Kind::Wait, 0, {}, "", ""}, // 0.3 frames round to 0
        GoodLine{"wait 0", Kind::Wait, 0, {}, "", ""},
        GoodLine{"frames 7", Kind::Frames, 7, {}, "", ""},
        GoodLine{"frames 0", Kind::Frames, 0, {}, "", ""},
        GoodLine{"down 10 20", Kind::Down, 0, {at(10, 20)}, "", ""},
        GoodLine{"move -5.5 1e2", Kind::Move, 0, {at(-5.5f, 100)}, "", ""},
        GoodLine{"up 384 512", Kind::Up, 0, {at(384, 512)}, "", ""},
        GoodLine{"tap 398 236", Kind::Tap, 0, {at(398, 236)}, "", ""},
        GoodLine{"tap @img_Play", Kind::Tap, 0, {named("img_Play")}, "", ""},
        GoodLine{"tap @img_Pimple[0]", Kind::Tap, 0, {named("img_Pimple[0]")}, "", ""},
        GoodLine{"down @btn_Next", Kind::Down, 0, {named("btn_Next")}, "", ""},
        GoodLine{"drag 1 2 3 4", Kind::Drag, 10, {at(1, 2), at(3, 4)}, "", ""},
        GoodLine{"drag 1 2 3 4 25", Kind::Drag, 25, {at(1, 2), at(3, 4)}, "", ""},
        GoodLine{"drag @a 3 4", Kind::Drag, 10, {named("a"), at(3, 4)}, "", ""},
        GoodLine{"drag 1 2 @b 3", Kind::Drag, 3, {at(1, 2), named("b")}, "", ""},
        GoodLine{"drag @a @b", Kind::Drag, 10, {named("a"), named("b")}, "", ""},
        GoodLine{"back", Kind::Back, 0, {}, "", ""},
        GoodLine{"background", Kind::Background, 0, {}, "", ""},
        GoodLine{"foreground", Kind::Foreground, 0, {}, "", ""},
        GoodLine{"java saveShareCallback", Kind::Java, 0, {}, "saveShareCallback", ""},
        GoodLine{"java ScaleMyView 89", Kind::Java, 0, {}, "ScaleMyView", "89"},
        GoodLine{
            "java ScaleMyView  a few  words  ", Kind::Java, 0, {}, "ScaleMyView", "a few  words"},
        GoodLine{"dump", Kind::Dump, 0, {}, "", ""},
        GoodLine{"screenshot out/title.png", Kind::Screenshot, 0, {}, "out/title.png", ""},
        GoodLine{"screenshot my picture.png", Kind::Screenshot, 0, {}, "my picture.png", ""},
        GoodLine{"  tap 1 2   # a comment after the command", Kind::Tap, 0, {at(1, 2)}, "", ""},
        GoodLine{"\tframes\t3\r", Kind::Frames, 3, {}, "", ""}));

TEST(ScriptParse, SkipsCommentsAndBlankLinesAndCountsLines) {
    Script script;
    Script::Error error;
    // Blank lines and comments produce no command but still count as lines, so launch, wait and
    // dump must report 3, 6 and 8. The last line has no newline and must be read all the same.
    ASSERT_TRUE(Script::parse("# start\n\nlaunch\n   \n  # indented comment\nwait 1\n#\ndump",
                              script, error))
        << error.text();
    ASSERT_EQ(script.commands().size(), 3u);
    EXPECT_EQ(script.commands()[0].line, 3);
    EXPECT_EQ(script.commands()[1].line, 6);
    EXPECT_EQ(script.commands()[2].line, 8);
}

TEST(ScriptParse, EmptyScriptHasNoCommands) {
    Script script;
    Script::Error error;
    // An empty script is a success with nothing to do, not an error.
    EXPECT_TRUE(Script::parse("", script, error));
    EXPECT_TRUE(script.commands().empty());
}

struct BadLine {
    const char* script;
    int line;
    const char* says;
};

void PrintTo(const BadLine& c, std::ostream* os) {
    *os << "line " << c.line << ": " << c.says;
}

class ScriptParseBad : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptParseBad, StopsWithTheLineAndWhy) {
    const BadLine& c = GetParam();
    Script script;
    Script::Error error;
    ASSERT_FALSE(Script::parse(c.script, script, error));
    EXPECT_EQ(error.line, c.line);
    // Only a fragment is looked for, so a message may say more than the table does.
    EXPECT_NE(error.message.find(c.says), std::string::npos) << error.message;
    EXPECT_EQ(error.text().rfind("script:" + std::to_string(c.line) + ": ", 0), 0u) << error.text();
    // Nothing of the script is kept: a run cannot start on the lines before the mistake.
    EXPECT_TRUE(script.commands().empty());
}

// Command names are case-sensitive. Numbers are held to plain decimals: "nan", "inf" and "0x10"
// are refused although the C library's strtod would take them. A name counts as a complete point,
// so "tap @a 1" has one argument too many. A drag of 0 frames is an error, while "frames 0" and
// "wait 0" are accepted above. Rows with good lines before the bad one, such as the last with
// four, give the check for an empty command list something to catch.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, ScriptParseBad,
    ::testing::Values(
        BadLine{"launch\njump 1 2", 2, "unknown command 'jump'"},
        BadLine{"Launch", 1, "unknown command 'Launch'"},
        BadLine{"launch now", 1, "wrong number of arguments for launch"},
        BadLine{"launch\nwait\n", 2, "wrong number of arguments for wait"},
        BadLine{"wait 1 2", 1, "wrong number of arguments for wait"},
        BadLine{"wait soon", 1, "bad number 'soon'"}, BadLine{"wait -1", 1, "bad number '-1'"},
        BadLine{"wait nan", 1, "bad number 'nan'"}, BadLine{"wait 0x10", 1, "bad number '0x10'"},
        BadLine{"frames 2.5", 1, "bad number '2.5'"}, BadLine{"frames -3", 1, "bad number '-3'"},
        BadLine{"frames", 1, "wrong number of arguments for frames"},
        BadLine{"\n\n\ntap 1", 4, "wrong number of arguments for tap"},
        BadLine{"tap", 1, "wrong number of arguments for tap"},
        BadLine{"tap 1 2 3", 1, "wrong number of arguments for tap"},
        BadLine{"tap @a 1", 1, "wrong number of arguments for tap"},
        BadLine{"tap 1 y", 1, "bad number 'y'"}, BadLine{"tap inf 2", 1, "bad number 'inf'"},
        BadLine{"tap @", 1, "'@' needs a node name"}, BadLine{"down 1,2 3", 1, "bad number '1,2'"},
        BadLine{"move 1", 1, "wrong number of arguments for move"},
        BadLine{"up", 1, "wrong number of arguments for up"},
        BadLine{"drag 1 2 3", 1, "wrong number of arguments for drag"},
        BadLine{"drag 1 2 3 4 5 6", 1, "wrong number of arguments for drag"},
        BadLine{"drag 1 2 3 4 0", 1, "bad number '0'"},
        BadLine{"drag 1 2 3 4 many", 1, "bad number 'many'"},
        BadLine{"drag @a", 1, "wrong number of arguments for drag"},
        BadLine{"back 1", 1, "wrong number of arguments for back"},
        BadLine{"background now", 1, "wrong number of arguments for background"},
        BadLine{"foreground x", 1, "wrong number of arguments for foreground"},
        BadLine{"java", 1, "wrong number of arguments for java"},
        BadLine{"java   # only a comment", 1, "wrong number of arguments for java"},
        BadLine{"dump all", 1, "wrong number of arguments for dump"},
        BadLine{"screenshot", 1, "wrong number of arguments for screenshot"},
        BadLine{"launch\nwait 1\ntap 1 2\ndump\nfoo", 5, "unknown command 'foo'"}));

TEST(ScriptLoad, ReadsAFileAndSaysWhenItCannot) {
    Script script;
    Script::Error error;
    EXPECT_FALSE(Script::load("/nonexistent/dir/x.sim", script, error));
    EXPECT_EQ(error.line, 0);
    EXPECT_NE(error.text().find("cannot read /nonexistent/dir/x.sim"), std::string::npos)
        << error.text();
}

} // namespace
