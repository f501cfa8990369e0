#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class ActionInterval;
class MemberTable;
class Menu;
class MenuItem;
class MenuItemImage;
class Node;
class Sprite;
class Touch;
} // namespace engine

class ScrollLayer1;

// The makeup level: the princess face on, nine categories of makeup, hair and jewellery opened
// from a paged tool strip, their thumbnails in a column on the right. What she wears lives in the
// appearance globals, so it carries over to the dress-up and back.
//
// The class is split by concern: the build (Play_MakeUp.cpp), the character and the buttons
// around her (Play_MakeUpCharacter.cpp), the tool strip (Play_MakeUpTools.cpp), the thumbnail
// column (Play_MakeUpColumn.cpp), putting items on and off (Play_MakeUpItems.cpp), her voice and
// reactions (Play_MakeUpReactions.cpp), the touches and the ways out (Play_MakeUpTouches.cpp),
// and the one table of the nine categories (Play_MakeUpCategories.cpp).
class Play_MakeUp : public engine::Layer {
public:
    static constexpr int kCategoryCount = 9;
    static constexpr int kToolPageCount = 5;
    static constexpr int kToolMenuCount = 11; // page 1's two tools share one menu
    static constexpr int kNextTag = 20000;

    static std::shared_ptr<engine::Scene> scene();
    static std::shared_ptr<Play_MakeUp> create();
    // Every picture the build asks for, as the shared state stands now.
    static std::vector<std::string> buildPictures();
    bool init();

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void keyBackClicked() override;
    void listMembers(engine::MemberTable& table) override;

    // The one action of every tool button, thumbnail and the next button, by the item's tag.
    void menuAction(engine::MenuItem* item);

    // Thumbnail menus, one per category, built once.
    void callForHairmenu();
    void callForEyesmenu();
    void callForEyeshadow_BOX();
    void callForEyeLash();
    void callForEyeliner_Box();
    void callForBlush_Box();
    void callForLipstick();
    void callForEaring();
    void callForNecklace();
    void hide_all_scroll();

    // Scheduled steps.
    void MakemovetoSlidePannel(float dt);
    void soundSchedule(float dt);
    void setTouchForMenu(float dt);
    void changeofClick(float dt);
    void IdleExpression(float dt);
    void method_zoominout(float dt);
    void SoundForHairAppreciation(float dt);
    void SoundForEyeLenseAppreciation(float dt);
    void SoundForEyeShadowAppreciation(float dt);
    void SoundForEyeLashesAppreciation(float dt);
    void SoundForEyeLinerAppreciation(float dt);
    void SoundForBlushAppreciation(float dt);
    void SoundForLipstickAppreciation(float dt);
    void SoundForEaringAppreciation(float dt);
    void SoundForNecklaceAppreciation(float dt);
    // Re-arm the voice gates.
    void soundForhair_soundFlag(float dt);
    void soundForeyeLenses_soundFlag(float dt);
    void soundEyeshadow_BOX(float dt);
    void soundEyelash_Box(float dt);
    void soundEyeliner_Box(float dt);
    void soundBlush_Box(float dt);
    void soundLipstick(float dt);
    void soundEarring_Icon(float dt);
    void soundNecklace_Icon(float dt);

private:
    using Step = void (Play_MakeUp::*)(float);
    using SpriteMember = engine::Sprite* Play_MakeUp::*;

    // What the nine categories share and where they differ, in panel order (Play_MakeUpCategories).
    struct Category {
        const char* name;            // burst names: "ps_" + name
        int request;                 // `selected_Category` value, 1 to 10 without 5
        int panel;                   // `panel_Category` value, 1 to 9; gates and flags at panel - 1
        int itemCount;               // 9 for the hair, 10 for the others
        int* global;                 // the appearance global
        const char* thumbnail;       // thumbnail picture, %d the item number
        const char* picture;         // picture on the princess, %d the item number
        SpriteMember worn;           // the sprite that shows the item
        SpriteMember twin = nullptr; // the second pupil, or null
        SpriteMember standIn = nullptr; // the default picture's sprite hidden while an item is worn
        const char* resetImage;         // taking off gives `worn` this picture (and keeps it shown)
        const char* promptVoice;
        const char* rearmKey;
        Step rearm;
        float rearmDelay;
        const char* particle;
        std::vector<engine::Vec2> bursts;               // design points
        std::vector<engine::Vec2> firstItemBursts = {}; // item 1's own points, when it has them
        int burstZ;
        bool burstAtBaseScale;
        const char* praiseKey;
        Step praise;
    };
    // How a praise function speaks: tap sound, re-arm delay, and the line for each random pick.
    struct Praise {
        int panel;
        std::vector<const char*> taps; // played first (the necklace has two)
        float rearmDelay;
        std::vector<const char*> lines[3]; // sequences for random mod 3
        bool flagBeforeGate;               // the done flag is set even when the gate is shut
    };
    struct Tool {
        const char* name;
        int tag;
        const char* picture;
        int page;
        int request;
        int menu; // index into menu_Tool
        engine::Vec2 menuAt;
        engine::MenuItemImage* Play_MakeUp::*member;
    };

    static const Category& categoryByPanel(int panel);
    static const Praise& praiseByPanel(int panel);
    static const Category* categoryByRequest(int request);
    static const std::vector<Tool>& tools();

    // A numbered picture's file name: pattern with its %d replaced by n.
    static std::string numbered(const char* pattern, int n);

    // Layout.
    engine::Vec2 design(float x, float y) const;
    engine::Vec2 design(engine::Vec2 p) const { return design(p.x, p.y); }
    float baseScale() const;
    void setStandardScale(engine::Node* node) const;
    std::shared_ptr<engine::ActionInterval> buttonBounce() const;
    void playEffect(const std::string& file) const;

    // Build (Play_MakeUpCharacter, Play_MakeUpTools).
    void resetSceneState();
    void addCharacter();
    engine::Sprite* addSprite(const char* picture, int z, engine::Vec2 at, bool shown = true);
    void dressFromGlobals();
    void addToolStrip();
    void addThumbPanel();
    void addHomeAndNext();
    void addArrows();
    void buildThumbnailMenus();

    // Column (Play_MakeUpColumn).
    void buildThumbnails(int panel);
    engine::MenuItemImage** thumbnailsOf(int panel);
    engine::Menu*& thumbnailMenuOf(int panel);
    void pressTool(const Tool& tool, engine::MenuItem* item);
    bool promptCategory(const Category& category);
    void openColumn(const Category& category);
    void showColumnItems(int first, int last);
    void pageColumnDown();
    void pageColumnUp();
    void setPromptGate(int panel, bool open);
    void setPraiseGate(int panel, bool open);

    // Items (Play_MakeUpItems).
    void pressThumbnail(engine::MenuItem* item);
    void wear(const Category& category, int n);
    void takeOff(const Category& category);
    void burst(const Category& category, int n);

    // Reactions (Play_MakeUpReactions).
    void praise(const Praise& praise);
    void playAll(const std::vector<const char*>& sounds) const;
    void celebrate();
    void glance(engine::Sprite* pupil, engine::Vec2 rest, float dx);
    void stopGlance();
    void scheduleIdleExpression(float firstDelay);

    // Touches (Play_MakeUpTouches).
    engine::Vec2 recordTouch(const engine::Touch& touch, bool intoNodeSpace);
    bool tappedOn(const engine::Sprite* button, engine::Vec2 landed) const;
    void pageToolStrip(engine::Vec2 landed);
    void goHome();
    void goToDressUp();
    void leanPupils();

    engine::Size win_Size;

    engine::Sprite* img_Background = nullptr;
    engine::Sprite* img_Character = nullptr;
    engine::Sprite* img_EyeWhite = nullptr;
    engine::Sprite* img_EyeColorLeft = nullptr;
    engine::Sprite* img_EyeColorRight = nullptr;
    engine::Sprite* img_CharacterTop = nullptr;
    engine::Sprite* img_Hair = nullptr;
    engine::Sprite* img_SpaDress = nullptr;
    engine::Sprite* img_LipsWhite = nullptr;
    engine::Sprite* img_LipsDefault = nullptr;
    engine::Sprite* img_Lips = nullptr;
    engine::Sprite* img_EyeBrow = nullptr;
    engine::Sprite* img_EyeShadow = nullptr;
    engine::Sprite* img_EyeLinerDefault = nullptr;
    engine::Sprite* img_EyeLiner = nullptr;
    engine::Sprite* img_EyeLashDefault = nullptr;
    engine::Sprite* img_EyeLash = nullptr;
    engine::Sprite* img_Earring = nullptr;
    engine::Sprite* img_Blush = nullptr;
    engine::Sprite* img_Necklace = nullptr;

    engine::Sprite* img_ToolPanel = nullptr;
    engine::Layer* layer_ToolPage[kToolPageCount] = {};
    engine::Menu* menu_Tool[kToolMenuCount] = {};
    engine::MenuItemImage* btn_Hair = nullptr;
    engine::MenuItemImage* btn_Eyes = nullptr;
    engine::MenuItemImage* btn_EyeShadow = nullptr;
    engine::MenuItemImage* btn_EyeLashBox = nullptr;
    engine::MenuItemImage* btn_EyeLashPen = nullptr;
    engine::MenuItemImage* btn_EyeLinerBox = nullptr;
    engine::MenuItemImage* btn_EyeLinerPen = nullptr;
    engine::MenuItemImage* btn_BlushBox = nullptr;
    engine::MenuItemImage* btn_BlushBrush = nullptr;
    engine::MenuItemImage* btn_Lipstick = nullptr;
    engine::MenuItemImage* btn_Earring = nullptr;
    engine::MenuItemImage* btn_Necklace = nullptr;
    ScrollLayer1* scroll_Tools = nullptr;

    engine::Sprite* img_ThumbPanel = nullptr;
    engine::Sprite* img_Home = nullptr;
    engine::MenuItemImage* btn_Next = nullptr;
    engine::Menu* menu_Next = nullptr;
    engine::Sprite* img_PageNext = nullptr;
    engine::Sprite* img_PagePrev = nullptr;
    engine::Sprite* img_ArrowDown = nullptr;
    engine::Sprite* img_ArrowUp = nullptr;

    engine::MenuItemImage* thumb_Hair[9] = {};
    engine::MenuItemImage* thumb_Eyes[10] = {};
    engine::MenuItemImage* thumb_EyeShadow[10] = {};
    engine::MenuItemImage* thumb_EyeLash[10] = {};
    engine::MenuItemImage* thumb_Lipstick[10] = {};
    engine::MenuItemImage* thumb_EyeLiner[10] = {};
    engine::MenuItemImage* thumb_Blush[10] = {};
    engine::MenuItemImage* thumb_Earring[10] = {};
    engine::MenuItemImage* thumb_Necklace[10] = {};
    engine::Menu* menu_ThumbHair = nullptr;
    engine::Menu* menu_ThumbEyes = nullptr;
    engine::Menu* menu_ThumbEyeShadow = nullptr;
    engine::Menu* menu_ThumbEyeLash = nullptr;
    engine::Menu* menu_ThumbEyeLiner = nullptr;
    engine::Menu* menu_ThumbBlush = nullptr;
    engine::Menu* menu_ThumbLipstick = nullptr;
    engine::Menu* menu_ThumbEarring = nullptr;
    engine::Menu* menu_ThumbNecklace = nullptr;

    int selected_Category = 0;
    int open_Category = 0;
    int panel_Category = 0;
    int panel_Page = 0;
    // In panel order (hair, eye colour, eye shadow, eyelashes, eyeliner, blush, lipstick,
    // earrings, necklace); the hair's praise gate is its prompt gate, kept equal in both arrays.
    bool prompt_Gates[kCategoryCount] = {};
    bool praise_Gates[kCategoryCount] = {};
    bool done_Flags[kCategoryCount] = {};
    engine::Vec2 touch_Location;
    engine::Vec2 rest_EyeColorLeft;
    engine::Vec2 rest_EyeColorRight;
};
