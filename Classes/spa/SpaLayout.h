#pragma once

// The spa's fixed places on the face, in design units: where each pimple sits, where it shows
// on the face and where its hint marker goes; the stray hairs; the mask checkpoints; the
// cucumber targets over the eyes; the powder spots.

#include "engine/base/Geometry.h"

namespace SpaLayout {

struct PimplePlace {
    engine::Vec2 sprite, face, hint;
};
inline constexpr PimplePlace kPimples[9] = {
    {{403, 567}, {358, 720}, {351, 729}}, {{427, 551}, {319, 669}, {330, 680}},
    {{409, 585}, {434, 677}, {430, 690}}, {{290, 527}, {256, 509}, {263, 515}},
    {{471, 581}, {347, 525}, {357, 531}}, {{593, 660}, {522, 526}, {522, 526}},
    {{298, 582}, {319, 385}, {325, 402}}, {{431, 536}, {484, 444}, {496, 449}},
    {{311, 530}, {429, 492}, {440, 504}},
};

// Seven hairs in each group, the groups in the order ld, lu, ru, rd.
inline constexpr const char* kHairGroups[4] = {"ld", "lu", "ru", "rd"};
inline constexpr engine::Vec2 kHairs[28] = {
    {426, 641}, {441, 646}, {470, 655}, {456, 652}, {485, 655}, {503, 655}, {518, 651},
    {426, 660}, {447, 668}, {462, 670}, {476, 671}, {491, 671}, {504, 668}, {520, 660},
    {301, 666}, {283, 671}, {266, 674}, {253, 675}, {239, 671}, {229, 667}, {211, 660},
    {299, 642}, {278, 648}, {264, 653}, {248, 655}, {248, 655}, {232, 656}, {217, 650},
};
// The tweezer plucks the upper left hairs first, then the lower left, then the right ones.
inline constexpr int kPluckOrder[4] = {1, 0, 2, 3};

// Lower-left corners of the 20 x 20 checkpoints a mask must cover.
inline constexpr engine::Vec2 kCheckpoints[21] = {
    {370, 365}, {415, 390}, {457, 421}, {489, 462}, {499, 514}, {446, 528}, {433, 478},
    {388, 508}, {338, 509}, {322, 391}, {283, 425}, {256, 470}, {240, 523}, {303, 478},
    {290, 528}, {360, 552}, {366, 604}, {244, 386}, {374, 737}, {360, 683}, {485, 687},
};
inline constexpr float kCheckpointSize = 20;
// The second mask's last checkpoint is a smaller target.
inline constexpr float kMask2LastCheckpointSize = 10;
// A wash keeps the last four checkpoints of the first mask.
inline constexpr int kCheckpointsClearedByWash = 17;

// The cucumber targets over the eyes (5 x 5) and where a slice rests on each.
struct EyeTarget {
    engine::Vec2 corner, rest;
};
inline constexpr EyeTarget kEyeTargetA{{400, 560}, {465, 590}};
inline constexpr EyeTarget kEyeTargetB{{336, 560}, {268, 590}};
inline constexpr float kEyeTargetSize = 5;

// Powder spots: design origins; their size is 10 points, not scaled.
inline constexpr engine::Vec2 kPowderSpots[3] = {{332, 663}, {274, 495}, {455, 483}};
inline constexpr float kPowderSpotPoints = 10;

} // namespace SpaLayout
