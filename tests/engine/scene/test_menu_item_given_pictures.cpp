// Image menu items given pictures made elsewhere (a rectangle cut from a file): the item takes
// the cut's size for its hit tests, shows it in the right state and draws only the cut part.
#include "EngineFixture.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace engine;

namespace {

class MenuItemGivenPicturesTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // 100 x 100: a red band on top (rows 0-29), green below it (30-59), blue at the bottom.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        auto band = [s](int top, int height, Uint8 r, Uint8 g, Uint8 b) {
            SDL_Rect rect{0, top, 100, height};
            SDL_FillRect(s, &rect, SDL_MapRGBA(s->format, r, g, b, 255));
        };
        band(0, 30, 255, 0, 0);
        band(30, 30, 0, 255, 0);
        band(60, 40, 0, 0, 255);
        ASSERT_EQ(IMG_SavePNG(s, (contentDir_ + "/bands.png").c_str()), 0);
        SDL_FreeSurface(s);
        writePicture("other.png", 40, 40, {255, 255, 255, 255});

        auto scene = Scene::create();
        scene_ = scene.get();
        runScene(scene);
    }

    // An item whose normal and selected pictures are the green band cut from bands.png.
    std::shared_ptr<MenuItemImage> greenBandItem() {
        auto item =
            MenuItemImage::create("bands.png", "other.png", [this](MenuItem*) { ++presses; });
        item->setNormalImage(Sprite::create("bands.png", Rect(0, 30, 100, 30)));
        item->setSelectedImage(Sprite::create("bands.png", Rect(0, 30, 100, 30)));
        return item;
    }

    Color4B pixelAt(int x, int yFromTop) {
        director().drawScene(engine().renderer());
        const Image pixels = engine().renderer().readPixels();
        EXPECT_FALSE(pixels.empty());
        return pixels.pixel(x, yFromTop);
    }

    Scene* scene_ = nullptr;
    int presses = 0;
};

TEST_F(MenuItemGivenPicturesTest, TheItemTakesTheCutsSizeAndKeepsOnePictureAState) {
    auto item = greenBandItem();
    EXPECT_EQ(item->getContentSize(), Size(100, 30));
    EXPECT_EQ(item->getChildren().size(), 2u) << "the file pictures were replaced, not added to";
    EXPECT_EQ(item->getNormalImage()->getTextureRect(), Rect(0, 30, 100, 30));
    EXPECT_EQ(item->currentImageFile(), "bands.png");
    item->selected();
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    EXPECT_EQ(item->getSelectedImage()->getTextureRect(), Rect(0, 30, 100, 30));
}

TEST_F(MenuItemGivenPicturesTest, OnlyTheCutPartDrawsAndTakesPresses) {
    auto menu = Menu::create();
    menu->setPosition(0, 0);
    auto item = greenBandItem();
    item->setPosition(200, 500); // the cut spans y 485-515 in design space
    menu->addItem(item);
    scene_->addChild(menu);
    frames(1);

    // Design y 500 is row 524 from the top of the 1024-row output; 530 is above the cut.
    EXPECT_EQ(pixelAt(200, 1024 - 500).g, 255);
    EXPECT_EQ(pixelAt(200, 1024 - 500).r, 0);
    EXPECT_EQ(pixelAt(200, 1024 - 530).g, 0) << "the red band above the cut was drawn";

    tap(Vec2(200, 525)); // inside the whole picture's height, outside the cut
    EXPECT_EQ(presses, 0);
    tap(Vec2(200, 505));
    EXPECT_EQ(presses, 1);
}

TEST_F(MenuItemGivenPicturesTest, APictureWithAParentElsewhereLeavesTheOldOne) {
    auto item = MenuItemImage::create("other.png", "other.png", nullptr);
    auto elsewhere = Sprite::create("bands.png");
    scene_->addChild(elsewhere);
    item->setNormalImage(elsewhere);
    EXPECT_EQ(item->getNormalImage()->getFileName(), "other.png");
    EXPECT_EQ(item->getContentSize(), Size(40, 40));
    EXPECT_EQ(elsewhere->getParent(), scene_);
}

TEST_F(MenuItemGivenPicturesTest, NoPictureLeavesTheStateWithoutOne) {
    auto item = MenuItemImage::create("other.png", "bands.png", nullptr);
    item->setSelectedImage(std::shared_ptr<Sprite>());
    EXPECT_EQ(item->getSelectedImage(), nullptr);
    item->selected();
    EXPECT_EQ(item->currentImageFile(), "other.png");
    item->setNormalImage(std::shared_ptr<Sprite>());
    EXPECT_EQ(item->getContentSize(), Size(0, 0));
}

} // namespace
