// The README's pictures held against fresh renders: the runs of docs/screens.runs are played
// again by princess-sim, and every picture README.md shows (docs/screens/NAME.png) is compared
// with what the same moment draws now, so a broken picture (a reduction that flattened it) or a
// stale one (the game draws otherwise since) fails. scripts/screenshots makes them again.

#include "engine/base/Geometry.h"
#include "engine/render/Image.h"
#include "engine/render/PictureDecoder.h"
#include "image_difference.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSource = PRINCESS_SOURCE_DIR;
// The mean difference per channel (0 to 255) a README picture may show against the fresh render
// of its moment scaled to its size: the two scaling filters and the page's own drawing cost
// 0.4 to 0.9; a flat block over a page or another screen cost 10 and more, the same screen a
// few seconds later (the dress-up's burst gone) 2.8 (the tolerance test below shows them).
constexpr double kTolerance = 2.0;
// The page's colour around the canvas in a picture of the whole window (index.html).
constexpr engine::Color4B kPageColour{0x2b, 0x10, 0x30, 255};

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

engine::Image readPicture(const fs::path& file) {
    const std::string bytes = readText(file);
    return engine::decodePicture(std::vector<unsigned char>(bytes.begin(), bytes.end()),
                                 file.filename().string());
}

// Every picture under docs/screens/ that README.md shows, in order, once each.
std::vector<std::string> readmePictures() {
    const std::string readme = readText(kSource / "README.md");
    const std::regex named(R"(docs/screens/([A-Za-z0-9_.-]+\.png))");
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), named);
         it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1];
        if (seen.insert(name).second)
            names.push_back(name);
    }
    return names;
}

// The picture scaled to width x height, each pixel the mean of the area it covers.
engine::Image scaledTo(const engine::Image& picture, int width, int height) {
    engine::Image out(width, height);
    const double sx = double(picture.width()) / width, sy = double(picture.height()) / height;
    for (int y = 0; y < height; ++y) {
        const int y0 = int(y * sy), y1 = std::max(y0 + 1, int((y + 1) * sy));
        for (int x = 0; x < width; ++x) {
            const int x0 = int(x * sx), x1 = std::max(x0 + 1, int((x + 1) * sx));
            double sum[4] = {0, 0, 0, 0};
            for (int v = y0; v < y1; ++v)
                for (int u = x0; u < x1; ++u) {
                    const engine::Color4B p = picture.pixel(u, v);
                    sum[0] += p.r;
                    sum[1] += p.g;
                    sum[2] += p.b;
                    sum[3] += p.a;
                }
            const double n = double(y1 - y0) * (x1 - x0);
            auto byte = [n](double s) { return static_cast<unsigned char>(std::lround(s / n)); };
            out.setPixel(x, y, {byte(sum[0]), byte(sum[1]), byte(sum[2]), byte(sum[3])});
        }
    }
    return out;
}

// What a README picture of this size should show of a fresh render of the game's screen: the
// render scaled to it, or, for a picture that is not of the screen's 3:4 shape (a browser
// window), the render fitted in its middle at 3:4 with the page's colour around it.
engine::Image expectedPicture(const engine::Image& fresh, int width, int height) {
    const int fitted = std::min(width, height * 3 / 4);
    if (fitted == width && width * 4 / 3 == height)
        return scaledTo(fresh, width, height);
    const int fittedHeight = fitted * 4 / 3;
    engine::Image out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.setPixel(x, y, kPageColour);
    const engine::Image canvas = scaledTo(fresh, fitted, fittedHeight);
    const int left = (width - fitted) / 2, top = (height - fittedHeight) / 2;
    for (int y = 0; y < fittedHeight; ++y)
        for (int x = 0; x < fitted; ++x)
            out.setPixel(left + x, top + y, canvas.pixel(x, y));
    return out;
}

using image_difference::meanDifference;

double differenceFromFresh(const engine::Image& shown, const engine::Image& fresh) {
    if (shown.empty() || fresh.empty())
        return 255;
    return meanDifference(shown, expectedPicture(fresh, shown.width(), shown.height()));
}

// Plays every run of docs/screens.runs in the simulator, in order, on one fresh device, in a
// folder of its own; the pictures land there under their names.
class FreshRenders {
public:
    static FreshRenders& once() {
        static FreshRenders renders;
        return renders;
    }
    const fs::path& folder() const { return folder_; }
    const std::string& failure() const { return failure_; }
    fs::path of(const std::string& name) const { return folder_ / name; }
    ~FreshRenders() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

private:
    FreshRenders() {
        folder_ = fs::path(::testing::TempDir()) /
                  ("princess-readme-pictures-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        std::istringstream runs(readText(kSource / "docs/screens.runs"));
        std::string line;
        while (std::getline(runs, line)) {
            std::istringstream words(line);
            std::string kind, script;
            words >> kind >> script;
            if (kind.empty() || kind[0] == '#')
                continue;
            if (kind != "sim" && kind != "page") {
                failure_ = "docs/screens.runs: unknown run '" + kind + "'";
                return;
            }
            // The page's pictures are the simulator's within a fraction of a channel (the
            // browser test holds them so), and the page plays on a device of its own.
            const std::string data = kind == "page" ? "page-data" : "data";
            const std::string command = "cd '" + folder_.string() + "' && PRINCESS_QUIET=1 '" +
                                        PRINCESS_SIM_EXE + "' --data " + data + " --script '" +
                                        (kSource / script).string() +
                                        "' --trace /dev/null 2> err.txt";
            const int status = std::system(command.c_str());
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                failure_ = script + " did not play to its end: " + readText(folder_ / "err.txt");
                return;
            }
        }
    }

    fs::path folder_;
    std::string failure_;
};

class ReadmePicture : public ::testing::TestWithParam<std::string> {};

TEST_P(ReadmePicture, ShowsWhatTheGameDrawsNow) {
    const FreshRenders& renders = FreshRenders::once();
    ASSERT_EQ(renders.failure(), "");
    const std::string name = GetParam();
    const fs::path fresh = renders.of(name);
    ASSERT_TRUE(fs::exists(fresh)) << "no run of docs/screens.runs makes " << name;
    const engine::Image shown = readPicture(kSource / "docs/screens" / name);
    ASSERT_FALSE(shown.empty()) << "docs/screens/" << name << " is no picture";
    const double difference = differenceFromFresh(shown, readPicture(fresh));
    RecordProperty("mean_difference", std::to_string(difference));
    std::printf("%s: mean difference %.2f from a fresh render\n", name.c_str(), difference);
    EXPECT_LT(difference, kTolerance)
        << "docs/screens/" << name << " differs from a fresh render (" << fresh
        << "); make the pictures again with scripts/screenshots";
}

INSTANTIATE_TEST_SUITE_P(Readme, ReadmePicture, ::testing::ValuesIn(readmePictures()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param.substr(0, info.param.size() - 4);
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) {
                                     return !std::isalnum(static_cast<unsigned char>(c));
                                 },
                                 '_');
                             return name;
                         });

// The tolerance tells a wrong picture apart: a picture flattened by a bad reduction, another
// screen, and a moment from another part of the play all fail it.
TEST(ReadmePictureTolerance, TellsAWrongPictureApart) {
    const FreshRenders& renders = FreshRenders::once();
    ASSERT_EQ(renders.failure(), "");
    const engine::Image page1 = readPicture(renders.of("spa_page1.png"));
    ASSERT_FALSE(page1.empty());

    // The reduction that once turned most of the spa's pages into one flat brown block.
    engine::Image flattened = scaledTo(page1, 384, 512);
    for (int y = 128; y < 512; ++y)
        for (int x = 0; x < 384; ++x)
            flattened.setPixel(x, y, {0x4b, 0x2c, 0x2e, 255});
    EXPECT_GT(differenceFromFresh(flattened, page1), kTolerance);
    std::printf("spa_page1.png flattened: mean difference %.2f\n",
                differenceFromFresh(flattened, page1));

    const struct {
        const char* shown;
        const char* fresh;
    } others[] = {{"splash.png", "spa_page1.png"},
                  {"title.png", "levels.png"},
                  {"spa_page2.png", "spa_page3.png"},
                  {"dressup_celebration.png", "dressup_finished.png"},
                  {"web-page.png", "spa_done.png"}};
    for (const auto& other : others) {
        const engine::Image shown = readPicture(kSource / "docs/screens" / other.shown);
        const double difference = differenceFromFresh(shown, readPicture(renders.of(other.fresh)));
        std::printf("%s against a fresh %s: mean difference %.2f\n", other.shown, other.fresh,
                    difference);
        EXPECT_GT(difference, kTolerance) << other.shown << " against " << other.fresh;
    }
}

} // namespace
