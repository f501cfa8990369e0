// The spa scene's build: the princess, her pimples and stray eyebrow hairs, the erasable face,
// the four pages of tools on their strip, the top buttons and the timers, in that order.

#include "spa/HelloWorld.h"

#include "spa/SpaLayout.h"

#include "launch/GoogleAnalytics.h"
#include "launch/LevelPictures.h"
#include "launch/SharedState.h"
#include "launch/demoClass.h"
#include "widgets/ScrollLayer.h"

#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

#include <string>

using namespace engine;

// The order of the steps matters throughout: shared flags first, then the window size, then nodes
// from back to front, and the timers that use those nodes after them.
bool HelloWorld::init() {
    demoClass::NUVPromotion_HideMoreButton();
    resetState();
    // Has to come before the first sprite, as design(), scaleX() and scaleY() all work from it.
    win_Size = Engine::current().director().getWinSize();
    GoogleAnalytics::sendScreen("Moonpetal_SPAVIEW");

    addBackgroundAndCharacter();
    addPimplesAndHints();
    img_ShowerSensor = addSprite(*this, "sounddot.png", 1, Vec2(0, 0));
    addFaceTexture();
    // Hidden by opacity and not by visibility, while keeping the place and scale of a picture laid
    // over the face.
    img_MaskArea = addSprite(*this, "Mask_1.png", 2, design(371, 550));
    img_MaskArea->setScale(scaleX(), scaleY());
    img_MaskArea->setOpacity(0);
    img_IPad = addSprite(*this, "i-pad.png", 2, Vec2(win_Size.width / 2, win_Size.height / 2));
    img_IPad->setScale(scaleX(), scaleY());
    addFaceFeatures();
    img_EyesClosed = addSprite(*this, "eye_animation.png", 49, design(367, 608));
    img_EyesClosed->setScale(scaleX(), scaleY());
    img_EyesClosed->setOpacity(0);
    addBrowHairs();
    // At 50 the panel covers the face, its features and the closed eyes at 49. The tool strip
    // follows at 51 and so draws on top of its own panel.
    img_ToolPanel = addSprite(*this, "Panel.png", 50, design(382, 50));
    img_ToolPanel->setScale(scaleX(), scaleY());
    addToolPages();

    img_RemoverTip = addSprite(*this, "Pink_Brush.png", 20, Vec2(0, 0));
    img_RemoverTip->setScale(scaleX(), scaleY());
    img_RedDot = addSprite(*this, "red_dot.png", 25, design(0, 130));
    img_RedDot->setScale(scaleX(), scaleY());
    // Given no interval, so it runs again and again for as long as the scene does. It is scheduled
    // after addToolPages(), when the pages and their strip exist.
    schedule("changeofPages", [this](float dt) { changeofPages(dt); });
    addTopButtons();
    scheduleOnce(
        "changeLayerClick", [this](float dt) { changeLayerClick(dt); }, 1.5f);
    scheduleOnce(
        "CallForentri", [this](float dt) { CallForentri(dt); }, 2.0f);
    // Nothing on the layer reacts until setThisTouch() runs 2 seconds later. The strip is still
    // off to the left at this point.
    setTouchEnabled(false);
    slideStripIn();
    playEffect("hey i wana get ready today.mp3");
    startBuildTimers();

    // Scale 0 keeps the hand out of sight until it is needed; whoever shows it has to set a real
    // scale again, not just a position.
    img_RemoverHand = addSprite(*this, "Pimple-Remover-Character-Aplayer.png", 50, Vec2(0, 0));
    img_RemoverHand->setScale(0);
    schedule("callforRandom", [this](float dt) { callforRandom(dt); });
    // The steam hangs on the steamer, so it follows it when dragged, and its position is in the
    // steamer's own coordinates. This needs img_Steamer, which addToolPages() has made by now. If
    // the file cannot be loaded, the scene goes on without steam.
    if (auto steam = ParticleSystem::create("steaming.plist")) {
        ps_Steam = steam.get();
        ps_Steam->setPosition(design(80, 150));
        ps_Steam->setVisible(false);
        img_Steamer->addChild(steam);
    }
    setKeypadEnabled(true);
    demoClass::NUVPromotion_ShowHomeScreenPopup(false);

    img_PageNext = addSprite(*this, "Arrow_Next.png", 100, design(700, 300));
    img_PageNext->setScale(scaleX(), scaleY());
    // Parked far outside the window instead of being hidden, since there is no page before the
    // first. Bringing it back means giving it a position, not making it visible.
    img_PagePrev = addSprite(*this, "Arrow_Back.png", 100, Vec2(20000, 20000));
    img_PagePrev->setScale(scaleX(), scaleY());
    nameMembers();
    // The next-level arrow's makeup is decoded while the player plays here.
    LevelPictures::decodeAheadLevelAfter(LevelId::Spa);
    return true;
}

// The variables cleared here without a member behind them are shared ones that outlive the scene,
// so a new layer does not reset them by being constructed. They need it at the start of each
// visit.
void HelloWorld::resetState() {
    // Every member starts at its build value (the initialisers of the class); the counters too.
    wash_Counter = 0;
    // Nothing is showing yet: the strip publishes page 1 once it has slid in, so the page-1
    // entry runs on every visit, even when the last scene left a page published.
    Which_Page = 0;
    // Equal to Which_Page on purpose. When the strip later publishes page 1, the two differ, 1
    // against 0, and the page change is noticed. Had Which_Page kept a 1 from an earlier visit,
    // there would be no difference to see.
    last_Page = Which_Page;

    FlagMaskWash = false;
    SharedState::resetAppearanceSelections();
    // The build itself depends on these. drawFace() leaves out the spots when FlagForPageoneSpa is
    // set, and startBuildTimers() skips a timer when FlagForPagetwoSpa is, so both must be cleared
    // before those steps run.
    FlagForPageoneSpa = FlagForPagetwoSpa = flagforPageThreeSpa = FlagForpageFOurSpa = false;
    // A later visit plucks and picks page 3 from the beginning, as its pimples and hairs are back.
    FlagforpimpleCompletion = false;
    Flagforeyesbrow = false;
}

void HelloWorld::addBackgroundAndCharacter() {
    img_Background = addSprite(*this, "Background.png", 1, design(384, 512));
    img_Background->setScale(scaleX(), scaleY());
    img_CharacterRef = addSprite(*this, "Character_01.png", 1, design(373, 440));
    img_CharacterRef->setScale(scaleX(), scaleY());
    img_CharacterRef->setVisible(false);
}

void HelloWorld::addPimplesAndHints() {
    for (int i = 0; i < kPimples; ++i) {
        // The pictures are numbered from 1 and the array from 0: index 0 loads Pimpal_1.png and
        // index 8 loads Pimpal_9.png.
        std::string picture = "Pimpal_" + std::to_string(i + 1) + ".png";
        Vec2 at = SpaLayout::kPimples[i].sprite;
        // At 13 the pimples lie above the face texture at 12. They are separate sprites, so
        // erasing the face leaves them in place and a mask has to hide them itself.
        img_Pimple[i] = addSprite(*this, picture.c_str(), 13, design(at.x, at.y));
        img_Pimple[i]->setScale(scaleX(), scaleY());
        img_Pimple[i]->setOpacity(255);
        // The hints wait unseen in the corner; a position has to be set before one is shown.
        img_Hint[i] = addSprite(*this, "hint.png", 13, Vec2(0, 0));
        img_Hint[i]->setVisible(false);
        img_Hint[i]->setScale(averageScale() * 0.5f);
    }
}

void HelloWorld::addFaceTexture() {
    // The texture is made as large as the character appears on this window. Fractions are cut off:
    // a width of 333 at scale 1.5 is 499.5 and gives 499 pixels.
    Size character = img_CharacterRef->getContentSize();
    auto face =
        RenderTexture::create(int(character.width * scaleX()), int(character.height * scaleY()));
    rt_Face = face.get();
    rt_Face->setPosition(design(355, 440));
    addChild(face, 12);

    Vec2 centre(win_Size.width / 2, win_Size.height / 2);
    // Below everything else at -1. The brushes do their work by being drawn into rt_Face, not by
    // being seen in the scene.
    img_BrushDot = addSprite(*this, "dot.png", -1, centre);
    img_Brush = addSprite(*this, "sounddot.png", -1, centre);
    for (Sprite* brush : {img_BrushDot, img_Brush}) {
        brush->setBlendFunc(BlendFunc::clear());
        brush->setOpacity(50);
    }
    // The dot is a small fraction of its picture: at an average scale of 1.25 it is drawn at
    // 0.075. The other brush keeps the full average scale.
    img_BrushDot->setScale(averageScale() * 0.06f);
    img_Brush->setScale(averageScale());

    img_FaceForTexture = addSprite(*this, "Character_01.png", 10, design(373, 440));
    img_FaceForTexture->setScale(scaleX(), scaleY());
    img_FaceSpots = addSprite(*this, "face_blackag.png", 10, design(371, 550));
    img_FaceSpots->setScale(scaleX(), scaleY());
    img_FaceSpots->setOpacity(255);
    // Added after the face and its spots, at the same z, so that it draws above them: erasing
    // the face texture shows the mask, not the same face again.
    img_MaskLayer = addSprite(*this, "masking.png", 10, design(371, 552));
    img_MaskLayer->setScale(scaleX(), scaleY());

    // Comes after both source sprites exist, as it draws from them. The texture is new, so there
    // is nothing to clear. The mask sprite is not drawn into it; it stays beneath, to show through
    // where the face is erased.
    drawFace(false);
    rt_Face->setVisible(true);
}

void HelloWorld::addFaceFeatures() {
    struct Feature {
        Sprite** member;
        const char* picture;
        Vec2 at;
    };
    // All of these share z 12 with the face texture, which was added earlier, so they draw over
    // it, and each row draws over the rows before it. Changing the order of the rows changes what
    // covers what, for instance the eyeball over the white of the eye.
    const Feature features[] = {
        {&img_Towel, "Spa-Towel2.png", {368, 762}},
        {&img_SpaDress, "Spa-Dress.png", {384, 127}},
        {&img_LipsWhite, "Lips-wight.png", {367, 534}},
        {&img_LipsDefault, "Lips_D-Folt.png", {375, 537}},
        {&img_EyeBrow, "Eyebrows_D-folt_00.png", {369, 536}},
        {&img_EyeWhite, "Eye-wight-Posan.png", {375, 537}},
        {&img_EyeBall, "D-Folt-Eyeball_00.png", {372, 538}},
        {&img_EyeLinerDefault, "Eyeliner_D-Fplt.png", {371, 538}},
        {&img_EyeLashDefault, "Eyelash_D-Folt.png", {372, 539}},
    };
    for (const Feature& f : features) {
        *f.member = addSprite(*this, f.picture, 12, design(f.at.x, f.at.y));
        (*f.member)->setScale(scaleX(), scaleY());
    }
    // Must follow the loop, which gives every feature its normal scale and would undo this.
    img_LipsWhite->setScale(0);
}

void HelloWorld::addBrowHairs() {
    for (int i = 0; i < kHairs; ++i) {
        // Hair 9 is in group 9 / 7 = 1 with number 9 % 7 + 1 = 3, so its name is made of "_ ",
        // kHairGroups[1] and "(3).png". The space after the underscore belongs to the file name.
        std::string picture = std::string("_ ") + SpaLayout::kHairGroups[i / 7] + "(" +
                              std::to_string(i % 7 + 1) + ").png";
        Vec2 at = SpaLayout::kHairs[i];
        img_BrowHair[i] = addSprite(*this, picture.c_str(), 12, design(at.x, at.y));
        img_BrowHair[i]->setScale(scaleX(), scaleY());
    }
}

void HelloWorld::addToolPages() {
    std::vector<std::shared_ptr<Node>> pages;
    // Goes through the member array by reference, so each new page is stored in layer_Page as well
    // as in the list for the strip.
    for (Layer*& member : layer_Page) {
        auto page = Layer::create();
        page->setContentSize(Size(win_Size.width, 100 * scaleY()));
        page->setTouchEnabled(false);
        member = page.get();
        pages.push_back(page);
    }
    addPage1Tools(*layer_Page[0]);
    addPage2Tools(*layer_Page[1]);
    addPage3Tools(*layer_Page[2]);
    addPage4Tools(*layer_Page[3]);

    // The local list of shared pointers ends with this method. After that the strip is what keeps
    // the pages alive, and layer_Page just points into it.
    auto strip =
        ScrollLayer::create(pages, 0, Rect(0, 100 * scaleY(), win_Size.width, 200 * scaleY()));
    scroll_Pages = strip.get();
    scroll_Pages->setScale(scaleX(), scaleY());
    addChild(strip, 51);
}

void HelloWorld::addPage1Tools(Layer& page) {
    img_LotionJar1 = addSprite(page, "Lotion_01.png", 1, toolAt(100, 300, 0));
    img_LotionJar1->setTag(101);
    img_LotionJar1->setScale(scaleX(), scaleY());
    img_Applicator1 = addSprite(page, "Lotion-Aplayer_01.png", 1, toolAt(250, 150, 150));
    img_Applicator1->setTag(102);
    img_Applicator1->setScale(averageScale());
    img_Shower1 = addSprite(page, "Panel-Shower.png", 1, toolAt(600, 250, 0));
    img_Shower1->setTag(103);
    img_Shower1->setScale(averageScale());
    // Read back after placing, so the resting place has the window scale in it.
    home_Shower1 = img_Shower1->getPosition();
}

void HelloWorld::addPage2Tools(Layer& page) {
    img_LotionJar2 = addSprite(page, "Mask_Lotion_02.png", 1, toolAt(100, 150, 150));
    // Its x comes from the jar of page 1: 100 + 130, so 230 design units from the left. Page 1 has
    // to be filled first, and moving that jar moves this applicator too.
    img_Applicator2 =
        addSprite(page, "Lotion-Aplayr_02.png", 1,
                  Vec2(img_LotionJar1->getPositionX() + 130 * scaleX(), 150 * scaleY() + 150));
    img_CucumberTray = addSprite(page, "Tool_cukumber.png", 1, toolAt(389, 150, 150));
    img_Cucumber1 = addSprite(page, "Cukumber_1.png", 1, toolAt(421, 179, 150));
    // One step higher than the first slice, so this one is on top where the two overlap.
    img_Cucumber2 = addSprite(page, "Cukumber_2.png", 2, toolAt(356, 179, 150));
    img_Shower2 = addSprite(page, "Panel-Shower.png", 1, toolAt(650, 100, 150));
    home_Shower2 = img_Shower2->getPosition();
    for (Sprite* tool : {img_LotionJar2, img_Applicator2, img_CucumberTray, img_Cucumber1,
                         img_Cucumber2, img_Shower2})
        tool->setScale(averageScale());
}

void HelloWorld::addPage3Tools(Layer& page) {
    img_PimpleRemover = addSprite(page, "Pimple-Remover.png", 1, toolAt(150, 150, 130));
    img_Tweezer = addSprite(page, "New_Tweezer_01.png", 1, toolAt(550, 150, 130));
    img_PimpleRemover->setScale(averageScale());
    img_Tweezer->setScale(averageScale());
}

void HelloWorld::addPage4Tools(Layer& page) {
    // The steamer below has to exist before init() hangs the steam on it, which is why the pages
    // are built before the particles.
    img_LotionJar3 = addSprite(page, "Lotion_03.png", 1, toolAt(150, 150, 150));
    img_Puff = addSprite(page, "Lotion-Aplayer.png", 1, toolAt(250, 150, 150));
    img_Steamer = addSprite(page, "Steemer.png", 1, toolAt(550, 190, 150));
    for (Sprite* tool : {img_LotionJar3, img_Puff, img_Steamer})
        tool->setScale(averageScale());
}

void HelloWorld::addTopButtons() {
    // High z values keep both buttons above the strip at 51 and the page arrows at 100. Their
    // height is scaled to 85 percent of the normal factor, their width is not.
    img_Home = addSprite(*this, "Menu.png", 480, design(67, 950));
    img_NextLevel = addSprite(*this, "Arrow_Next.png", 470, design(716, 950));
    for (Sprite* button : {img_Home, img_NextLevel})
        button->setScale(scaleX(), scaleY() * 0.85f);
}

void HelloWorld::slideStripIn() {
    // Start and end share the same y, so the strip moves straight in from 2000 design units to the
    // left. The 1.5 seconds match the delay of changeLayerClick in init(); a longer slide needs a
    // longer delay there.
    scroll_Pages->setPosition(-2000 * scaleX(), -180 * scaleY());
    scroll_Pages->runAction(MoveTo::create(1.5f, Vec2(0, -180 * scaleY())));
}

void HelloWorld::startBuildTimers() {
    // Half a second after the slide ends, so the layer takes touches only when the strip is at
    // rest and its pages are already enabled.
    scheduleOnce(
        "setThisTouch", [this](float dt) { setThisTouch(dt); }, 2.0f);
    scheduleOnce(
        "CallForMask", [this](float dt) { CallForMask(dt); }, 1.0f);
    // resetState() has cleared this flag earlier in the same build, so a new visit starts the
    // timer. Like the one below, it has no interval and keeps running until it is unscheduled.
    if (!FlagForPagetwoSpa)
        schedule("callForSpaLevel2", [this](float dt) { callForSpaLevel2(dt); });
    schedule("CallFOUSerDefault", [this](float dt) { CallFOUSerDefault(dt); });
}
