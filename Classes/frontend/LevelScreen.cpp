#include "frontend/LevelScreen.h"

#include "frontend/LanguageSelection.h"
#include "launch/LevelPictures.h"
#include "launch/SceneRoutes.h"
#include "launch/SharedState.h"
#include "launch/demoClass.h"
#include "widgets/MyEffect.h"

#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/scene/MemberTable.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"

using namespace engine;

namespace {

// The popup is found again by this tag alone: onTouchesBegan uses it to ignore taps underneath,
// keyBackClicked to remove the popup.
constexpr int kTagLanguagePopup = 2373;
constexpr int kZLanguagePopup = 10000;
constexpr float kLanguagePopupY = -90;
// isOpen tests for exactly this value, so a tile at 254 would already count as closed.
constexpr unsigned char kOpenOpacity = 255;
constexpr unsigned char kDimmedOpacity = 100;
constexpr const char* kButtonClick = "Play Button.mp3";

Engine& theEngine() {
    return Engine::current();
}

// Read when the tiles are dimmed and again when a tap is tested, so both places go by the same
// saved flag.
bool entryOpen() {
    return theEngine().settings().getBoolForKey(Keys::ENTRY);
}

} // namespace

// If create gives null, the scene is still returned, only without a layer in it.
std::shared_ptr<Scene> LevelScreen::scene() {
    auto scene = Scene::create();
    if (auto layer = create())
        scene->addChild(layer);
    return scene;
}

std::shared_ptr<LevelScreen> LevelScreen::create() {
    auto layer = std::make_shared<LevelScreen>();
    if (!layer->init())
        return nullptr;
    return layer;
}

bool LevelScreen::init() {
    win_Size = theEngine().director().getWinSize();

    Which_Page = 0;
    setTouchEnabled(true);
    demoClass::NUVPromotion_ShowMoreButton();
    // Runs on the first frame of this screen.
    scheduleOnce(
        "soundPlay", [this](float dt) { soundPlay(dt); }, 0);

    addBackgroundAndButtons();
    addTiles();
    dimLockedTiles();

    // Touches stay off while the tiles grow in.
    setTouchEnabled(false);
    scheduleOnce(
        "clickEnable", [this](float dt) { clickEnable(dt); }, 2.8f);

    setKeypadEnabled(true);
    demoClass::NUVPromotion_ShowHomeScreenPopup(false);
    isFromMainScreen = false;
    nameMembers();
    return true;
}

void LevelScreen::listMembers(MemberTable& table) {
    table.node("img_Background", img_Background);
    table.node("img_Back", img_Back);
    table.node("img_Language", img_Language);
    const std::vector<Level>& levels = Levels::all();
    for (size_t i = 0; i < levels.size() && i < img_Tiles.size(); ++i)
        table.node(levels[i].tileMember, img_Tiles[i]);
    table.value("win_Size", win_Size);
    table.value("touch_Location", touch_Location);
    table.value("chosen_Level", chosen_Level);
}

// Building -------------------------------------------------------------------------------------

void LevelScreen::addBackgroundAndButtons() {
    auto background = Sprite::create("LevelBG.png");
    img_Background = background.get();
    img_Background->setPosition(384, 512);
    img_Background->setScale(1, 1.5f);
    addChild(background, 1);

    auto back = Sprite::create("back button.png");
    img_Back = back.get();
    img_Back->setPosition(200, 940);
    img_Back->setScale(1, btnscaley);
    addChild(back, 1);

    auto language = Sprite::create("multi.png");
    img_Language = language.get();
    img_Language->setPosition(100, 940);
    img_Language->setScale(1, btnscaley);
    addChild(language, 3);

    btnscaley = 0.85f;
}

void LevelScreen::addTiles() {
    for (const Level& level : Levels::all())
        img_Tiles.push_back(addTile(level.tilePicture, level.tilePosition));
}

// The returned pointer does not own the tile; addChild hands ownership to the layer, so the
// pointer holds only while the tile stays a child.
Sprite* LevelScreen::addTile(const char* picture, Vec2 position) {
    auto tile = Sprite::create(picture);
    Sprite* raw = tile.get();
    raw->setPosition(position);
    raw->setScale(-1, 0);                  // flat and mirrored until it grows in
    raw->setAnchorPoint(Vec2(0.5f, 0.1f)); // grows and sways from near its bottom edge
    addChild(tile, 2);

    // This sequence changes only the scale and the next one only rotation and position, so the two
    // can run on the same tile without overwriting each other.
    raw->runAction(Sequence::create({
        DelayTime::create(0.3f),
        ScaleTo::create(0.8f, 1, 1),
        Repeat::create(
            Sequence::create({ScaleTo::create(0.3f, 1, 1.05f), ScaleTo::create(0.3f, 1, 1)}), 2),
    }));
    // The second half undoes the first, -10 then +10 degrees and 30 up then 30 down, so each 4 s
    // round ends where it began and the tile does not drift.
    raw->runAction(RepeatForever::create(Sequence::create({
        DelayTime::create(3),
        Spawn::create({RotateBy::create(0.5f, -10), MoveBy::create(0.5f, Vec2(0, 30))}),
        Spawn::create({RotateBy::create(0.5f, 10), MoveBy::create(0.5f, Vec2(0, -30))}),
    })));
    return raw;
}

void LevelScreen::dimLockedTiles() {
    SettingsStore& settings = theEngine().settings();
    const std::vector<Level>& levels = Levels::all();
    for (size_t i = 0; i < levels.size(); ++i) {
        bool open = settings.getIntegerForKey(levels[i].lockKey) != 0;
        // Until the spa has been finished once, the levels it opens stay closed whatever their
        // keys say.
        if (!levels[i].openOnFirstInstall && !entryOpen())
            open = false;
        img_Tiles[i]->setOpacity(open ? kOpenOpacity : kDimmedOpacity);
    }
}

// Scheduled steps ------------------------------------------------------------------------------

void LevelScreen::soundPlay(float) {
    // Muting works by volume here: with sound_var off both volumes drop to 0, otherwise music
    // plays at 0.2, well under the effects at 1.
    AudioEngine& audio = theEngine().audio();
    audio.setBackgroundMusicVolume(sound_var ? 0.2f : 0.0f);
    audio.setEffectsVolume(sound_var ? 1.0f : 0.0f);
}

void LevelScreen::clickEnable(float) {
    setTouchEnabled(true);
}

void LevelScreen::ChangeScene(float) {
    // Nothing chosen yet opens the first level, as it always did.
    const Level* level = Levels::find(static_cast<LevelId>(chosen_Level));
    SceneRoutes::openLevel(level ? level->id : Levels::all().front().id);
}

// Touches and the back key ---------------------------------------------------------------------

bool LevelScreen::isOpen(const Sprite* tile) {
    return tile->getOpacity() == kOpenOpacity;
}

void LevelScreen::playEffect(const std::string& file) {
    if (sound_var)
        theEngine().audio().playEffect(file);
}

// An empty set or a null first touch leaves touch_Location as it was.
void LevelScreen::recordTouch(const std::vector<Touch*>& touches) {
    if (!touches.empty() && touches.front())
        touch_Location = convertTouchToNodeSpace(*touches.front());
}

void LevelScreen::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty() || !touches.front())
        return;
    recordTouch(touches);
    Vec2 location = touch_Location;
    // The open popup takes every tap on it, but its background stops 90 points short of the
    // top, where the language and back buttons still show: they wait for the popup to close, so
    // a second popup never stacks on the first and the screen never leaves from under one.
    if (getChildByTag(kTagLanguagePopup))
        return;

    // Every test runs: a tap that matches one does not stop the later ones.
    if (img_Language->boundingBox().containsPoint(location))
        openLanguagePopup();
    // The levels the spa opens answer first, and only once it has been finished; then the
    // levels open from the start.
    const std::vector<Level>& levels = Levels::all();
    if (entryOpen())
        for (size_t i = 0; i < levels.size(); ++i)
            if (!levels[i].openOnFirstInstall)
                tapTile(levels[i], img_Tiles[i], location);
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i].openOnFirstInstall)
            tapTile(levels[i], img_Tiles[i], location);
    if (img_Back->boundingBox().containsPoint(location))
        backToTitle();
}

void LevelScreen::onTouchesMoved(const std::vector<Touch*>& touches) {
    recordTouch(touches);
}

void LevelScreen::onTouchesEnded(const std::vector<Touch*>& touches) {
    recordTouch(touches);
}

// The flag set here is what makes the next back key close the popup instead of leaving the screen.
void LevelScreen::openLanguagePopup() {
    isOpenMultiLanguage = true;
    demoClass::NUVPromotion_ShowHomeScreenPopup(false);
    if (auto popup = LanguageSelection::create()) {
        popup->setPositionY(kLanguagePopupY);
        addChild(popup, kZLanguagePopup, kTagLanguagePopup);
    }
    MyEffect::ShakingJelly(img_Language, 0.1f, 0.1f);
    // Touches on this layer rest for half a second and return through the same clickEnable step
    // that ends the grow-in.
    setTouchEnabled(false);
    scheduleOnce(
        "clickEnable", [this](float dt) { clickEnable(dt); }, 0.5f);
    playEffect(kButtonClick);
}

void LevelScreen::tapTile(const Level& level, Sprite* tile, Vec2 at) {
    if (!tile->boundingBox().containsPoint(at) || !isOpen(tile))
        return;
    if (level.tileWobbles)
        MyEffect::ShakingJelly(tile, 0.1f, 0.1f);
    chooseLevel(level);
}

void LevelScreen::chooseLevel(const Level& level) {
    // Touches stay off until the level takes over.
    setTouchEnabled(false);
    chosen_Level = static_cast<int>(level.id);
    scheduleOnce(
        "ChangeScene", [this](float dt) { ChangeScene(dt); }, 0.5f);
    if (auto burst = ParticleSystem::create("Explosion.plist")) {
        burst->setName("ps_Explosion");
        burst->setPosition(level.burstAt);
        addChild(burst, 10);
    }
    playEffect("Partical.mp3");
    // Its pictures are decoded during the wait, so its first frame need not decode them all.
    LevelPictures::decodeAhead(level.id);
}

void LevelScreen::backToTitle() {
    setTouchEnabled(false);
    SceneRoutes::openTitle();
    playEffect(kButtonClick);
}

void LevelScreen::keyBackClicked() {
    if (isOpenMultiLanguage) {
        removeChildByTag(kTagLanguagePopup);
        isOpenMultiLanguage = false;
        demoClass::NUVPromotion_ShowHomeScreenPopup(false);
        demoClass::NUVPromotion_ShowMoreButton();
        return;
    }
    SceneRoutes::openTitle();
}
