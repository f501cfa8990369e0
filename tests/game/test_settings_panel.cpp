// The title's fold-out settings panel: the gear, the music switch and the screenshot share.

#include "GameTest.h"

#include "launch/SharedState.h"

#include "engine/app/Engine.h"
#include "engine/base/Files.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class SettingsPanelTest : public GameTest {
protected:
    // Gives null when the node is missing or is not an image button, so tests that look a button
    // up directly can check the pointer.
    engine::MenuItemImage* button(const std::string& name) const {
        return dynamic_cast<engine::MenuItemImage*>(node(name));
    }

    // Opens the panel and waits until its buttons take taps.
    void openPanel() {
        // The buttons are enabled one second after the gear is tapped; 1.1 s leaves a little room
        // beyond that.
        tapNode("btn_Setting");
        sim().wait(1.1);
        ASSERT_TRUE(button("btn_Music")->isEnabled());
    }

    int count(const std::vector<std::string>& lines, const std::string& line) const {
        return int(std::count(lines.begin(), lines.end(), line));
    }

    // The file name is appended directly, so the writable path has to end with its separator.
    std::string screenshotPath() {
        return sim().engine().files().writablePath() + "Image_Save.png";
    }
};

TEST_F(SettingsPanelTest, StartsFoldedUnderTheGear) {
    goToTitle();
    auto* gear = button("btn_Setting");
    auto* musicButton = button("btn_Music");
    auto* share = button("btn_Share");
    ASSERT_TRUE(gear && musicButton && share);
    for (auto* item : {gear, musicButton, share}) {
        // All three share one spot while folded, which is why only the gear may be enabled: the
        // other two are still visible and would otherwise compete for its taps.
        EXPECT_EQ(item->getPosition(), engine::Vec2(150, 20));
        EXPECT_FLOAT_EQ(item->getScaleX(), 1);
        EXPECT_FLOAT_EQ(item->getScaleY(), 0.8f);
        EXPECT_TRUE(item->isVisible());
    }
    EXPECT_EQ(gear->getTag(), 1000);
    EXPECT_EQ(musicButton->getTag(), 1002);
    EXPECT_EQ(share->getTag(), 1003);
    EXPECT_EQ(gear->currentImageFile(), "Setting.png");
    EXPECT_EQ(musicButton->currentImageFile(), "Sound_On.png");
    EXPECT_EQ(share->currentImageFile(), "Share.png");
    EXPECT_TRUE(gear->isEnabled());
    EXPECT_FALSE(musicButton->isEnabled());
    EXPECT_FALSE(share->isEnabled());

    engine::Node* menu = node("menu_Setting");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getPosition(), engine::Vec2(-100, 950));
    EXPECT_EQ(menu->getLocalZOrder(), 50000);
    // The gear draws over the two buttons hidden under it.
    std::vector<engine::Node*> order = menu->childrenInDrawOrder();
    ASSERT_EQ(order.size(), 3u);
    // The last node in draw order is drawn on top.
    EXPECT_EQ(order.back(), gear);
}

TEST_F(SettingsPanelTest, GearFansTheButtonsOutInOneRow) {
    goToTitle();
    size_t before = mark();
    openPanel();
    EXPECT_EQ(count(audioLines(before), "playEffect other button.mp3"), 1);
    auto* musicButton = button("btn_Music");
    auto* share = button("btn_Share");
    // Each button moves by its own width plus a gap of 15, the music button one step and the share
    // button two. With widths of 100 they would stand at x = 265 and x = 380.
    float musicStep = musicButton->getContentSize().width + 15;
    float shareStep = share->getContentSize().width + 15;
    EXPECT_EQ(musicButton->getPosition(), engine::Vec2(150 + musicStep, 20));
    EXPECT_EQ(share->getPosition(), engine::Vec2(150 + 2 * shareStep, 20));
    EXPECT_TRUE(share->isEnabled());

    // Closing folds them back at once and they stay disabled.
    tapNode("btn_Setting");
    // Disabled straight after the tap, before the way back has had time to run.
    EXPECT_FALSE(musicButton->isEnabled());
    EXPECT_FALSE(share->isEnabled());
    sim().wait(1.1);
    EXPECT_EQ(musicButton->getPosition(), engine::Vec2(150, 20));
    EXPECT_EQ(share->getPosition(), engine::Vec2(150, 20));
    // Asked again after more than a second, so an enabling still pending from the opening would
    // show here.
    EXPECT_FALSE(musicButton->isEnabled());
}

// An odd number of taps leaves the panel open, an even number closed.
struct GearCase {
    int taps; // taps on the gear 0.3 s apart
    bool buttonsEnabled;
};
// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// GearCase; without it a failing case would be reported as raw bytes.
void PrintTo(const GearCase& c, std::ostream* os) {
    *os << c.taps << " taps";
}

class GearTapsTest : public SettingsPanelTest, public ::testing::WithParamInterface<GearCase> {};

TEST_P(GearTapsTest, ButtonsAreEnabledOnlyOneSecondAfterOpening) {
    goToTitle();
    size_t before = mark();
    // With two taps the second comes 0.3 s after the first and closes the panel before the first
    // tap's one-second enabling is due.
    for (int i = 0; i < GetParam().taps; ++i) {
        tapNode("btn_Setting");
        sim().wait(0.3);
    }
    // Long enough for every delayed step to run, so an enabling that outlived the closing would be
    // caught.
    sim().wait(2.0);
    EXPECT_EQ(button("btn_Music")->isEnabled(), GetParam().buttonsEnabled);
    EXPECT_EQ(button("btn_Share")->isEnabled(), GetParam().buttonsEnabled);

    // The second click stops the first before it starts again.
    std::vector<std::string> sounds = audioLines(before);
    EXPECT_EQ(count(sounds, "playEffect other button.mp3"), GetParam().taps);
    // The rfind call with position 0 tests for a prefix, so whatever follows "stopEffect" on the
    // line does not matter.
    long stops = std::count_if(sounds.begin(), sounds.end(), [](const std::string& line) {
        return line.rfind("stopEffect", 0) == 0;
    });
    // The first tap has no earlier click to stop: one tap gives 0 stops, two give 1.
    EXPECT_EQ(stops, GetParam().taps - 1);

    // Where the music button would be when open, a tap only switches the music if it is open.
    size_t tapped = mark();
    float step = button("btn_Music")->getContentSize().width + 15;
    // The place is worked out from the gear, because in the closed case the music button lies
    // folded under it and a tap on the node would hit the gear instead.
    engine::Vec2 musicOpen = centre("btn_Setting") + engine::Vec2(step, 0);
    sim().tap(musicOpen);
    EXPECT_EQ(count(audioLines(tapped), "musicVolume 0"), GetParam().buttonsEnabled ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Taps, GearTapsTest,
                         ::testing::Values(GearCase{1, true}, GearCase{2, false}));

TEST_F(SettingsPanelTest, MusicSwitchTurnsTheMusicOffAndOn) {
    goToTitle();
    openPanel();
    auto* musicButton = button("btn_Music");

    size_t before = mark();
    tapNode("btn_Music");
    // The shared value changes within the tap itself; no frame has to pass.
    EXPECT_EQ(music, 0);
    std::vector<std::string> off = audioLines(before);
    EXPECT_EQ(count(off, "musicVolume 0"), 1);
    EXPECT_EQ(count(off, "playEffect other button.mp3"), 1);
    EXPECT_EQ(musicButton->currentImageFile(), "sound-off-button.png");
    ASSERT_NE(musicButton->getSelectedImage(), nullptr);
    // The pressed picture has to change along with the normal one, or the old symbol would flash
    // up while the button is held.
    EXPECT_EQ(musicButton->getSelectedImage()->getFileName(), "sound-off-button.png");

    // A second mark keeps the first tap's volume line out of the count for this one.
    size_t again = mark();
    tapNode("btn_Music");
    EXPECT_EQ(music, 1);
    std::vector<std::string> on = audioLines(again);
    EXPECT_EQ(count(on, "musicVolume 1"), 1);
    EXPECT_EQ(musicButton->currentImageFile(), "sound-on-button.png");

    // The switch leaves the effects alone.
    for (const auto& line : audioLines(before))
        EXPECT_EQ(line.rfind("effectsVolume", 0), std::string::npos) << line;
    EXPECT_TRUE(sound_var);
}

TEST_F(SettingsPanelTest, MusicSwitchSurvivesAReturnToTheTitle) {
    goToTitle();
    openPanel();
    tapNode("btn_Music");
    ASSERT_EQ(music, 0);

    tapNode("img_PlayButton");
    ASSERT_TRUE(waitForScene("LevelScreen"));
    sim().wait(3.0);
    tapNode("img_Back");
    ASSERT_TRUE(waitForScene("WelCome_Scene"));
    EXPECT_EQ(music, 0);
    // The title is built anew and picks its picture from the shared value. It uses "Sound_Off.png"
    // here, while a tap sets "sound-off-button.png", so the two names must not be mixed up. The
    // button is looked up again because the earlier node belonged to the scene that was left.
    EXPECT_EQ(button("btn_Music")->currentImageFile(), "Sound_Off.png");

    sim().wait(3.0);
    openPanel();
    size_t before = mark();
    tapNode("btn_Music");
    EXPECT_EQ(music, 1);
    EXPECT_EQ(count(audioLines(before), "musicVolume 1"), 1);
    EXPECT_EQ(button("btn_Music")->currentImageFile(), "sound-on-button.png");
}

// A decoded PNG as 32-bit RGBA, read by pixel in design coordinates (origin bottom-left).
class Picture {
public:
    // If loading or converting fails the surface stays null. Check ok() before calling anything
    // else, since the other methods use the surface without a test.
    explicit Picture(const std::string& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded)
            return;
        // The converted copy is a separate surface owned by this object, so the loaded one is
        // freed right after. RGBA32 fixes the byte order in memory on every machine, which puts
        // alpha at byte 3 of each pixel.
        surface_.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
        SDL_FreeSurface(loaded);
    }
    bool ok() const { return surface_ != nullptr; }
    // Pixels whose alpha is not 255.
    int translucentPixels() const {
        int count = 0;
        for (int y = 0; y < surface_->h; ++y) {
            // Rows are stepped by the pitch in bytes, which may be larger than four times the
            // width.
            auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
            for (int x = 0; x < surface_->w; ++x)
                count += row[x * 4 + 3] != 255;
        }
        return count;
    }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    uint32_t at(engine::Vec2 design) const {
        int x = std::clamp(int(design.x), 0, surface_->w - 1);
        // Picture rows run from the top while design y runs from the bottom: in a picture 1024
        // high, y = 0 reads row 1023 and y = 1023 reads row 0. A y of 1024 would give row -1 and
        // is clamped to 0.
        int y = std::clamp(surface_->h - 1 - int(design.y), 0, surface_->h - 1);
        auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
        uint32_t pixel;
        // Copying the four bytes avoids reading them through a pointer of another type. The order
        // of channels inside the number depends on the machine, which does no harm as long as
        // pixels are only compared with each other.
        std::memcpy(&pixel, row + x * 4, 4);
        return pixel;
    }

private:
    struct Free {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    // SDL surfaces must be released with SDL_FreeSurface and not with delete, hence the deleter of
    // its own.
    std::unique_ptr<SDL_Surface, Free> surface_;
};

// Compares the four channels one by one, alpha included. A difference of 3 still passes and 4
// fails, which leaves room for rounding in blending.
bool closeColours(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 32; shift += 8) {
        int ca = int((a >> shift) & 0xff), cb = int((b >> shift) & 0xff);
        if (std::abs(ca - cb) > 3)
            return false;
    }
    return true;
}

// A grid of points inside a box, kept off its edges.
std::vector<engine::Vec2> samplesIn(const engine::Rect& box) {
    // The points lie at sixths of the box, 25 in all: a box 60 wide that starts at 0 is sampled at
    // x = 10, 20, 30, 40 and 50.
    std::vector<engine::Vec2> points;
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j)
            points.emplace_back(box.minX() + box.size.width * float(i) / 6,
                                box.minY() + box.size.height * float(j) / 6);
    return points;
}

TEST_F(SettingsPanelTest, ScreenshotLeavesOutItsButtonsAndGoesToTheShareSheet) {
    goToTitle();
    openPanel();
    // Removes any earlier picture, so the one read below must come from this tap.
    fs::remove(screenshotPath());

    size_t before = mark();
    tapNode("btn_Share");
    EXPECT_TRUE(logged("Image Captured Successfully", before));
    // The order matters: the promotion button has to be hidden before the picture is handed over.
    EXPECT_EQ(javaMethods(before), (std::vector<std::string>{"hideMore", "SaveImageAndroidJNI"}));
    auto shares = eventsOfType("java", before);
    ASSERT_EQ(shares.size(), 2u);
    ASSERT_EQ(shares[1].fields["args"].size(), 1u);
    // Java receives the bare file name without its directory.
    EXPECT_EQ(shares[1].fields["args"].items()[0].asString(), "Image_Save.png");

    const char* hidden[] = {"img_PlayButton", "img_LanguageButton", "btn_Setting", "btn_Music",
                            "btn_Share"};
    for (const char* name : hidden)
        EXPECT_TRUE(node(name)->isVisible()) << name;

    // The same frame drawn with the buttons shown and with them hidden.
    std::string shown = dataDir_ + "/shown.png", without = dataDir_ + "/without.png";
    // No frame is stepped between the tap and these two pictures, so the title's animations stand
    // where they stood in the saved one and differences come from the buttons alone.
    ASSERT_TRUE(sim().screenshot(shown));
    for (const char* name : hidden)
        node(name)->setVisible(false);
    ASSERT_TRUE(sim().screenshot(without));
    for (const char* name : hidden)
        node(name)->setVisible(true);

    Picture saved(screenshotPath()), withButtons(shown), withoutButtons(without);
    ASSERT_TRUE(saved.ok() && withButtons.ok() && withoutButtons.ok());
    EXPECT_EQ(saved.width(), 768);
    EXPECT_EQ(saved.height(), 1024);
    for (const char* name : hidden) {
        engine::Node* button = node(name);
        int drawnHere = 0;
        for (engine::Vec2 p : samplesIn(button->worldBoundingBox())) {
            EXPECT_TRUE(closeColours(saved.at(p), withoutButtons.at(p)))
                << name << " shows in the screenshot at " << p.x << "," << p.y;
            // Counts the points where the button really changes the picture; a button without such
            // a point could be missing from the check above unnoticed.
            if (!closeColours(withButtons.at(p), withoutButtons.at(p)))
                ++drawnHere;
        }
        // Otherwise the comparison would prove nothing.
        EXPECT_GT(drawnHere, 0) << name << " draws nothing where it stands";
    }

    // The promotion button comes back half a second later.
    size_t later = mark();
    sim().wait(0.6);
    EXPECT_EQ(javaMethods(later), std::vector<std::string>{"showMore"});
}

// The shared picture is the title as the player sees it: opaque everywhere, as is every
// screenshot, though blending rounds the alpha down where the title's translucent pictures lie.
TEST_F(SettingsPanelTest, TheSharedPictureAndTheScreenshotAreOpaque) {
    goToTitle();
    openPanel();
    tapNode("btn_Share");
    std::string shot = dataDir_ + "/title.png";
    ASSERT_TRUE(sim().screenshot(shot));
    Picture saved(screenshotPath()), screen(shot);
    ASSERT_TRUE(saved.ok() && screen.ok());
    // Opaque means an alpha of 255 in every pixel, so a single pixel of 254 would fail.
    EXPECT_EQ(saved.translucentPixels(), 0);
    EXPECT_EQ(screen.translucentPixels(), 0);
}

TEST_F(SettingsPanelTest, ShareLocksThePanelForTwoSeconds) {
    goToTitle();
    openPanel();
    tapNode("btn_Share");
    EXPECT_FALSE(button("btn_Music")->isEnabled());
    EXPECT_FALSE(button("btn_Share")->isEnabled());
    // The checks at 1.5 s and at 2.1 s enclose the end of the two-second lock from both sides.
    sim().wait(1.5);
    EXPECT_FALSE(button("btn_Share")->isEnabled());
    sim().wait(0.6);
    EXPECT_TRUE(button("btn_Music")->isEnabled());
    EXPECT_TRUE(button("btn_Share")->isEnabled());
}

// Ways the screenshot cannot be written to the data directory.
enum class Blocker { ReadOnlyDirectory, DirectoryInTheWay };
void PrintTo(Blocker b, std::ostream* os) {
    *os << (b == Blocker::ReadOnlyDirectory ? "read-only directory" : "directory in the way");
}

class ShareFailureTest : public SettingsPanelTest, public ::testing::WithParamInterface<Blocker> {
protected:
    // Runs after a failed or skipped test as well, so the directory is writable again before the
    // base class does its own clean-up.
    void TearDown() override {
        ::chmod(dataDir_.c_str(), 0755);
        SettingsPanelTest::TearDown();
    }
};

TEST_P(ShareFailureTest, FailedSaveIsNotSharedAndSaysSo) {
    goToTitle();
    openPanel();
    std::string target = screenshotPath();
    // Clears the target whether it is a file or a directory, so that afterwards only the chosen
    // blocker stands in the way.
    fs::remove_all(target);
    if (GetParam() == Blocker::ReadOnlyDirectory) {
        ASSERT_EQ(::chmod(dataDir_.c_str(), 0555), 0);
        // Permission bits do not bind every user, root for one. If the probe file can be written
        // the save would succeed too, so the case is skipped.
        std::string probe = dataDir_ + "/probe";
        if (std::ofstream(probe).good()) {
            fs::remove(probe);
            GTEST_SKIP() << "this user can write into a read-only directory";
        }
    } else {
        // The subdirectory keeps the one in the way from being empty, so it can be neither
        // replaced by a file nor removed by a plain delete.
        fs::create_directories(target + "/keep");
    }

    size_t before = mark();
    tapNode("btn_Share");
    EXPECT_FALSE(logged("Image Captured Successfully", before));
    EXPECT_TRUE(logged("Image capture failed: Image_Save.png was not written", before));
    std::vector<std::string> calls = javaMethods(before);
    // Only the share call is ruled out; other Java calls around the capture may still happen.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "SaveImageAndroidJNI"), 0);
    // Holds for both blockers: either nothing is there or the directory still is.
    EXPECT_FALSE(fs::is_regular_file(target));
    // The title is whole again: every button shows.
    for (const char* name :
         {"img_PlayButton", "img_LanguageButton", "btn_Setting", "btn_Music", "btn_Share"})
        EXPECT_TRUE(node(name)->isVisible()) << name;
}

INSTANTIATE_TEST_SUITE_P(Blockers, ShareFailureTest,
                         ::testing::Values(Blocker::ReadOnlyDirectory, Blocker::DirectoryInTheWay));

} // namespace
