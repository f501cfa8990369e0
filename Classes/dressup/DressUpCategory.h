#pragma once

#include "launch/SharedState.h"

#include "engine/base/Geometry.h"

#include <cstdio>
#include <string>

// What one dress-up category is made of: its button, its thumbnails and where they show, the
// prompt the princess asks with, the picture she wears and the burst that greets it. Positions
// are in the 768 x 1024 design frame unless they say otherwise.
struct DressUpCategory {
    int number;              // 1 bow ... 7 shoes; the button's tag is 100 + number
    const char* name;        // the name its burst nodes carry ("ps_" + name)
    const char* button;      // category button picture
    const char* thumbnail;   // thumbnail picture pattern, %d the item
    int thumbnails;          // items offered, counted from 1
    int firstOnPageOne;      // the first item page 1 shows (the purse keeps its default off it)
    engine::Vec2 parking;    // where a hidden thumbnail waits, in window units
    const char* prompt;      // the voice that asks for this kind of item
    int promptGate;          // its entry in prompt_Gates
    int* worn;               // the appearance variable holding the item worn, 0 none
    const char* wornPicture; // pattern of the worn picture, %d the item
    const char* removed;     // picture shown once the item comes off; null: the sprite hides
    bool showsWhenWorn;      // the sprite may be hidden, so wearing shows it
    bool stopsBeforeBounce;  // a thumbnail press first stops the thumbnail's running bounce
    const char* burst;       // particle file of the burst on wearing
    engine::Vec2 burstAt[2]; // design positions; the second only when bursts == 2
    int bursts;
    float burstLift; // added to the burst's y after the layout scaling, window units
    int burstZ;
};

namespace DressUp {

constexpr int kCategories = 7;
enum Category { kBow = 1, kDress, kEarring, kHair, kNecklace, kPures, kShoes };

constexpr engine::Vec2 kThumbParking{20000, 20000};
constexpr engine::Vec2 kPursesParking{2000, 20000};

// clang-format off
inline constexpr DressUpCategory kCategoryTable[kCategories] = {
    {kBow, "Bow", "Bow_Button.png", "thumb_dressup_Bow_ (%d).png", 9, 1, kThumbParking,
     "can you selest a nice crown for me _.mp3", 6,
     &Bow_var, "DressUp_Bow_ (%d).png", nullptr, true, true,
     "bow.plist", {{413, 960}, {}}, 1, 0, 100},
    {kDress, "Dress", "Dress_Button.png", "thumb_dressup_Dress_ (%d).png", 9, 1, kThumbParking,
     "I WISH TO WEAR A GOWN OF YOUR CHOICE.mp3", 5,
     &Dress_var, "Dress_ (%d).png", "Dress_ (10).png", false, true,
     "dressup_dress.plist", {{384, 512}, {}}, 1, 100, 100},
    {kEarring, "Earring", "Earring_Button.png", "thumb_dressup_Earring_ (%d).png", 10, 1,
     kThumbParking, "can i have a nice pair of earrings.mp3", 4,
     &EarRing_var, "DressUp_Earring_ (%d).png", nullptr, true, true,
     "earingParticle.plist", {{370, 865}, {458, 865}}, 2, 0, 100},
    {kHair, "Hair", "Hair_Button.png", "thumb_dressup_Hair_ (%d).png", 9, 1, kThumbParking,
     "plz do a nice hairstyle.mp3", 3,
     &Hair_var, "DressUp_Hair_ (%d).png", "DressUp_Hair_ (10).png", false, true,
     "successMiniGame.plist", {{410, 966}, {}}, 1, 0, 20},
    {kNecklace, "Necklace", "Necklace_Button.png", "thumb_dressup_Necklace_ (%d).png", 10, 1,
     kThumbParking, "i wish to have a maching necklace.mp3", 0,
     &Nackless_var, "DressUp_Necklace_ (%d).png", nullptr, true, true,
     "NeckleasChange.plist", {{407, 800}, {}}, 1, 0, 100},
    {kPures, "Pures", "Pures_Button.png", "thumb_dressup_Pures_ (%d).png", 10, 2, kPursesParking,
     "select a nice hand bag for me.mp3", 2,
     &Purse_var, "Pures_ (%d).png", "Pures_ (1).png", true, true,
     "dressup_purse.plist", {{215, 540}, {}}, 1, 0, 100},
    {kShoes, "Shoes", "Shoes_Button.png", "thumb_dressup_Shoes_ (%d).png", 9, 1, kThumbParking,
     "can i have a pair of shoes please.mp3", 1,
     &Show_var, "Shoes_ (%d).png", "Shoes_ (10).png", false, false,
     "dressup_shoes.plist", {{420, 155}, {}}, 1, 0, 100},
};
// clang-format on

// The category of a number 1-7; null for any other number.
inline const DressUpCategory* category(int number) {
    return number >= 1 && number <= kCategories ? &kCategoryTable[number - 1] : nullptr;
}

// A picture pattern with its %d filled in ("Dress_ (%d).png" with 3 is "Dress_ (3).png").
inline std::string picture(const char* pattern, int number) {
    char name[128];
    std::snprintf(name, sizeof name, pattern, number);
    return name;
}

} // namespace DressUp
