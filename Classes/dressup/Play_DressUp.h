#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class MemberTable;
class Menu;
class MenuItem;
class MenuItemImage;
class Node;
class Sprite;
class Touch;
} // namespace engine

struct DressUpCategory;
struct DressUpPraise;

// The dress-up level: the princess wearing the makeup chosen before, seven categories of
// clothes, hair and jewellery down the left edge, a two-page thumbnail panel on the right, and
// her praise when an item goes on. What she wears lives in the shared appearance variables, so
// the outfit survives leaving the level.
//
// Categories are numbered 1 bow, 2 dress, 3 earrings, 4 hair, 5 necklace, 6 purse, 7 shoes;
// category buttons carry the tag 100 + category, thumbnails 1000 x category + item.
class Play_DressUp : public engine::Layer {
public:
    static std::shared_ptr<engine::Scene> scene();
    static std::shared_ptr<Play_DressUp> create();
    // Every picture the build asks for, as the shared state stands now.
    static std::vector<std::string> buildPictures();
    bool init();

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void keyBackClicked() override;
    void listMembers(engine::MemberTable& table) override;

    // The one action of every category button and thumbnail.
    void menuAction(engine::MenuItem* sender);

    // Scheduled steps: panels.
    void MakemovetoSlidePannel(float dt);
    void callForBow_Button(float dt);
    void callForDress_Button(float dt);
    void callForEarring_Button(float dt);
    void callForHair_Button(float dt);
    void callForNecklace_Button(float dt);
    void callForPures_Button(float dt);
    void callForShoes_Button(float dt);
    void hide_all_scroll();
    void EnableMenu(float dt);
    void MakeClickon(float dt);
    void soundbow(float dt);
    void sounddress(float dt);
    void soundearing(float dt);
    void soundhair(float dt);
    void soundNecklace_Icon(float dt);
    void soundpurse(float dt);
    void soundshoes(float dt);

    // Scheduled steps: the princess.
    void IdleExpression(float dt);
    void SoundForHairAppreciation(float dt);
    void SoundForEyeLenseAppreciation(float dt);
    void SoundForEyeLinerAppreciation(float dt);
    void SoundForEaringAppreciation(float dt);
    void SoundForBlushAppreciation(float dt);
    void SoundForLipstickAppreciation(float dt);
    void SoundForNecklaceAppreciation(float dt);
    void soundForhair_soundFlag(float dt);
    void method_zoominout(float dt);

private:
    // Building.
    void addBackground();
    void addCharacter();
    engine::Sprite* addToCharacter(const char* picture, engine::Vec2 at, int z);
    void carryOverAppearance();
    // A sprite that shows what an appearance selection chose: the picture numbered after it.
    struct CarriedOver {
        engine::Sprite* Play_DressUp::*sprite;
        int* chosen;
        const char* pattern;
        bool hiddenUntilChosen; // false: shows its default picture while nothing is chosen
    };
    // In the order the build dresses her.
    static const std::vector<CarriedOver>& carriedOver();
    void addCategoryButtons();
    engine::MenuItemImage* addCategoryButton(engine::Menu& menu, const DressUpCategory& category);
    void animateCategoryMenus();
    void addHomeButton();
    void addThumbnailPanel();
    void addThumbnails();
    void cutHairThumbnail(engine::MenuItemImage& thumbnail, int item);
    void addArrows();

    // Panels.
    void pressCategory(int category, engine::MenuItemImage* button);
    void promptFor(const DressUpCategory& category);
    void openPanel(int category);
    void showPage(int category, int page);
    void parkThumbnails(int category);
    void turnPageDown();
    void turnPageUp();
    void bounce(engine::Node* node, float step);

    // Items.
    void pressThumbnail(int category, int item, engine::MenuItemImage* thumbnail);
    void wear(const DressUpCategory& category, int item);
    void takeOff(const DressUpCategory& category);
    void addBursts(const DressUpCategory& category, int item);

    // Touches and reactions.
    engine::Vec2 layerPointOf(const std::vector<engine::Touch*>& touches) const;
    void leaveForLevelScreen();
    void glance(engine::Sprite* pupil, engine::Vec2 rest, float offset);
    void praise(const DressUpPraise& row);
    bool& praiseGateOf(const DressUpPraise& row);
    void scheduleIdleExpression();
    void celebrate();

    // Per category (1-7).
    engine::MenuItemImage** thumbnailsOf(int category);
    engine::Menu*& thumbnailMenuOf(int category);
    engine::Sprite* wornSpriteOf(int category) const;
    void schedulePromptRearm(int category);
    void scheduleOpenFunction(int category);
    void schedulePraise(int category);

    void playEffect(const std::string& file);
    float baseScale() const;
    engine::Vec2 design(float x, float y) const;

    // Members, in the game's order; the layer starts with every one of them zero.
    int done_Flags[7] = {}; // hair, bow, dress, earrings, necklace, purse, shoes
    int panel_Page = 0;     // 1 or 2 once a panel is open
    int panel_Category = 0; // category shown in the panel, 0 none
    engine::Sprite* img_ArrowDown = nullptr;
    engine::Sprite* img_ArrowUp = nullptr;
    engine::Sprite* img_Background = nullptr;
    engine::Sprite* img_Character = nullptr;
    engine::Sprite* img_ThumbPanel = nullptr;
    engine::Sprite* img_Shoes = nullptr;
    engine::Sprite* img_Necklace = nullptr;
    engine::Sprite* img_Purse = nullptr;
    engine::Sprite* img_Hair = nullptr;
    engine::Sprite* img_Earring = nullptr;
    engine::Sprite* img_Dress = nullptr;
    engine::Sprite* img_Bow = nullptr;
    engine::Sprite* img_EyeWhite = nullptr;
    engine::Sprite* img_EyeBrow = nullptr;
    engine::Sprite* img_EyeLashDefault = nullptr;
    engine::Sprite* img_LipsWhite = nullptr;
    engine::Sprite* img_LipsDefault = nullptr;
    engine::Sprite* img_EyeColorLeft = nullptr;
    engine::Sprite* img_EyeColorRight = nullptr;
    engine::Sprite* img_Body = nullptr;
    engine::Sprite* img_EyeLiner = nullptr;
    engine::Sprite* img_EyeLinerDefault = nullptr;
    engine::Sprite* img_EyeLash = nullptr;
    engine::Sprite* img_Lips = nullptr;
    engine::Sprite* img_Blush = nullptr;
    engine::Sprite* img_EyeShadow = nullptr;
    engine::MenuItemImage* btn_Bow = nullptr;
    engine::MenuItemImage* btn_Dress = nullptr;
    engine::MenuItemImage* btn_Earring = nullptr;
    engine::MenuItemImage* btn_Hair = nullptr;
    engine::MenuItemImage* btn_Necklace = nullptr;
    engine::MenuItemImage* btn_Shoes = nullptr;
    engine::MenuItemImage* btn_Pures = nullptr;
    engine::Menu* menu_Upper = nullptr;
    engine::Menu* menu_Hair = nullptr;
    engine::Menu* menu_Lower = nullptr;
    engine::MenuItemImage* thumb_Bow[9] = {};
    engine::MenuItemImage* thumb_Dress[9] = {};
    engine::MenuItemImage* thumb_Earring[10] = {};
    engine::MenuItemImage* thumb_Hair[9] = {};
    engine::MenuItemImage* thumb_Necklace[10] = {};
    engine::MenuItemImage* thumb_Pures[10] = {};
    engine::MenuItemImage* thumb_Shoes[9] = {};
    int open_Category = 0;     // category last opened, 0 after a second press of it
    int selected_Category = 0; // category of the latest button press
    engine::Menu* menu_ThumbBow = nullptr;
    engine::Menu* menu_ThumbDress = nullptr;
    engine::Menu* menu_ThumbEarring = nullptr;
    engine::Menu* menu_ThumbHair = nullptr;
    engine::Menu* menu_ThumbNecklace = nullptr;
    engine::Menu* menu_ThumbPures = nullptr;
    engine::Menu* menu_ThumbShoes = nullptr;
    bool prompt_Gates[7] = {}; // necklace, shoes, purse, hair, earrings, dress, bow
    bool praise_Gates[6] = {}; // bow, dress, earrings, necklace, purse, shoes
    engine::Size win_Size;
    engine::Sprite* img_Home = nullptr;
    engine::Vec2 touch_Location;
    engine::Vec2 rest_EyeColorLeft;
    engine::Vec2 rest_EyeColorRight;
};
