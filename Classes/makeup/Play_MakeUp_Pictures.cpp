// The pictures the build asks for, declared beside it so that they can be decoded before the
// makeup is first entered: the princess as she comes in, every tool and thumbnail of the category
// tables, and the items the appearance selections put on her.

#include "makeup/Play_MakeUp.h"

std::vector<std::string> Play_MakeUp::buildPictures() {
    std::vector<std::string> pictures = {
        // The princess as she comes in, before the selections dress her.
        "BackgroundMakeup.png", "Character_01.png", "Eye-wight-Posan.png", "D-Folt.png",
        "character new.png", "Hair_ (10).png", "Spa-Dress.png", "Lips-wight.png", "Lips_D-Folt.png",
        "Lips_ (1).png", "Eyebrows_D-folt_00.png", "Eye Shadow_ (1).png", "Eyeliner_D-Fplt.png",
        "Makeup_Eyeliner_ (1).png", "Eyelash_D-Folt.png", "Makeup_Eyelash_ (1).png",
        "Earring_ (1).png", "Blush_ (6).png", "Necklace_ (1).png",
        // The panels and buttons around her.
        "Panel.png", "Thumb Panel.png", "Menu.png", "Arrow_Next.png", "Arrow_Back.png",
        "Arrow_down.png", "Arrow_up.png"};
    for (const Tool& tool : tools())
        pictures.push_back(tool.picture);
    for (int panel = 1; panel <= kCategoryCount; ++panel) {
        const Category& category = categoryByPanel(panel);
        for (int item = 1; item <= category.itemCount; ++item)
            pictures.push_back(numbered(category.thumbnail, item));
        if (*category.global != 0)
            pictures.push_back(numbered(category.picture, *category.global));
    }
    return pictures;
}
