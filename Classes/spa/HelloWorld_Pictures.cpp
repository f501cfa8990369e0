// The pictures the build asks for, declared beside it so that they can be decoded before the spa
// is first entered. The spa's build reads no appearance selection and no language: its pictures
// are always these.

#include "spa/HelloWorld.h"

#include "spa/SpaLayout.h"

std::vector<std::string> HelloWorld::buildPictures() {
    std::vector<std::string> pictures = {
        // Behind and around the princess.
        "sounddot.png", "Mask_1.png", "i-pad.png", "eye_animation.png", "Panel.png",
        "Pink_Brush.png", "red_dot.png", "Pimple-Remover-Character-Aplayer.png", "Background.png",
        "Character_01.png", "hint.png", "dot.png", "face_blackag.png", "masking.png",
        // The steam's picture, as "steaming.plist" names it.
        "particle_puff.png",
        // Her face.
        "Spa-Towel2.png", "Spa-Dress.png", "Lips-wight.png", "Lips_D-Folt.png",
        "Eyebrows_D-folt_00.png", "Eye-wight-Posan.png", "D-Folt-Eyeball_00.png",
        "Eyeliner_D-Fplt.png", "Eyelash_D-Folt.png",
        // The four pages of tools.
        "Lotion_01.png", "Lotion-Aplayer_01.png", "Panel-Shower.png", "Mask_Lotion_02.png",
        "Lotion-Aplayr_02.png", "Tool_cukumber.png", "Cukumber_1.png", "Cukumber_2.png",
        "Pimple-Remover.png", "New_Tweezer_01.png", "Lotion_03.png", "Lotion-Aplayer.png",
        "Steemer.png",
        // The buttons.
        "Menu.png", "Arrow_Next.png", "Arrow_Back.png"};
    for (int i = 0; i < kPimples; ++i)
        pictures.push_back("Pimpal_" + std::to_string(i + 1) + ".png");
    for (int i = 0; i < kHairs; ++i)
        pictures.push_back(std::string("_ ") + SpaLayout::kHairGroups[i / 7] + "(" +
                           std::to_string(i % 7 + 1) + ").png");
    return pictures;
}
