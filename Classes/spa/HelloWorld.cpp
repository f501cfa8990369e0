// The spa scene: making it, its table of members and the small steps every page shares.

#include "spa/HelloWorld.h"

#include "launch/DesignSpace.h"
#include "launch/SharedState.h"
#include "widgets/ScrollLayer.h"

#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/MemberTable.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

using namespace engine;

// If create() gives null, the scene still comes back, only without a layer, so a caller cannot
// tell a failed build from the result alone.
std::shared_ptr<Scene> HelloWorld::scene() {
    auto scene = Scene::create();
    if (auto layer = create())
        scene->addChild(layer);
    return scene;
}

// init() runs on an object that is already fully constructed and held by a shared pointer. When it
// returns false, that sole owner goes out of scope here and the half-built layer is destroyed with
// it.
std::shared_ptr<HelloWorld> HelloWorld::create() {
    auto layer = std::make_shared<HelloWorld>();
    if (!layer->init())
        return nullptr;
    return layer;
}

// Pairs each member with its name, spelled as in the class. Single node pointers go through
// node(), arrays of nodes through nodes() as a whole, and plain data, flags and flag arrays
// through value(). Nothing derives this list, so a member that is added, renamed or removed in the
// class needs the same change here by hand.
void HelloWorld::listMembers(MemberTable& table) {
    table.node("img_Background", img_Background);
    table.node("img_CharacterRef", img_CharacterRef);
    table.node("img_Towel", img_Towel);
    table.node("img_SpaDress", img_SpaDress);
    table.node("img_LipsDefault", img_LipsDefault);
    table.node("img_LipsWhite", img_LipsWhite);
    table.node("img_EyeBrow", img_EyeBrow);
    table.node("img_EyeWhite", img_EyeWhite);
    table.node("img_EyeBall", img_EyeBall);
    table.node("img_EyeLashDefault", img_EyeLashDefault);
    table.node("img_EyeLinerDefault", img_EyeLinerDefault);
    table.nodes("img_Pimple", img_Pimple);
    table.nodes("img_Hint", img_Hint);
    table.nodes("img_BrowHair", img_BrowHair);
    table.node("img_ToolPanel", img_ToolPanel);
    table.node("img_Home", img_Home);
    table.node("img_NextLevel", img_NextLevel);
    table.node("img_PageNext", img_PageNext);
    table.node("img_PagePrev", img_PagePrev);
    table.node("img_EyesClosed", img_EyesClosed);
    table.node("img_MaskLayer", img_MaskLayer);
    table.node("img_FaceForTexture", img_FaceForTexture);
    table.node("img_FaceSpots", img_FaceSpots);
    table.node("rt_Face", rt_Face);
    table.node("img_Brush", img_Brush);
    table.node("img_BrushDot", img_BrushDot);
    table.node("img_ShowerSensor", img_ShowerSensor);
    table.node("img_MaskArea", img_MaskArea);
    table.node("img_IPad", img_IPad);
    table.node("img_RedDot", img_RedDot);
    table.nodes("layer_Page", layer_Page);
    table.node("scroll_Pages", scroll_Pages);
    table.node("img_LotionJar1", img_LotionJar1);
    table.node("img_Applicator1", img_Applicator1);
    table.node("img_Shower1", img_Shower1);
    table.node("img_LotionJar2", img_LotionJar2);
    table.node("img_Applicator2", img_Applicator2);
    table.node("img_CucumberTray", img_CucumberTray);
    table.node("img_Cucumber1", img_Cucumber1);
    table.node("img_Cucumber2", img_Cucumber2);
    table.node("img_Shower2", img_Shower2);
    table.node("img_PimpleRemover", img_PimpleRemover);
    table.node("img_Tweezer", img_Tweezer);
    table.node("img_LotionJar3", img_LotionJar3);
    table.node("img_Puff", img_Puff);
    table.node("img_Steamer", img_Steamer);
    table.node("img_RemoverHand", img_RemoverHand);
    table.node("img_RemoverTip", img_RemoverTip);
    table.node("ps_Steam", ps_Steam);
    table.node("img_Pipe", img_Pipe);
    table.node("ps_Shower", ps_Shower);
    table.node("img_BigCucumber1", img_BigCucumber1);
    table.node("img_BigCucumber2", img_BigCucumber2);
    table.node("img_TweezerOpen", img_TweezerOpen);
    table.node("img_TweezerFlip", img_TweezerFlip);
    table.node("img_TweezerTip", img_TweezerTip);
    table.node("ps_Powder", ps_Powder);
    table.node("ps_PimplePop", ps_PimplePop);

    table.value("win_Size", win_Size);
    table.value("touch_Location", touch_Location);
    table.value("home_Shower1", home_Shower1);
    table.value("home_Shower2", home_Shower2);
    table.value("wash_Counter", wash_Counter);
    table.value("sound_State", sound_State);
    table.value("last_Page", last_Page);

    table.value("flag_TouchReady", flag_TouchReady);
    table.value("flag_EntryDone", flag_EntryDone);
    table.value("flag_HoldApplicator1", flag_HoldApplicator1);
    table.value("flag_HoldShower1", flag_HoldShower1);
    table.value("flag_HoldApplicator2", flag_HoldApplicator2);
    table.value("flag_HoldShower2", flag_HoldShower2);
    table.value("flag_HoldCucumber1", flag_HoldCucumber1);
    table.value("flag_HoldCucumber2", flag_HoldCucumber2);
    table.value("flag_HoldRemover", flag_HoldRemover);
    table.value("flag_HoldTweezer", flag_HoldTweezer);
    table.value("flag_HoldApplicator3", flag_HoldApplicator3);
    table.value("flag_HoldSteamer", flag_HoldSteamer);
    table.value("flag_Painting", flag_Painting);
    table.value("flag_MaskLoaded", flag_MaskLoaded);
    table.value("flag_ShowerOn", flag_ShowerOn);
    table.value("flag_Mask1Painted", flag_Mask1Painted);
    table.value("flag_Mask2Painted", flag_Mask2Painted);
    table.value("flag_Mask1Spot", flag_Mask1Spot);
    table.value("flag_Mask2Spot", flag_Mask2Spot);
    table.value("flag_Mask1Complete", flag_Mask1Complete);
    table.value("flag_Mask2Complete", flag_Mask2Complete);
    table.value("flag_MaskJustDone", flag_MaskJustDone);
    table.value("flag_RedrawFace1", flag_RedrawFace1);
    table.value("flag_RedrawFace2", flag_RedrawFace2);
    table.value("flag_EyeSlotAFree", flag_EyeSlotAFree);
    table.value("flag_EyeSlotBFree", flag_EyeSlotBFree);
    table.value("flag_Cucumber1InA", flag_Cucumber1InA);
    table.value("flag_Cucumber1InB", flag_Cucumber1InB);
    table.value("flag_Cucumber2InA", flag_Cucumber2InA);
    table.value("flag_Cucumber2InB", flag_Cucumber2InB);
    table.value("flag_Cucumber1OnEye", flag_Cucumber1OnEye);
    table.value("flag_Cucumber2OnEye", flag_Cucumber2OnEye);
    table.value("flag_DragCucumber1", flag_DragCucumber1);
    table.value("flag_DragCucumber2", flag_DragCucumber2);
    table.value("flag_Cucumber1Available", flag_Cucumber1Available);
    table.value("flag_Cucumber2Available", flag_Cucumber2Available);
    table.value("flag_Cucumber1Removed", flag_Cucumber1Removed);
    table.value("flag_Cucumber2Removed", flag_Cucumber2Removed);
    table.value("flag_PimpleGone", flag_PimpleGone);
    table.value("flag_PimplesPending", flag_PimplesPending);
    table.value("flag_HairsPending", flag_HairsPending);
    table.value("flag_PimplesLeft", flag_PimplesLeft);
    table.value("flag_HairsLeft", flag_HairsLeft);
    table.value("flag_TweezerPhase1", flag_TweezerPhase1);
    table.value("flag_TweezerPhase2", flag_TweezerPhase2);
    table.value("flag_PowderSpot", flag_PowderSpot);
    table.value("flag_PowderDone", flag_PowderDone);
    table.value("flag_SteamDone", flag_SteamDone);
    table.value("flag_VoiceMask1", flag_VoiceMask1);
    table.value("flag_VoicePimples", flag_VoicePimples);
    table.value("flag_VoiceTweezer", flag_VoiceTweezer);
    table.value("flag_VoicePowder", flag_VoicePowder);
    table.value("flag_VoiceSteamer", flag_VoiceSteamer);
    table.value("flag_VoiceHair", flag_VoiceHair);
    table.value("flag_VoiceShowerPlease", flag_VoiceShowerPlease);
    table.value("flag_VoiceEyeMask", flag_VoiceEyeMask);
    table.value("flag_NextPulsing", flag_NextPulsing);
    table.value("flag_SpaCompleted", flag_SpaCompleted);
    table.value("flag_TouchDown", flag_TouchDown);
}

// Layout ----------------------------------------------------------------------------------------

float HelloWorld::scaleX() const {
    // Points per design unit across the window. win_Size must hold the real window size first,
    // which init() sees to before it adds a node. A window twice as wide as kDesignSize gives 2.
    return win_Size.width / kDesignSize.width;
}

float HelloWorld::scaleY() const {
    return win_Size.height / kDesignSize.height;
}

// One factor for both axes, for things that must keep their proportions, such as the brushes and
// most of the tools. With scaleX() 1.0 and scaleY() 1.5 it gives 1.25, where scaling each axis by
// itself would stretch a round picture.
float HelloWorld::averageScale() const {
    return (scaleX() + scaleY()) / 2;
}

// Each axis has its own factor: with scaleX() 2 and scaleY() 1.5, design(100, 200) is the point
// (200, 300).
Vec2 HelloWorld::design(float x, float y) const {
    return Vec2(x * scaleX(), y * scaleY());
}

// The corner and the size are scaled alike, so the rectangle keeps covering the same part of the
// picture at any window shape.
Rect HelloWorld::designRect(float x, float y, float w, float h) const {
    return Rect(x * scaleX(), y * scaleY(), w * scaleX(), h * scaleY());
}

// The lift is added after scaling and so stays the same number of points in every window. With
// scaleY() 2, a y of 150 and a lift of 150 give 450, not 600. Moving the lift into the y argument
// would shift the tools on any window that is not at scale 1.
Vec2 HelloWorld::toolAt(float x, float y, float lift) const {
    return Vec2(x * scaleX(), y * scaleY() + lift);
}

// Shared steps ----------------------------------------------------------------------------------

void HelloWorld::playEffect(const std::string& file, bool loop) {
    // The sound setting is read only at the moment an effect starts. A loop that is already
    // running is not touched by a later change of sound_var and has to be ended through
    // stopAllEffects().
    if (sound_var)
        Engine::current().audio().playEffect(file, loop);
}

// Does not ask sound_var, so loops started while sound was on can still be ended after it is
// turned off. It stops the effects of the whole audio engine, not just the one a tool started.
void HelloWorld::stopAllEffects() {
    Engine::current().audio().stopAllEffects();
}

// Shuts the eyes but does not open them again: at or below the limit the opacity is left as it
// was. A y of 214 changes nothing, 215 shows the closed lids. The limit is compared as it stands,
// without the design scale.
void HelloWorld::closeEyesAbove(float y) {
    if (y > 214)
        img_EyesClosed->setOpacity(255);
}

// The lock ends by itself through the changeTouch timer, so callers need no matching unlock. While
// it lasts the layer gets no touch events of its own, which is why a finger that was already down
// is tracked by flag_TouchDown.
void HelloWorld::lockTouchFor(float seconds) {
    setTouchEnabled(false);
    scheduleOnce(
        "changeTouch", [this](float dt) { changeTouch(dt); }, seconds);
}

// Showing and hiding run under two different timer names and neither request cancels the other. If
// both are made before the timers fire, both run, and the one that runs last decides whether the
// buttons are seen.
void HelloWorld::showButtonsNextFrame() {
    scheduleOnce(
        "CallFOrvisibleOn", [this](float dt) { CallFOrvisibleOn(dt); }, 0);
}

void HelloWorld::hideButtonsNextFrame() {
    scheduleOnce(
        "CallFOrvisibleoff", [this](float dt) { CallFOrvisibleoff(dt); }, 0);
}

// The names must match those the timers were scheduled under; init() starts "callforRandom" with
// this very spelling. A changed name on one side would leave the eyes blinking while a tool is in
// use.
void HelloWorld::stopBlinking() {
    unschedule("callforRandom");
    unschedule("callforRandomBlink");
}

// The steps that picking up a tool has in common: the random blinking ends, so that it does not
// work against closeEyesAbove(), and the top buttons go out of sight until showButtonsNextFrame()
// is called.
void HelloWorld::commonPickUp() {
    stopBlinking();
    hideButtonsNextFrame();
    playEffect("Play Button.mp3");
}

// A burst is left to run out and then goes by itself, so a long play does not fill the tree
// with finished ones; one that a member holds stays until the member lets it go.
ParticleSystem* HelloWorld::addBurst(const char* file, const char* name, Vec2 at, int z,
                                     BurstKept kept) {
    // A particle file that cannot be loaded gives null, and nothing is added to the tree. Callers
    // have to allow for a null result.
    auto burst = ParticleSystem::create(file);
    if (!burst)
        return nullptr;
    burst->setName(name);
    burst->setPosition(at);
    burst->setAutoRemoveOnFinish(kept == BurstKept::No);
    addChild(burst, z);
    // The tree owns the burst, and this is a bare pointer to it. With BurstKept::No the node
    // removes itself when it has run out, so the pointer is good for immediate setup but must not
    // be stored.
    return burst.get();
}

// The member's burst is no longer the member's: it goes once it has run out.
void HelloWorld::letBurstGo(ParticleSystem*& member) {
    // The member is taken by reference so that it is cleared along with the handover. From here on
    // the burst may vanish at any time, and a pointer left behind would outlive it. A second call
    // finds null and does nothing.
    if (member)
        member->setAutoRemoveOnFinish(true);
    member = nullptr;
}

// The parent's child list is what keeps the sprite alive; the returned pointer owns nothing and is
// good while the sprite stays in the tree. The position is in the parent's own coordinates. The
// scale is left alone, so callers set it themselves.
Sprite* HelloWorld::addSprite(Node& parent, const char* picture, int z, Vec2 at, const char* name) {
    auto sprite = Sprite::create(picture);
    Sprite* raw = sprite.get();
    raw->setPosition(at);
    if (name)
        raw->setName(name);
    parent.addChild(sprite, z);
    return raw;
}

// A member that is given a new node lets its old one go, so that picking a tool up again and
// again does not fill the tree with hoses, emitters and tweezers nobody can see.
void HelloWorld::replaceNode(Node* old) {
    // The pointer comes by value, so the caller's member still holds the old address afterwards.
    // It must be given its new node, or null, before anything reads it again. Null is accepted,
    // which covers the first pick-up, when there is no old node yet.
    if (old)
        old->removeFromParent();
}

// Only full opacity counts: a pimple at 254 or in the middle of a fade is already treated as
// absent. The index must lie in 0 to kPimples - 1.
bool HelloWorld::pimplePresent(int i) const {
    return img_Pimple[i]->getOpacity() == 255;
}

// Pimples hidden by a mask come back; those taken with the remover stay away.
void HelloWorld::restorePimples() {
    // Opacity 0 alone does not tell a covered pimple from a removed one; flag_PimpleGone does. A
    // pimple at 0 with its flag clear goes back to 255, one at 0 with its flag set stays at 0, and
    // one at 100 is left to its fade.
    for (int i = 0; i < kPimples; ++i)
        if (img_Pimple[i]->getOpacity() == 0 && !flag_PimpleGone[i])
            img_Pimple[i]->setOpacity(255);
}

// Repaints the erasable face. Without clearFirst the picture is laid over what the texture already
// holds, which is right for a new texture; clearing first also takes away old pixels that the new
// drawing does not cover.
void HelloWorld::drawFace(bool clearFirst) {
    if (clearFirst)
        rt_Face->clear(0, 0, 0, 0);
    rt_Face->begin();
    // The face goes in first and the spots on top of it. Once FlagForPageoneSpa is set the spots
    // are left out, so a repaint after that shows the face without them.
    rt_Face->drawNode(*img_FaceForTexture);
    if (!FlagForPageoneSpa)
        rt_Face->drawNode(*img_FaceSpots);
    rt_Face->end();
}

// Build timers and the top buttons --------------------------------------------------------------

void HelloWorld::changeLayerClick(float) {
    // addToolPages() creates the pages with touch off. This turns them on 1.5 seconds after the
    // build, the same time slideStripIn() takes, so tools cannot be touched while the strip is
    // still moving.
    for (Layer* page : layer_Page)
        page->setTouchEnabled(true);
}

void HelloWorld::CallForentri(float) {
    flag_EntryDone = true;
}

// The first time the layer itself takes touches, 2 seconds after the build. Later locks end in
// changeTouch() instead, which leaves flag_TouchReady as it is.
void HelloWorld::setThisTouch(float) {
    setTouchEnabled(true);
    flag_TouchReady = true;
}

// Kept as a timer of the build; the mask needs nothing at this point.
void HelloWorld::CallForMask(float) {}

void HelloWorld::changeTouch(float) {
    setTouchEnabled(true);
}

void HelloWorld::CallFOrvisibleoff(float) {
    img_Home->setVisible(false);
    img_NextLevel->setVisible(false);
}

void HelloWorld::CallFOrvisibleOn(float) {
    img_Home->setVisible(true);
    img_NextLevel->setVisible(true);
}
