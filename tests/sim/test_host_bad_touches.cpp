// The simulator's touches pass the checks a device's pass: the shared list of bad touches that
// the JNI library in the JVM and the web page also play gets the same log lines here.

#include "SimTestSupport.h"

#include "engine/base/EventStream.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Plays a text list of bad touches through the simulator and expects the log line the list gives
// for each. readCases() parses the list while GoogleTest generates the parameters, before a
// simulator runs, and each case becomes one test. That test launches the game, marks the end of
// the event list, plays the touches and searches from the mark on. Afterwards no finger may be
// down and the splash must still be showing.
struct HostTouch {
    std::string phase;
    int id = 0;
    float x = 0, y = 0; // view pixels of a 768 x 1024 view
};

struct BadTouchCase {
    std::string name;
    std::vector<HostTouch> touches;
    std::string log;
};

void PrintTo(const BadTouchCase& c, std::ostream* os) {
    *os << c.name;
}

// Strips spaces and tabs only. The last position is inclusive, hence the + 1: for " ab " first is
// 1, last is 2 and the length 2.
std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

float coordinate(const std::string& token) {
    if (token == "nan")
        return std::numeric_limits<float>::quiet_NaN();
    if (token == "inf")
        return std::numeric_limits<float>::infinity();
    // stof throws on a token that is no number, an empty one included, so a touch lacking a
    // coordinate is not skipped quietly.
    return std::stof(token);
}

std::vector<BadTouchCase> readCases() {
    std::vector<BadTouchCase> cases;
    std::ifstream in(std::string(PRINCESS_TESTDATA_DIR) + "/host_bad_touches.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (trimmed(line).empty() || trimmed(line)[0] == '#')
            continue;
        // A line is name, touches and log text, split by a three-character separator. In "a |
        // began 0 1 2 | host: x" first is 1 and second 15, so the touches start at 4 and run 15 -
        // 1 - 3 = 11 characters. Without a first separator the sum wraps, but the check below
        // comes before any use.
        const size_t first = line.find(" | "), second = line.find(" | ", first + 3);
        if (first == std::string::npos || second == std::string::npos)
            continue;
        BadTouchCase c{trimmed(line.substr(0, first)), {}, trimmed(line.substr(second + 3))};
        std::stringstream events(line.substr(first + 3, second - first - 3));
        std::string event;
        while (std::getline(events, event, ';')) {
            std::istringstream words(event);
            HostTouch touch;
            std::string x, y;
            // The coordinates are read as text so that nan and inf reach coordinate().
            words >> touch.phase >> touch.id >> x >> y;
            touch.x = coordinate(x);
            touch.y = coordinate(y);
            c.touches.push_back(touch);
        }
        cases.push_back(c);
    }
    return cases;
}

class SimBadTouchTest : public SimTest, public ::testing::WithParamInterface<BadTouchCase> {
protected:
    bool loggedSince(size_t mark, const std::string& text) const {
        const auto& events = sim_->events();
        for (size_t i = mark; i < events.size(); ++i)
            if (events[i].type == "log" && events[i].fields["text"].asString() == text)
                return true;
        return false;
    }

    // A script's point in design units (origin bottom-left) on the 768 x 1024 frame.
    void play(const HostTouch& touch) {
        // Flips y, so view (100, 24) becomes design (100, 1000). A nan stays nan and inf becomes
        // -inf, so bad values still reach the host.
        const engine::Vec2 design(touch.x, 1024 - touch.y);
        if (touch.phase == "began")
            sim_->down(design);
        else if (touch.phase == "moved")
            sim_->move(design);
        else if (touch.phase == "ended")
            sim_->up(design);
        else
            sim_->cancel(design);
    }
};

TEST(SimBadTouchList, HoldsEveryKindOfBadTouch) {
    const std::vector<BadTouchCase> cases = readCases();
    // A list file that is missing gives no cases and so no parameterized tests; this count is what
    // fails then.
    EXPECT_GE(cases.size(), 10u);
    for (const BadTouchCase& c : cases) {
        EXPECT_FALSE(c.touches.empty()) << c.name;
        // rfind from position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(c.log.rfind("host: ", 0), 0u) << c.name;
    }
}

TEST_P(SimBadTouchTest, GetsTheLogLineADeviceGets) {
    const BadTouchCase& c = GetParam();
    SimOptions o = options();
    o.contentDir = PRINCESS_DEFAULT_CONTENT_DIR;
    start(o);
    sim_->launch();
    sim_->frames(2);
    const size_t mark = sim_->events().size();
    for (const HostTouch& touch : c.touches) {
        // The simulator has one finger, the id the list uses.
        ASSERT_EQ(touch.id, 0) << c.name;
        play(touch);
    }
    EXPECT_TRUE(loggedSince(mark, c.log)) << "expected the log line: " << c.log;
    EXPECT_EQ(sim_->session().fingersDown(), 0u);
    EXPECT_EQ(sim_->sceneName(), "SplashActivity");
}

// The case name becomes part of the test name, so names in the list have to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(HostList, SimBadTouchTest, ::testing::ValuesIn(readCases()),
                         [](const auto& info) { return info.param.name; });

} // namespace
