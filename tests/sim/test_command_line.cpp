// princess-sim's command line and the strict number readers behind it.

#include "NumberText.h"
#include "SimCommandLine.h"

#include <gtest/gtest.h>

#include <ostream>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Extraction with >> skips runs of whitespace, so no empty word can come out. There is no quoting
// either: an argument that is empty or holds a space can't be written this way.
std::vector<std::string> split(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

TEST(SimCommandLine, DefaultsAsDocumented) {
    SimCommandLine line;
    std::string error;
    ASSERT_TRUE(SimCommandLine::parse({}, line, error)) << error;
    EXPECT_EQ(line.options.contentDir, PRINCESS_DEFAULT_CONTENT_DIR);
    EXPECT_EQ(line.options.dataDir, "princess-data");
    EXPECT_EQ(line.options.frameWidth, 768);
    EXPECT_EQ(line.options.frameHeight, 1024);
    EXPECT_EQ(line.options.language, "en");
    EXPECT_EQ(line.options.seed, 1u);
    EXPECT_EQ(line.script, "-");
    EXPECT_EQ(line.trace, "-");
    EXPECT_FALSE(line.help);
}

TEST(SimCommandLine, ReadsEveryOption) {
    SimCommandLine line;
    std::string error;
    // 4294967295 is 2^32 - 1, the largest 32-bit unsigned value; the refused cases below hold the
    // next one, 4294967296, so the two tests together pin the seed's upper bound.
    ASSERT_TRUE(SimCommandLine::parse(split("--content c --data d --frame 540x960 --lang zh "
                                            "--seed 4294967295 --script s.sim --trace t.jsonl"),
                                      line, error))
        << error;
    EXPECT_EQ(line.options.contentDir, "c");
    EXPECT_EQ(line.options.dataDir, "d");
    EXPECT_EQ(line.options.frameWidth, 540);
    EXPECT_EQ(line.options.frameHeight, 960);
    EXPECT_EQ(line.options.language, "zh");
    EXPECT_EQ(line.options.seed, 4294967295u);
    EXPECT_EQ(line.script, "s.sim");
    EXPECT_EQ(line.trace, "t.jsonl");
}

TEST(SimCommandLine, TakesValuesAfterAnEqualsSign) {
    SimCommandLine line;
    std::string error;
    // Each braced element is one argument, so here option and value share a word, while split() in
    // the test above delivers them as two.
    ASSERT_TRUE(SimCommandLine::parse({"--frame=600x1024", "--seed=7"}, line, error)) << error;
    EXPECT_EQ(line.options.frameWidth, 600);
    EXPECT_EQ(line.options.frameHeight, 1024);
    EXPECT_EQ(line.options.seed, 7u);
}

// One refused command line: args is cut into words by split(), and says is a piece of text that
// the error message must contain.
struct Refused {
    const char* args;
    const char* says;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside Refused.
// Without it a failing case would be printed as the raw bytes of two pointers.
void PrintTo(const Refused& c, std::ostream* os) {
    *os << "\"" << c.args << "\"";
}

class SimCommandLineRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(SimCommandLineRefuses, WithAMessage) {
    SimCommandLine line;
    std::string error;
    EXPECT_FALSE(SimCommandLine::parse(split(GetParam().args), line, error));
    // A substring search, so the message may carry more text around the expected piece; on failure
    // the real message is printed.
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

// A missing value and an unreadable one get different messages: "--frame" as the last word and
// "--data=" with nothing after the sign both "need a value", while "--frame 5x" has a value of the
// wrong shape. In "--frame -3x4" the word after the option counts as its value despite the leading
// dash, so the complaint is about the size and not about an unknown option.
INSTANTIATE_TEST_SUITE_P(
    BadArguments, SimCommandLineRefuses,
    ::testing::Values(Refused{"--frame 0x5", "--frame needs WIDTHxHEIGHT"},
                      Refused{"--frame 5x", "--frame needs WIDTHxHEIGHT"},
                      Refused{"--frame abc", "--frame needs WIDTHxHEIGHT"},
                      Refused{"--frame -3x4", "--frame needs WIDTHxHEIGHT"},
                      Refused{"--frame 3x-4", "--frame needs WIDTHxHEIGHT"},
                      Refused{"--frame 540x960x2", "--frame needs WIDTHxHEIGHT"},
                      Refused{"--frame 5.5x4", "--frame needs WIDTHxHEIGHT"},
                      Refused{"--frame 99999x4", "--frame needs WIDTHxHEIGHT"},
                      Refused{"--frame", "--frame needs a value"},
                      Refused{"--seed x", "--seed needs a whole number"},
                      Refused{"--seed -1", "--seed needs a whole number"},
                      Refused{"--seed 4294967296", "--seed needs a whole number"},
                      Refused{"--seed 1.5", "--seed needs a whole number"},
                      Refused{"--speed 2", "unknown option '--speed'"},
                      Refused{"script.sim", "unknown option 'script.sim'"},
                      Refused{"--data=", "--data needs a value"}));

// One text for the size reader. width and height are compared only when ok is true; refused rows
// fill them with zeros.
struct FrameText {
    const char* text;
    bool ok;
    int width, height;
};

void PrintTo(const FrameText& c, std::ostream* os) {
    *os << "\"" << c.text << "\"";
}

class FrameSizeText : public ::testing::TestWithParam<FrameText> {};

TEST_P(FrameSizeText, ReadsOnlyTwoPositiveWholeNumbers) {
    // No accepted size can be -1, so a -1 found afterwards proves that the reader did not write to
    // the variable.
    int w = -1, h = -1;
    EXPECT_EQ(NumberText::parseFrameSize(GetParam().text, w, h), GetParam().ok);
    if (GetParam().ok) {
        EXPECT_EQ(w, GetParam().width);
        EXPECT_EQ(h, GetParam().height);
    } else {
        EXPECT_EQ(w, -1) << "a refused size leaves the values alone";
    }
}

// The rows sit on both edges of the range: 1 and 16384 are taken, 0 and 16385 refused. A leading
// plus sign or blank is refused too, although the C library's number functions would skip it.
INSTANTIATE_TEST_SUITE_P(
    Texts, FrameSizeText,
    ::testing::Values(FrameText{"540x960", true, 540, 960},
                      FrameText{"1080X1920", true, 1080, 1920}, FrameText{"1x1", true, 1, 1},
                      FrameText{"16384x16384", true, 16384, 16384},
                      FrameText{"16385x10", false, 0, 0}, FrameText{"0x5", false, 0, 0},
                      FrameText{"5x0", false, 0, 0}, FrameText{"5x", false, 0, 0},
                      FrameText{"x5", false, 0, 0}, FrameText{"abc", false, 0, 0},
                      FrameText{"-3x4", false, 0, 0}, FrameText{"+3x4", false, 0, 0},
                      FrameText{" 3x4", false, 0, 0}, FrameText{"", false, 0, 0}));

TEST(NumberText, NumbersAreWholeTextsOfPlainDecimals) {
    double d = 0;
    EXPECT_TRUE(NumberText::parseNumber("-2.5", d));
    EXPECT_EQ(d, -2.5);
    EXPECT_TRUE(NumberText::parseNumber("1e3", d));
    EXPECT_EQ(d, 1000);
    // Several of these are texts that strtod would accept: "0x1p3" is 8 in hexadecimal notation,
    // "inf" and "nan" are its special values, and "1e999" overflows to infinity. "3 " fails
    // because the whole text has to be the number.
    for (const char* bad : {"", "-", "1.2.3x", "0x1p3", "inf", "nan", "1e999", "3 ", "e"})
        EXPECT_FALSE(NumberText::parseNumber(bad, d)) << bad;
    long long n = 0;
    EXPECT_TRUE(NumberText::parseInteger("-42", n));
    EXPECT_EQ(n, -42);
    // "4.0" is refused although its value is whole, and the twenty nines are beyond the largest
    // 64-bit value, 9223372036854775807, so overflow has to be refused and not clamped.
    for (const char* bad : {"", "+", "4.0", "99999999999999999999", "7a"})
        EXPECT_FALSE(NumberText::parseInteger(bad, n)) << bad;
}

} // namespace
