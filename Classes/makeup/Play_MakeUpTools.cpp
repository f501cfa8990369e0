// The paged tool strip at the bottom: five pages of the twelve tools that open the categories,
// and what a press on a tool does.

#include "makeup/Play_MakeUp.h"

#include "launch/DesignSpace.h"
#include "launch/SharedState.h"
#include "widgets/ScrollLayer1.h"

#include "engine/action/ActionInterval.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// In design units; it is multiplied by window width over design width before use, so the gap grows
// with the window.
constexpr float kToolPadding = 50;
// Seconds during which the strip ignores touches after addToolStrip has built it.
constexpr float kMenuTouchDelay = 1.5f;
constexpr int kZToolPanel = 50;
constexpr int kZStrip = 51;

} // namespace

// The numbers in a row are, in order, the tag, the page counted from 1, the request, and the menu
// slot counted from 0. The eyelash pen's 2, 4, 3 therefore means page 2, request 4, slot 3. Box
// and pen share a request, so either one opens the same category. Requests skip 5, so they can't
// stand in for panel numbers. The table is built on the first call and kept, so references to its
// rows stay valid.
const std::vector<Play_MakeUp::Tool>& Play_MakeUp::tools() {
    static const std::vector<Tool> table = {
        {"btn_Hair", 11000, "Hair_Comb.png", 1, 1, 0, {370, 370}, &Play_MakeUp::btn_Hair},
        {"btn_Eyes", 11001, "Eye Box.png", 1, 2, 0, {370, 370}, &Play_MakeUp::btn_Eyes},
        {"btn_EyeShadow",
         11002,
         "Eyeshadow BOX.png",
         2,
         3,
         1,
         {200, 370},
         &Play_MakeUp::btn_EyeShadow},
        {"btn_EyeLashBox",
         11003,
         "Eyelash Box.png",
         2,
         4,
         2,
         {560, 450},
         &Play_MakeUp::btn_EyeLashBox},
        {"btn_EyeLashPen",
         11004,
         "Eyelash Pen.png",
         2,
         4,
         3,
         {550, 450},
         &Play_MakeUp::btn_EyeLashPen},
        {"btn_EyeLinerBox",
         11005,
         "Eyeliner Box.png",
         3,
         6,
         4,
         {125, 400},
         &Play_MakeUp::btn_EyeLinerBox},
        {"btn_EyeLinerPen",
         11006,
         "Eyeliner pen.png",
         3,
         6,
         5,
         {170, 400},
         &Play_MakeUp::btn_EyeLinerPen},
        {"btn_BlushBox", 11007, "Blush Box.png", 3, 7, 6, {530, 370}, &Play_MakeUp::btn_BlushBox},
        {"btn_BlushBrush",
         11008,
         "Blush Brush.png",
         3,
         7,
         7,
         {590, 370},
         &Play_MakeUp::btn_BlushBrush},
        {"btn_Lipstick", 11009, "Lipstick.png", 4, 8, 8, {180, 400}, &Play_MakeUp::btn_Lipstick},
        {"btn_Earring", 11010, "Earring Icon.png", 4, 9, 9, {550, 400}, &Play_MakeUp::btn_Earring},
        {"btn_Necklace",
         11011,
         "Necklace_Icon.png",
         5,
         10,
         10,
         {350, 370},
         &Play_MakeUp::btn_Necklace},
    };
    return table;
}

// Pages come first, then the buttons that hang on them, then the strip that takes the finished
// pages. A tool row needs its page layer to exist already.
void Play_MakeUp::addToolStrip() {
    auto toolPanel = Sprite::create("Panel.png");
    img_ToolPanel = toolPanel.get();
    img_ToolPanel->setPosition(design(382, 70));
    setStandardScale(img_ToolPanel);
    addChild(toolPanel, kZToolPanel);

    std::vector<std::shared_ptr<Node>> pages;
    for (int i = 0; i < kToolPageCount; ++i) {
        auto page = Layer::create();
        page->setContentSize(Size(win_Size.width, 100 * win_Size.height / kDesignSize.height));
        layer_ToolPage[i] = page.get();
        pages.push_back(page);
    }

    // Slots in menu_Tool are filled on demand: the first row naming a slot creates its menu and
    // fixes both position and page. Hair creates slot 0 at {370, 370} on page 1 and the eyes join
    // it, their own position unread. This relies on unused slots being null beforehand.
    for (const Tool& tool : tools()) {
        auto button = MenuItemImage::create(tool.picture, tool.picture,
                                            [this](MenuItem* item) { menuAction(item); });
        button->setTag(tool.tag);
        this->*tool.member = button.get();
        Menu*& menu = menu_Tool[tool.menu];
        if (!menu) {
            auto made = Menu::create();
            menu = made.get();
            menu->setPosition(design(tool.menuAt));
            // Pages count from 1 in the table but from 0 in the array, so the necklace's page 5 is
            // layer 4.
            layer_ToolPage[tool.page - 1]->addChild(made);
        }
        menu->addItem(button);
    }
    // The first page's two tools stand side by side, and so does the lone eye shadow box.
    menu_Tool[0]->alignItemsHorizontallyWithPadding(kToolPadding * win_Size.width /
                                                    kDesignSize.width);
    menu_Tool[1]->alignItemsHorizontallyWithPadding(kToolPadding * win_Size.width /
                                                    kDesignSize.width);

    Vec2 rectOrigin = design(0, 100);
    Rect rect(rectOrigin.x, rectOrigin.y, win_Size.width,
              100 * win_Size.height / kDesignSize.height);
    auto strip = ScrollLayer1::create(pages, 0, rect);
    scroll_Tools = strip.get();
    scroll_Tools->setScaleY(win_Size.height / kDesignSize.height);
    addChild(strip, kZStrip);
    // Touches stay off until the timer below fires setTouchForMenu.
    scroll_Tools->SetTouchOff(true);
    scheduleOnce(
        "setTouchForMenu", [this](float dt) { setTouchForMenu(dt); }, kMenuTouchDelay);
}

// A tool counts only on the page the strip says is showing; a tool of the next page pressed
// while the strip is still sliding there does nothing.
void Play_MakeUp::pressTool(const Tool& tool, MenuItem* item) {
    if (Which_PageDuplicate != tool.page)
        return;
    // Set before scheduling, because MakemovetoSlidePannel reads it when it runs: if it equals
    // open_Category the category is marked closed, otherwise its column opens.
    selected_Category = tool.request;
    scheduleOnce(
        "MakemovetoSlidePannel", [this](float dt) { MakemovetoSlidePannel(dt); }, 0);
    item->runAction(buttonBounce());
    playEffect("Play Button.mp3");
}

void Play_MakeUp::setTouchForMenu(float) {
    scroll_Tools->SetTouchOff(false);
}
