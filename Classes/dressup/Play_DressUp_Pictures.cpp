// The pictures the build asks for, declared beside it so that they can be decoded before the
// dress-up is first entered: the princess as she comes in, every button and thumbnail of the
// category table, and what the appearance selections carry over onto her.

#include "dressup/Play_DressUp.h"

#include "dressup/DressUpCategory.h"

std::vector<std::string> Play_DressUp::buildPictures() {
    std::vector<std::string> pictures = {
        // The princess as she comes in, before the selections dress her.
        "DressUp_Background.png", "Character_00.png", "DressUp_Eye-wight-Posan.png",
        "Dressup_Eyecolor_ (1).png", "MakeUp_Character_Body.png", "dDressup_Eyeliner_ (1).png",
        "DressUp_Eyeliner_D-Fplt.png", "dressupEye_shadow_ (1).png", "DressUp_Eyelash_D-Folt.png",
        "DressUp_Eyelash_ (1).png", "DressUp_Eyebrows_D-folt_00.png", "DressUp_Hair_ (10).png",
        "DressUp_Earring_ (1).png", "Dress_ (10).png", "Pures_ (1).png",
        "DressUp_Necklace_ (1).png", "Shoes_ (10).png", "DressUp_Bow_ (9).png",
        "DressUp_Lips-wight.png", "DressUp_Lips_D-Folt.png", "dressupLips_ (1).png",
        "dressupBlush_ (1).png",
        // The panel and buttons around her.
        "Menu.png", "Thumb Panel.png", "Arrow_down.png", "Arrow_up.png"};
    for (const DressUpCategory& category : DressUp::kCategoryTable) {
        pictures.push_back(category.button);
        for (int item = 1; item <= category.thumbnails; ++item)
            pictures.push_back(DressUp::picture(category.thumbnail, item));
    }
    for (const CarriedOver& carried : carriedOver())
        if (*carried.chosen != 0)
            pictures.push_back(DressUp::picture(carried.pattern, *carried.chosen));
    return pictures;
}
