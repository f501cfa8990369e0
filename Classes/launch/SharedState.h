#pragma once

// Everything that outlives a scene lives here as a plain process-wide variable, and the names of
// the settings keys that outlive the process. Scenes never hand data to each other directly.

#include "engine/base/Geometry.h"
#include "engine/base/Json.h"

// Start values other than zero.
extern bool isFromMainScreen; // the language popup was opened from the title
extern bool sound_var;        // effects and voice lines; nothing the player can reach turns it off
extern float ScalePixels;     // percentage of the screen height left beside the banner
extern int music;             // background-music switch of the settings panel (1 on, 0 off)
extern int LanguageID;        // 0 to 10, 10 is English
extern int Which_Page;        // page showing on the spa's tool strip, from 1
extern int Which_PageDuplicate; // page showing on the makeup's item strip, from 1

// Start values of zero.
extern float ScaleingRatio; // vertical squeeze of the title and dress-up layers
extern float btnscalex;
extern float btnscaley;
extern bool isOpenMultiLanguage;
extern bool FlagForPageoneSpa, FlagForPagetwoSpa, flagforPageThreeSpa, FlagForpageFOurSpa;
extern bool FlagMaskWash, FlagMaskWash2, FlagForSHowerAfterMask, FlagForSHowerAfterMask2;
extern bool Flagforeyesbrow, FlagforpimpleCompletion;
extern int Hair_var, LipStick_var, blush_var, EyeLash_var, EyeLiner_var, EyeShadow_var,
    EyeLense_var, EarRing_var, Nackless_var;
extern int EyeBrow_var, EyeGloss_var;
extern int Dress_var, Bow_var, Purse_var, Show_var;

// The window size each paged strip measured when it was last made: `s` for the spa's
// ScrollLayer, `sDuplicate` for the makeup's ScrollLayer1; zero until the first.
namespace PagedStrips {
extern engine::Size s;
extern engine::Size sDuplicate;
} // namespace PagedStrips

// Names of the settings keys.
extern const char* const Spa_Lock;
extern const char* const Makeup_Lock;
extern const char* const Dressup_Lock;
extern const char* const First_Install;
namespace Keys {
constexpr const char* ENTRY = "ENTRY";
constexpr const char* IsLocalAppLanguage = "IsLocalAppLanguage";
constexpr const char* MyMultiLanguageID = "MyMultiLanguageID";
constexpr const char* Scale_Ratio = "Scale_Ratio";
constexpr const char* Ad_Gravity_Bottom = "Ad_Gravity_Bottom";
constexpr const char* isAdColonyAdAvailable = "isAdColonyAdAvailable";
} // namespace Keys

namespace SharedState {
// Puts every variable back to its start value, as when the library is loaded into a new process.
void resetToProcessStart();
// Clears every appearance selection (a new game starts from nothing).
void resetAppearanceSelections();
// Every variable by its name, for snapshots.
engine::Json snapshot();
} // namespace SharedState
