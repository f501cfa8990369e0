/*
 * Runs an interactive facial treatment as one layer that holds all its nodes, flags and timers.
 * scene() wraps the layer from create(), which runs init(): that clears shared state, builds the
 * nodes in a fixed order and starts the timers. Touch stays off while the tool strip slides in;
 * timers then enable the pages first and the layer after them. The node pointers own nothing and
 * are good only while their nodes are in the tree. Positions are written in design units and
 * scaled to the window, so win_Size has to be set before anything is placed.
 */
#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
// Declarations are enough here, since these types appear only behind pointers and references. A
// source that calls into one of them has to include its full header. Layer and Scene are included
// because Layer is the base class and needs its definition.
class MemberTable;
class Node;
class ParticleSystem;
class RenderTexture;
class Sprite;
class Touch;
} // namespace engine

class ScrollLayer;

// The spa: the princess's facial treatment on four pages of tools (face mask and shower; second
// mask, cucumber slices and shower; pimple remover and tweezer; powder puff and steamer). One
// class, split across sources by concern: the build, the touch dispatch, the progression and one
// source per page of tools.
class HelloWorld : public engine::Layer {
public:
    static std::shared_ptr<engine::Scene> scene();
    static std::shared_ptr<HelloWorld> create();
    // Every picture the build asks for, as the shared state stands now.
    static std::vector<std::string> buildPictures();
    // Meant to run once, through create(). A second call on the same object would add a second set
    // of nodes, and the flags that rely on their initialisers would keep their old values.
    bool init();

    void onEnter() override;
    void onExit() override;
    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void onTouchesCancelled(const std::vector<engine::Touch*>& touches) override;
    void keyBackClicked() override;
    void listMembers(engine::MemberTable& table) override;

    // Timers of the build.
    void changeLayerClick(float dt);
    void CallForentri(float dt);
    // The timer methods take the elapsed time because the scheduled lambdas pass it on, even where
    // the body has no use for it.
    void setThisTouch(float dt);
    void CallForMask(float dt);
    void changeTouch(float dt);
    void CallFOrvisibleoff(float dt);
    void CallFOrvisibleOn(float dt);

    // Progression.
    void changeofPages(float dt);
    void callForSpaLevel2(float dt);
    void CallFOUSerDefault(float dt);
    void img_MenuButtonAction(float dt);
    void callforRandom(float dt);
    void callforRandomBlink(float dt);
    void callforBlinkOpen(float dt);

    // Tool timers.
    void removeMask(float dt);
    void img_dotimgSoundEffect(float dt);
    void cucu_1Remove(float dt);
    void cucu_2Remove(float dt);
    void showPimple(float dt);
    void changeoftwesor(float dt);
    void soundSchedule(float dt);

    // Sizes the pimples, their hints and flag_PimpleGone together. Raising it needs a further
    // Pimpal_ picture and a further row in SpaLayout::kPimples, since the build reads both for
    // each index.
    static constexpr int kPimples = 9;
    // Four groups of seven: the build takes i / 7 as the group and i % 7 + 1 as the number within
    // it. The last hair, 27, is number 7 of group 3. A new total has to fit this split and the
    // table SpaLayout::kHairs.
    static constexpr int kHairs = 28;
    // Part of the type of MaskStyle::spots, so both masks' checkpoint arrays must have exactly
    // this length or they cannot be handed over through it.
    static constexpr int kCheckpoints = 21;
    // addToolPages() fills the pages 0 to 3 by name. A larger number alone would add an empty page
    // to the strip, a smaller one would make it index past the array.
    static constexpr int kPages = 4;
    static constexpr int kPowderSpots = 3;

private:
    // What tells the two masks' painting apart.
    struct MaskStyle {
        int page;
        float brushDrop; // design units the brush sits below the finger
        // This and the other pointers lead to the layer's own flags, so writing through a style
        // changes the layer at once. A style must not outlive the layer it was made from.
        bool* painted;
        // A pointer to the whole array, not to its first element: one checkpoint is reached as
        // (*spots)[i].
        bool (*spots)[kCheckpoints];
        bool* complete;
        float lastCheckpointSize; // design units
    };
    enum class WashEnd { Page1Drag, Page2Drag, Timer };
    // One cucumber slice's members and flags.
    struct Slice {
        // A reference to the layer's pointer, not a copy of it. Assigning a new sprite here
        // re-points the member itself, so the two slices can share one piece of code without
        // writing anything back.
        engine::Sprite*& small;
        engine::Sprite*& big;
        // References must be bound when the Slice is made, and they cannot be bound anew
        // afterwards. If it is filled as a list, the order of the names here decides which flag
        // each gets; as all are bool, a swapped pair would still compile. A copy of a Slice refers
        // to the same flags.
        bool &hold, &available, &drag, &inA, &inB, &onEye, &removed;
        const char* bigPicture;
        float plateX; // design x of its place on the plate
    };

    // Layout (HelloWorld.cpp).
    engine::Vec2 design(float x, float y) const;
    float scaleX() const;
    float scaleY() const;
    float averageScale() const;
    engine::Rect designRect(float x, float y, float w, float h) const;
    // A tool's place on its page: design x, design y plus a lift in points.
    engine::Vec2 toolAt(float x, float y, float lift) const;

    // Small shared steps (HelloWorld.cpp).
    void playEffect(const std::string& file, bool loop = false);
    void stopAllEffects();
    void closeEyesAbove(float y);
    void lockTouchFor(float seconds);
    void showButtonsNextFrame();
    void hideButtonsNextFrame();
    void stopBlinking();
    void commonPickUp();
    // ByMember is for a burst whose pointer goes into a member. Each one needs a later
    // letBurstGo(), as it does not leave the tree by itself before that.
    enum class BurstKept { No, ByMember };
    engine::ParticleSystem* addBurst(const char* file, const char* name, engine::Vec2 at, int z,
                                     BurstKept kept = BurstKept::No);
    void letBurstGo(engine::ParticleSystem*& member);
    engine::Sprite* addSprite(engine::Node& parent, const char* picture, int z, engine::Vec2 at,
                              const char* name = nullptr);
    void replaceNode(engine::Node* old);
    bool pimplePresent(int i) const;
    void restorePimples();
    void drawFace(bool clearFirst);

    // Build (HelloWorld_Build.cpp).
    void resetState();
    // The build steps lean on each other. addFaceTexture() measures the character added here, and
    // addPage2Tools() places its applicator by the lotion jar of page 1. Nodes of equal z also
    // draw in the order they are added, so moving a step can change what covers what.
    void addBackgroundAndCharacter();
    void addPimplesAndHints();
    void addFaceTexture();
    void addFaceFeatures();
    void addBrowHairs();
    void addToolPages();
    // The four page methods add their tools to the page they are given, not to the layer. Tool
    // positions are therefore in the page's coordinates and move along with the strip.
    void addPage1Tools(engine::Layer& page);
    void addPage2Tools(engine::Layer& page);
    void addPage3Tools(engine::Layer& page);
    void addPage4Tools(engine::Layer& page);
    void addTopButtons();
    void startBuildTimers();
    void slideStripIn();

    // Touch dispatch (HelloWorld_Touches.cpp).
    bool tapPageArrows(engine::Vec2 at);
    bool tapHome(engine::Vec2 at);
    bool tapNextLevel(engine::Vec2 at);
    void bounce(engine::Sprite* button);
    void pickUpToolsOfPage();
    void dragHeldTool(engine::Vec2 at, engine::Vec2 previous);
    void releaseHeldTools();
    void releaseLockedTouch(engine::Touch& touch);

    // Progression (HelloWorld_Progress.cpp).
    void runLeavingResets();
    void enterPage1();
    void enterPage2();
    void enterPage3();
    void forgetUnfinishedPage2();
    void completeSpa();
    void endHoldForCompletion();

    // Page 1 (HelloWorld_Page1.cpp), and the mask steps page 2 shares.
    void pickUpPage1();
    void tapLotionJar1();
    void pickUpApplicator1();
    void pickUpShower1();
    void makeHose(engine::Vec2 touch);
    void paintMask(const MaskStyle& style, engine::Vec2 at, engine::Vec2 previous);
    void drawBrushStroke(const MaskStyle& style, engine::Vec2 at, engine::Vec2 previous);
    void stampBrush(const MaskStyle& style, engine::Vec2 at);
    void placeBrush(engine::Vec2 at);
    engine::Rect brushReach() const;
    void testBrushSound();
    void markCheckpoints(const MaskStyle& style);
    void completeMask1();
    void completeMask2();
    void placeApplicator1(engine::Vec2 at);
    void placeApplicator2(engine::Vec2 at);
    MaskStyle mask1Style();
    void hidePimplesUnderBrush();
    void dragShower1(engine::Vec2 at);
    void washStep(WashEnd end);
    void endWashInPage1Drag();
    void endWashInPage2Drag();
    void endWashByTimer();
    void releaseApplicator1();
    void releaseShower1();
    void withdrawHose();

    // Page 2 (HelloWorld_Page2.cpp).
    void pickUpPage2();
    bool liftCucumber(int slice);
    void tapLotionJar2();
    void pickUpApplicator2();
    void pickUpShower2();
    void dragCucumber(int slice, engine::Vec2 at);
    bool layCucumberOn(int slice, bool targetA);
    void dragShower2(engine::Vec2 at);
    void releaseApplicator2();
    void releaseShower2();
    void releaseLiftedCucumber(int slice);
    void removeCucumber(int slice);
    Slice cucumber(int slice);
    MaskStyle mask2Style();

    // Page 3 (HelloWorld_Page3.cpp).
    void pickUpPage3();
    void pickUpRemover();
    void pickUpTweezer();
    void dragRemover(engine::Vec2 at);
    void testPimplesDone();
    void pickPimplesUnderTip();
    void dragTweezer(engine::Vec2 at);
    void showTweezerImage();
    void testHairsDone();
    void pluckHairsUnderTip();
    void releaseRemover();
    void withdrawRemoverTip(engine::Vec2 handGoesTo);
    void releaseTweezer();
    void hideShownHints();

    // Page 4 (HelloWorld_Page4.cpp).
    void pickUpPage4();
    void tapLotionJar3();
    void pickUpPuff();
    void pickUpSteamer();
    void dragPuff(engine::Vec2 at);
    bool powderSpot(int spot);
    void dragSteamer(engine::Vec2 at);
    void testPage4Done();
    void releasePuff();
    void releaseSteamer();

    // Sprites and nodes ----------------------------------------------------------------------
    engine::Sprite* img_Background = nullptr;
    // Stays invisible. The build uses it for its content size, from which the face texture gets
    // its width and height.
    engine::Sprite* img_CharacterRef = nullptr;
    engine::Sprite* img_Towel = nullptr;
    engine::Sprite* img_SpaDress = nullptr;
    engine::Sprite* img_LipsDefault = nullptr;
    // Starts at scale 0, so it is in the tree but takes up no room on the screen until it is given
    // a scale.
    engine::Sprite* img_LipsWhite = nullptr;
    engine::Sprite* img_EyeBrow = nullptr;
    engine::Sprite* img_EyeWhite = nullptr;
    engine::Sprite* img_EyeBall = nullptr;
    engine::Sprite* img_EyeLashDefault = nullptr;
    engine::Sprite* img_EyeLinerDefault = nullptr;
    // The opacity doubles as state: 255 means present, 0 means hidden. flag_PimpleGone says
    // whether a hidden one may come back.
    engine::Sprite* img_Pimple[kPimples] = {};
    engine::Sprite* img_Hint[kPimples] = {};
    engine::Sprite* img_BrowHair[kHairs] = {};
    engine::Sprite* img_ToolPanel = nullptr;
    engine::Sprite* img_Home = nullptr;
    engine::Sprite* img_NextLevel = nullptr;
    engine::Sprite* img_PageNext = nullptr;
    engine::Sprite* img_PagePrev = nullptr;
    // Shown and hidden by opacity: it starts at 0, with the eyes open, and closeEyesAbove() sets
    // 255.
    engine::Sprite* img_EyesClosed = nullptr;
    engine::Sprite* img_MaskLayer = nullptr;
    // The source picture for drawFace(). It lies below rt_Face, which is what the player sees as
    // the face; repainting copies this sprite and the spots into the texture again.
    engine::Sprite* img_FaceForTexture = nullptr;
    engine::Sprite* img_FaceSpots = nullptr;
    engine::RenderTexture* rt_Face = nullptr;
    // This and img_BrushDot have a clearing blend, so drawing them into rt_Face takes paint away
    // instead of adding it.
    engine::Sprite* img_Brush = nullptr;
    engine::Sprite* img_BrushDot = nullptr;
    engine::Sprite* img_ShowerSensor = nullptr;
    engine::Sprite* img_MaskArea = nullptr;
    engine::Sprite* img_IPad = nullptr;
    engine::Sprite* img_RedDot = nullptr;
    engine::Layer* layer_Page[kPages] = {};
    ScrollLayer* scroll_Pages = nullptr;
    engine::Sprite* img_LotionJar1 = nullptr;
    engine::Sprite* img_Applicator1 = nullptr;
    engine::Sprite* img_Shower1 = nullptr;
    engine::Sprite* img_LotionJar2 = nullptr;
    engine::Sprite* img_Applicator2 = nullptr;
    engine::Sprite* img_CucumberTray = nullptr;
    engine::Sprite* img_Cucumber1 = nullptr;
    engine::Sprite* img_Cucumber2 = nullptr;
    engine::Sprite* img_Shower2 = nullptr;
    engine::Sprite* img_PimpleRemover = nullptr;
    engine::Sprite* img_Tweezer = nullptr;
    engine::Sprite* img_LotionJar3 = nullptr;
    engine::Sprite* img_Puff = nullptr;
    engine::Sprite* img_Steamer = nullptr;
    engine::Sprite* img_RemoverHand = nullptr;
    engine::Sprite* img_RemoverTip = nullptr;
    // Stays null when steaming.plist gives no particle system, so it has to be tested before use.
    engine::ParticleSystem* ps_Steam = nullptr;
    // From here to the end of the sprites, the build makes none of these: they are null until a
    // tool first needs them. Code that can run before then has to check.
    engine::Sprite* img_Pipe = nullptr;
    engine::ParticleSystem* ps_Shower = nullptr;
    engine::Sprite* img_BigCucumber1 = nullptr;
    engine::Sprite* img_BigCucumber2 = nullptr;
    engine::Sprite* img_TweezerOpen = nullptr;
    engine::Sprite* img_TweezerFlip = nullptr;
    engine::Sprite* img_TweezerTip = nullptr;
    engine::ParticleSystem* ps_Powder = nullptr;
    engine::ParticleSystem* ps_PimplePop = nullptr;

    // Values ---------------------------------------------------------------------------------
    engine::Size win_Size;
    engine::Vec2 touch_Location;
    // Where the two showers rest, in the coordinates of their pages. Recorded straight after the
    // build places them, so they already contain the window scale and must not go through design()
    // again.
    engine::Vec2 home_Shower1, home_Shower2;
    int wash_Counter = 0;
    int sound_State = 0;
    // The page seen last, to be compared with the shared Which_Page. Both begin at 0, which is no
    // page, so the first page published counts as a change.
    int last_Page = 0;

    // Flags ----------------------------------------------------------------------------------
    bool flag_TouchReady = false;
    bool flag_EntryDone = false;
    bool flag_HoldApplicator1 = false, flag_HoldShower1 = false, flag_HoldApplicator2 = false,
         flag_HoldShower2 = false, flag_HoldCucumber1 = false, flag_HoldCucumber2 = false,
         flag_HoldRemover = false, flag_HoldTweezer = false, flag_HoldApplicator3 = false,
         flag_HoldSteamer = false;
    bool flag_Painting = false;
    bool flag_MaskLoaded = false;
    bool flag_ShowerOn = false;
    bool flag_Mask1Painted = false, flag_Mask2Painted = false;
    bool flag_Mask1Spot[kCheckpoints] = {};
    bool flag_Mask2Spot[kCheckpoints] = {};
    bool flag_Mask1Complete = false, flag_Mask2Complete = false;
    bool flag_MaskJustDone = false;
    // resetState() does not assign the flags that start true. Their initialisers are the only
    // place that sets them up, so the starting values hold for a new layer and a changed default
    // has to be made here.
    bool flag_RedrawFace1 = true, flag_RedrawFace2 = true;
    bool flag_EyeSlotAFree = true, flag_EyeSlotBFree = true;
    bool flag_Cucumber1InA = false, flag_Cucumber1InB = false, flag_Cucumber2InA = false,
         flag_Cucumber2InB = false;
    bool flag_Cucumber1OnEye = false, flag_Cucumber2OnEye = false;
    bool flag_DragCucumber1 = false, flag_DragCucumber2 = false;
    bool flag_Cucumber1Available = true, flag_Cucumber2Available = true;
    bool flag_Cucumber1Removed = false, flag_Cucumber2Removed = false;
    // Marks the pimples taken for good. Without it restorePimples() would bring them back along
    // with those a mask had covered.
    bool flag_PimpleGone[kPimples] = {};
    bool flag_PimplesPending = true, flag_HairsPending = true;
    bool flag_PimplesLeft = true, flag_HairsLeft = true;
    bool flag_TweezerPhase1 = true, flag_TweezerPhase2 = true;
    bool flag_PowderSpot[kPowderSpots] = {};
    bool flag_PowderDone = false, flag_SteamDone = false;
    bool flag_VoiceMask1 = true, flag_VoicePimples = true, flag_VoiceTweezer = true,
         flag_VoicePowder = true, flag_VoiceSteamer = true, flag_VoiceHair = true,
         flag_VoiceShowerPlease = true;
    bool flag_VoiceEyeMask = false;
    bool flag_NextPulsing = false, flag_SpaCompleted = false;
    // A finger is down on a touch this layer has begun; its end still runs the releases when a
    // touch lock started meanwhile (the lock takes the layer's own handler away).
    bool flag_TouchDown = false;
    int touch_DownId = -1;
};
