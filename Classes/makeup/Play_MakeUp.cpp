/*
 * Builds the makeup scene, schedules its recurring steps, routes its menu presses and holds the
 * layout helpers that the rest of the class positions and scales with. Control enters at scene(),
 * which wraps the layer made by create(), and init() then runs the build in a fixed order. The
 * build reads and writes process-wide variables such as btnscaley and Which_PageDuplicate, so
 * these are reset before the first node is made. Afterwards, presses come in through menuAction(),
 * which tells next, tools and thumbnails apart by tag.
 */
#include "makeup/Play_MakeUp.h"

#include "launch/DesignSpace.h"
#include "launch/LevelPictures.h"
#include "launch/SharedState.h"
#include "launch/demoClass.h"
#include "widgets/ScrollLayer1.h"

#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/MemberTable.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// These delays are all in seconds.
constexpr float kIdleInterval = 5.0f;
constexpr float kIdleFirstDelay = 3.0f;
// Longer than the 1.5 s slide of the tool strip in init(), so changeofClick comes due half a
// second after the strip has arrived.
constexpr float kLayerTouchDelay = 2.0f;
constexpr float kZoomInterval = 1.0f;

} // namespace

std::shared_ptr<Scene> Play_MakeUp::scene() {
    auto scene = Scene::create();
    // When create() gives null the scene is still returned, only without a layer in it.
    if (auto layer = create())
        scene->addChild(layer);
    return scene;
}

std::shared_ptr<Play_MakeUp> Play_MakeUp::create() {
    auto layer = std::make_shared<Play_MakeUp>();
    if (!layer->init())
        return nullptr;
    return layer;
}

// The order matters. win_Size comes first because design() and the scales multiply by it, and a
// zero size would put every node at the origin with no extent. resetSceneState() precedes the
// build because addHomeAndNext() reads btnscaley.
bool Play_MakeUp::init() {
    // The engine's own layer set-up is done by the constructor; nothing of it can fail here.
    Engine::current().audio().stopAllEffects();
    demoClass::NUVPromotion_HideMoreButton();
    win_Size = Engine::current().director().getWinSize();

    resetSceneState();
    addCharacter();
    addToolStrip();
    addThumbPanel();
    addHomeAndNext();

    scheduleOnce(
        "soundSchedule", [this](float dt) { soundSchedule(dt); }, 0);
    // The layer ignores touches while the strip is still sliding in.
    setTouchEnabled(false);
    scheduleOnce(
        "changeofClick", [this](float dt) { changeofClick(dt); }, kLayerTouchDelay);

    // These are raw positions, not design points: the strip starts 2000 units to the left and ends
    // at x 0 on the same height. scroll_Tools is null until the strip is built, so this must stay
    // below addToolStrip().
    scroll_Tools->setPosition(-2000, -230);
    scroll_Tools->runAction(MoveTo::create(1.5f, Vec2(0, -230)));

    scheduleIdleExpression(kIdleFirstDelay);
    addArrows();
    buildThumbnailMenus();

    setKeypadEnabled(true);
    demoClass::NUVPromotion_ShowHomeScreenPopup(false);
    schedule(
        "method_zoominout", [this](float dt) { method_zoominout(dt); }, kZoomInterval);
    nameMembers();
    // The next button's dress-up is decoded while the player plays here.
    LevelPictures::decodeAheadLevelAfter(LevelId::MakeUp);
    return true;
}

// Resets only what the build and the first presses rely on. done_Flags, panel_Category and
// panel_Page are not touched here; they get their start values from the member initialisers of the
// new layer.
void Play_MakeUp::resetSceneState() {
    selected_Category = 0;
    open_Category = 0;
    // Panels count from 1, while the gate arrays are indexed at panel - 1. Going through the
    // setters leaves that shift, and the gate the hair shares between both arrays, in one place.
    for (int panel = 1; panel <= kCategoryCount; ++panel) {
        setPromptGate(panel, true);
        setPraiseGate(panel, true);
    }
    // Both are shared globals that start the process at zero. With btnscaley left at zero, the
    // home and next buttons would have no height.
    btnscalex = 1.0f;
    btnscaley = 0.85f;
    // A visit starts on the strip's first page, whatever page the last visit ended on: the
    // strip publishes its page only once it rests on one, and the tool presses read it before.
    Which_PageDuplicate = 1;
}

// Builds the menus of all nine categories up front, in panel order, so opening a category later
// needs no building.
void Play_MakeUp::buildThumbnailMenus() {
    callForHairmenu();
    callForEyesmenu();
    callForEyeshadow_BOX();
    callForEyeLash();
    callForEyeliner_Box();
    callForBlush_Box();
    callForLipstick();
    callForEaring();
    callForNecklace();
}

// The first run comes after firstDelay and the later ones every 5 s. A repeat count of 100000000
// at that interval lasts more than 15 years, so in practice it does not end. The delay is a
// parameter so that a caller can choose how soon the first run comes.
void Play_MakeUp::scheduleIdleExpression(float firstDelay) {
    schedule(
        "IdleExpression", [this](float dt) { IdleExpression(dt); }, kIdleInterval, 100000000,
        firstDelay);
}

// Hands the members to the table under their own names. A new member has to be added here by hand,
// except for tool buttons.
void Play_MakeUp::listMembers(MemberTable& table) {
    table.value("win_Size", win_Size);
    table.value("selected_Category", selected_Category);
    table.value("open_Category", open_Category);
    table.value("panel_Category", panel_Category);
    table.value("panel_Page", panel_Page);
    table.value("prompt_Gates", prompt_Gates);
    table.value("praise_Gates", praise_Gates);
    table.value("done_Flags", done_Flags);
    table.value("touch_Location", touch_Location);
    table.value("rest_EyeColorLeft", rest_EyeColorLeft);
    table.value("rest_EyeColorRight", rest_EyeColorRight);

    table.node("img_Background", img_Background);
    table.node("img_Character", img_Character);
    table.node("img_EyeWhite", img_EyeWhite);
    table.node("img_EyeColorLeft", img_EyeColorLeft);
    table.node("img_EyeColorRight", img_EyeColorRight);
    table.node("img_CharacterTop", img_CharacterTop);
    table.node("img_Hair", img_Hair);
    table.node("img_SpaDress", img_SpaDress);
    table.node("img_LipsWhite", img_LipsWhite);
    table.node("img_LipsDefault", img_LipsDefault);
    table.node("img_Lips", img_Lips);
    table.node("img_EyeBrow", img_EyeBrow);
    table.node("img_EyeShadow", img_EyeShadow);
    table.node("img_EyeLinerDefault", img_EyeLinerDefault);
    table.node("img_EyeLiner", img_EyeLiner);
    table.node("img_EyeLashDefault", img_EyeLashDefault);
    table.node("img_EyeLash", img_EyeLash);
    table.node("img_Earring", img_Earring);
    table.node("img_Blush", img_Blush);
    table.node("img_Necklace", img_Necklace);

    table.node("img_ToolPanel", img_ToolPanel);
    table.nodes("layer_ToolPage", layer_ToolPage);
    table.nodes("menu_Tool", menu_Tool);
    // The tool buttons come from the tools() table through its member pointers, so a tool added
    // there is listed without a change here.
    for (const Tool& tool : tools())
        table.node(tool.name, this->*tool.member);
    table.node("scroll_Tools", scroll_Tools);

    table.node("img_ThumbPanel", img_ThumbPanel);
    table.node("img_Home", img_Home);
    table.node("btn_Next", btn_Next);
    table.node("menu_Next", menu_Next);
    table.node("img_PageNext", img_PageNext);
    table.node("img_PagePrev", img_PagePrev);
    table.node("img_ArrowDown", img_ArrowDown);
    table.node("img_ArrowUp", img_ArrowUp);

    table.nodes("thumb_Hair", thumb_Hair);
    table.nodes("thumb_Eyes", thumb_Eyes);
    table.nodes("thumb_EyeShadow", thumb_EyeShadow);
    table.nodes("thumb_EyeLash", thumb_EyeLash);
    table.nodes("thumb_Lipstick", thumb_Lipstick);
    table.nodes("thumb_EyeLiner", thumb_EyeLiner);
    table.nodes("thumb_Blush", thumb_Blush);
    table.nodes("thumb_Earring", thumb_Earring);
    table.nodes("thumb_Necklace", thumb_Necklace);
    table.node("menu_ThumbHair", menu_ThumbHair);
    table.node("menu_ThumbEyes", menu_ThumbEyes);
    table.node("menu_ThumbEyeShadow", menu_ThumbEyeShadow);
    table.node("menu_ThumbEyeLash", menu_ThumbEyeLash);
    table.node("menu_ThumbEyeLiner", menu_ThumbEyeLiner);
    table.node("menu_ThumbBlush", menu_ThumbBlush);
    table.node("menu_ThumbLipstick", menu_ThumbLipstick);
    table.node("menu_ThumbEarring", menu_ThumbEarring);
    table.node("menu_ThumbNecklace", menu_ThumbNecklace);
}

// Every image item of the scene ends here; the tag says which.
void Play_MakeUp::menuAction(MenuItem* item) {
    if (!item)
        return;
    const int tag = item->getTag();
    // Next is tested before the tools, so no tool may use the tag 20000.
    if (tag == kNextTag) {
        goToDressUp();
        return;
    }
    for (const Tool& tool : tools())
        if (tool.tag == tag) {
            pressTool(tool, item);
            return;
        }
    // Whatever is neither next nor a tool counts as a thumbnail. Tool tags must therefore differ
    // from thumbnail tags, or the tool would take the press.
    pressThumbnail(item);
}

// Layout -----------------------------------------------------------------------------------------

Vec2 Play_MakeUp::design(float x, float y) const {
    // In a window twice as wide as the design, x 67 becomes 134, whatever the height does.
    return Vec2(x * win_Size.width / kDesignSize.width, y * win_Size.height / kDesignSize.height);
}

float Play_MakeUp::baseScale() const {
    return (win_Size.width / kDesignSize.width + win_Size.height / kDesignSize.height) / 2;
}

// Stretches each axis by its own ratio, so a picture fills the same share of the window as of the
// design, even if its proportions change.
void Play_MakeUp::setStandardScale(Node* node) const {
    node->setScale(win_Size.width / kDesignSize.width, win_Size.height / kDesignSize.height);
}

// The bounce of a pressed button, on the window's scales.
std::shared_ptr<ActionInterval> Play_MakeUp::buttonBounce() const {
    const float sx = win_Size.width / kDesignSize.width;
    const float sy = win_Size.height / kDesignSize.height;
    const float base = baseScale();
    // Five steps of 0.1 s. With ratios 1.0 and 1.5 the scale runs through 1.5 on both axes, (1.0,
    // 1.8), (1.2, 1.5) and (1.0, 1.8), and ends at 1.25 on both, the mean scale and not the one
    // from setStandardScale().
    return Sequence::create({
        ScaleTo::create(0.1f, base * 1.2f),
        ScaleTo::create(0.1f, sx, sy * 1.2f),
        ScaleTo::create(0.1f, sx * 1.2f, sy),
        ScaleTo::create(0.1f, sx, sy * 1.2f),
        ScaleTo::create(0.1f, base),
    });
}

void Play_MakeUp::playEffect(const std::string& file) const {
    // sound_var is read at each call, so a change applies from the next effect on.
    if (sound_var)
        Engine::current().audio().playEffect(file);
}
