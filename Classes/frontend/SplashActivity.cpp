/*
 * Builds a two-picture layer stretched to the window and turns a finger lifted on the upper
 * picture into the change to the title. create() runs init(), which measures the window before the
 * pictures are placed by it. Each touch handler goes through rememberTouch(), which keeps the
 * latest position in touchLocation; only the end of a touch acts on it.
 */
#include "frontend/SplashActivity.h"

#include "launch/DesignSpace.h"
#include "launch/SceneRoutes.h"
#include "launch/demoClass.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/Touch.h"
#include "engine/scene/MemberTable.h"
#include "engine/scene/Sprite.h"

std::shared_ptr<engine::Scene> SplashActivity::scene() {
    auto scene = engine::Scene::create();
    // A failed init() makes create() return null, and the scene then comes back without this
    // layer.
    if (auto layer = create())
        scene->addChild(layer);
    return scene;
}

std::shared_ptr<SplashActivity> SplashActivity::create() {
    auto layer = std::make_shared<SplashActivity>();
    if (!layer->init())
        return nullptr;
    return layer;
}

bool SplashActivity::init() {
    setKeypadEnabled(true);
    setTouchEnabled(true);

    winSize = engine::Engine::current().director().getWinSize();
    demoClass::NUVPromotion_HideMoreButton();

    // The launch always leaves a portrait design space, so the splash is laid out for portrait.
    scaleX = winSize.width / kDesignSize.width;
    scaleY = winSize.height / kDesignSize.height;
    addPictures();
    nameMembers();
    return true;
}

void SplashActivity::listMembers(engine::MemberTable& table) {
    table.node("img_Splash", img_Splash);
    table.node("img_Play", img_Play);
    table.value("win_Size", winSize);
    table.value("touch_Location", touchLocation);
}

void SplashActivity::addPictures() {
    auto splash = engine::Sprite::create("splash_vendalux_portarit.png");
    splash->setPosition(winSize.width * 384 / kDesignSize.width,
                        winSize.height * 512 / kDesignSize.height);
    splash->setScale(scaleX, scaleY);
    // The raw pointer owns nothing: the local shared_ptr ends with this function, so the picture
    // lives on through addChild.
    img_Splash = splash.get();
    addChild(splash);

    // Added after the splash picture so it draws on top of it.
    auto play = engine::Sprite::create("play_portrait.png");
    play->setPosition(winSize.width * 398 / kDesignSize.width,
                      winSize.height * 236 / kDesignSize.height);
    play->setScale(scaleX, scaleY);
    img_Play = play.get();
    addChild(play);
}

// Later touches in the set are ignored. An empty set or a null first touch leaves touchLocation as
// it was.
bool SplashActivity::rememberTouch(const std::vector<engine::Touch*>& touches) {
    if (touches.empty() || !touches.front())
        return false;
    touchLocation = convertTouchToNodeSpace(*touches.front());
    return true;
}

void SplashActivity::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
    rememberTouch(touches);
}

void SplashActivity::onTouchesMoved(const std::vector<engine::Touch*>& touches) {
    rememberTouch(touches);
}

// The false from rememberTouch() ends the test early, so an old touchLocation can't start the
// title. img_Play is read unchecked, so init() must have run.
void SplashActivity::onTouchesEnded(const std::vector<engine::Touch*>& touches) {
    // Only where the finger is lifted counts: a press that slides onto the play picture plays,
    // one that slides off it does not.
    if (rememberTouch(touches) && img_Play->boundingBox().containsPoint(touchLocation))
        startTitle();
}

void SplashActivity::startTitle() {
    auto& engine = engine::Engine::current();
    engine.audio().playBackgroundMusic("MAIN SCREEN.mp3", true);
    SceneRoutes::openTitle();
}

void SplashActivity::keyBackClicked() {
    demoClass::GetInstance();
}
