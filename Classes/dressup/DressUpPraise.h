#pragma once

// One praise reaction of the princess: the category it answers, the sparkle she makes, and the
// two lines she may say. The reactions keep the names they were first written with, which do
// not match the categories they now serve.
struct DressUpPraise {
    const char* reaction; // the reaction's own name, also its timer's
    int category;         // 1 bow ... 7 shoes
    const char* sparkle;
    const char* firstLine;  // said when the draw is 0
    const char* secondLine; // said when the draw is 1
};

namespace DressUp {

// In the order of done_Flags: hair, bow, dress, earrings, necklace, purse, shoes.
constexpr int kPraises = 7;
inline constexpr DressUpPraise kPraiseTable[kPraises] = {
    {"SoundForHairAppreciation", 4, "Partical.mp3", "hey this hairstyle look so good.mp3",
     "amazing.mp3"},
    {"SoundForEyeLenseAppreciation", 1, "3.sparcle for eyeshadow.mp3", "wow they are so cool.mp3",
     "awesome.mp3"},
    {"SoundForEyeLinerAppreciation", 2, "view_touch 2.mp3", "that makes me look beautiful.mp3",
     "that's stunning.mp3"},
    {"SoundForEaringAppreciation", 3, "view_touch 3.mp3", "wonderful.mp3", "super cool.mp3"},
    {"SoundForBlushAppreciation", 5, "eye sparcle tap.mp3", "that makes me look beautiful.mp3",
     "i just loved it.mp3"},
    {"SoundForLipstickAppreciation", 6, "view_touch 7.mp3", "that's marvelous.mp3",
     "lovely selection.mp3"},
    {"SoundForNecklaceAppreciation", 7, "view_touch 2.mp3", "great work.mp3", "awesome.mp3"},
};

} // namespace DressUp
