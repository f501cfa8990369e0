/*
 * Defines the process-wide variables that scenes share, together with the names of some settings
 * keys. Two resets write start values back, the full one ending with the appearance reset, and
 * snapshot copies the current values into a JSON object. Nothing links these lists automatically:
 * a new variable needs its extern line in the header, a definition, a line in a reset and a line
 * in snapshot.
 */
#include "launch/SharedState.h"

// Start values other than zero.
bool isFromMainScreen = true;
bool sound_var = true;
// A percentage: demoClass divides it by 100 and adds a margin of 0.01, so 100 gives a scale of
// about 1.01.
float ScalePixels = 100.0f;
int music = 1;
// Replaced during launch by the player's saved choice or the device's language number.
int LanguageID = 10;
int Which_Page = 1;
int Which_PageDuplicate = 1;

// Start values of zero.
float ScaleingRatio = 0.0f;
// Both button scales stay 0 until a scene sets them; Play_MakeUp writes 1 and 0.85 at the start of
// a visit.
float btnscalex = 0.0f;
float btnscaley = 0.0f;
bool isOpenMultiLanguage = false;
bool FlagForPageoneSpa = false, FlagForPagetwoSpa = false, flagforPageThreeSpa = false,
     FlagForpageFOurSpa = false;
bool FlagMaskWash = false, FlagMaskWash2 = false, FlagForSHowerAfterMask = false,
     FlagForSHowerAfterMask2 = false;
bool Flagforeyesbrow = false, FlagforpimpleCompletion = false;
int Hair_var = 0, LipStick_var = 0, blush_var = 0, EyeLash_var = 0, EyeLiner_var = 0,
    EyeShadow_var = 0, EyeLense_var = 0, EarRing_var = 0, Nackless_var = 0;
int EyeBrow_var = 0, EyeGloss_var = 0;
int Dress_var = 0, Bow_var = 0, Purse_var = 0, Show_var = 0;

// The extern declarations in SharedState.h give these const pointers external linkage; without
// that include they would be local to this file. The texts name stored values, so changing one
// loses what is already saved. A changed First_Install would make the launch seed the level keys
// again.
const char* const Spa_Lock = "Spa_Lock";
const char* const Makeup_Lock = "Makeup_Lock";
const char* const Dressup_Lock = "Dressup_Lock";
const char* const First_Install = "First_Install";

namespace SharedState {

// Touches the selections alone, so language, sound and spa progress survive a new game.
void resetAppearanceSelections() {
    Hair_var = LipStick_var = blush_var = EyeLash_var = EyeLiner_var = EyeShadow_var =
        EyeLense_var = EarRing_var = Nackless_var = 0;
    EyeBrow_var = EyeGloss_var = 0;
    Dress_var = Bow_var = Purse_var = Show_var = 0;
}

// Repeats the initial values above by hand, so a changed start value has to be changed here as
// well. Stored settings are not touched.
void resetToProcessStart() {
    isFromMainScreen = true;
    sound_var = true;
    ScalePixels = 100.0f;
    music = 1;
    LanguageID = 10;
    Which_Page = 1;
    Which_PageDuplicate = 1;

    ScaleingRatio = 0.0f;
    btnscalex = 0.0f;
    btnscaley = 0.0f;
    isOpenMultiLanguage = false;
    FlagForPageoneSpa = FlagForPagetwoSpa = flagforPageThreeSpa = FlagForpageFOurSpa = false;
    FlagMaskWash = FlagMaskWash2 = FlagForSHowerAfterMask = FlagForSHowerAfterMask2 = false;
    Flagforeyesbrow = FlagforpimpleCompletion = false;
    resetAppearanceSelections();
}

// Copies the values at the time of the call; later changes do not reach the returned object. The
// keys are the variables' own spellings.
engine::Json snapshot() {
    engine::Json j = engine::Json::object();
    j.set("isFromMainScreen", isFromMainScreen);
    j.set("sound_var", sound_var);
    j.set("ScalePixels", ScalePixels);
    j.set("music", music);
    j.set("LanguageID", LanguageID);
    j.set("Which_Page", Which_Page);
    j.set("Which_PageDuplicate", Which_PageDuplicate);
    j.set("ScaleingRatio", ScaleingRatio);
    j.set("btnscalex", btnscalex);
    j.set("btnscaley", btnscaley);
    j.set("isOpenMultiLanguage", isOpenMultiLanguage);
    j.set("FlagForPageoneSpa", FlagForPageoneSpa);
    j.set("FlagForPagetwoSpa", FlagForPagetwoSpa);
    j.set("flagforPageThreeSpa", flagforPageThreeSpa);
    j.set("FlagForpageFOurSpa", FlagForpageFOurSpa);
    j.set("FlagMaskWash", FlagMaskWash);
    j.set("FlagMaskWash2", FlagMaskWash2);
    j.set("FlagForSHowerAfterMask", FlagForSHowerAfterMask);
    j.set("FlagForSHowerAfterMask2", FlagForSHowerAfterMask2);
    j.set("Flagforeyesbrow", Flagforeyesbrow);
    j.set("FlagforpimpleCompletion", FlagforpimpleCompletion);
    j.set("Hair_var", Hair_var);
    j.set("LipStick_var", LipStick_var);
    j.set("blush_var", blush_var);
    j.set("EyeLash_var", EyeLash_var);
    j.set("EyeLiner_var", EyeLiner_var);
    j.set("EyeShadow_var", EyeShadow_var);
    j.set("EyeLense_var", EyeLense_var);
    j.set("EarRing_var", EarRing_var);
    j.set("Nackless_var", Nackless_var);
    j.set("EyeBrow_var", EyeBrow_var);
    j.set("EyeGloss_var", EyeGloss_var);
    j.set("Dress_var", Dress_var);
    j.set("Bow_var", Bow_var);
    j.set("Purse_var", Purse_var);
    j.set("Show_var", Show_var);
    return j;
}

} // namespace SharedState
