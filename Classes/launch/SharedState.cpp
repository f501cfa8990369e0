/*
 * Defines the variables the scenes share, along with a table of their names and addresses. The
 * snapshot and the full reset both walk that table, so neither names the variables itself. The
 * start values are copied from the variables at load into a list that runs parallel to the table,
 * row by row.
 */
#include "launch/SharedState.h"

#include <iterator>
#include <type_traits>
#include <variant>
#include <vector>

// Start values other than zero.
bool isFromMainScreen = true;
bool sound_var = true;
float ScalePixels = 100.0f;
int music = 1;
int LanguageID = 10;
int Which_Page = 1;
int Which_PageDuplicate = 1;

// Start values of zero.
float ScaleingRatio = 0.0f;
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

const char* const Spa_Lock = "Spa_Lock";
const char* const Makeup_Lock = "Makeup_Lock";
const char* const Dressup_Lock = "Dressup_Lock";
const char* const First_Install = "First_Install";

namespace PagedStrips {
// Sizes don't fit the table's bool, int and float pointers, so the snapshot leaves these two out
// and resetToProcessStart clears them by hand.
engine::Size s;
engine::Size sDuplicate;
} // namespace PagedStrips

namespace {

// Every variable the snapshot shows, by its name, in the snapshot's order.
struct Variable {
    const char* name;
    // The pointer's type also fixes the type of the saved start value.
    std::variant<bool*, int*, float*> address;
};

// A new shared variable needs a row here, or the snapshot won't show it and resetToProcessStart
// won't restore it.
const Variable kVariables[] = {
    {"isFromMainScreen", &isFromMainScreen},
    {"sound_var", &sound_var},
    {"ScalePixels", &ScalePixels},
    {"music", &music},
    {"LanguageID", &LanguageID},
    {"Which_Page", &Which_Page},
    {"Which_PageDuplicate", &Which_PageDuplicate},
    {"ScaleingRatio", &ScaleingRatio},
    {"btnscalex", &btnscalex},
    {"btnscaley", &btnscaley},
    {"isOpenMultiLanguage", &isOpenMultiLanguage},
    {"FlagForPageoneSpa", &FlagForPageoneSpa},
    {"FlagForPagetwoSpa", &FlagForPagetwoSpa},
    {"flagforPageThreeSpa", &flagforPageThreeSpa},
    {"FlagForpageFOurSpa", &FlagForpageFOurSpa},
    {"FlagMaskWash", &FlagMaskWash},
    {"FlagMaskWash2", &FlagMaskWash2},
    {"FlagForSHowerAfterMask", &FlagForSHowerAfterMask},
    {"FlagForSHowerAfterMask2", &FlagForSHowerAfterMask2},
    {"Flagforeyesbrow", &Flagforeyesbrow},
    {"FlagforpimpleCompletion", &FlagforpimpleCompletion},
    {"Hair_var", &Hair_var},
    {"LipStick_var", &LipStick_var},
    {"blush_var", &blush_var},
    {"EyeLash_var", &EyeLash_var},
    {"EyeLiner_var", &EyeLiner_var},
    {"EyeShadow_var", &EyeShadow_var},
    {"EyeLense_var", &EyeLense_var},
    {"EarRing_var", &EarRing_var},
    {"Nackless_var", &Nackless_var},
    {"EyeBrow_var", &EyeBrow_var},
    {"EyeGloss_var", &EyeGloss_var},
    {"Dress_var", &Dress_var},
    {"Bow_var", &Bow_var},
    {"Purse_var", &Purse_var},
    {"Show_var", &Show_var},
};

using Value = std::variant<bool, int, float>;

// Value takes the type behind the pointer: the row of sound_var gives a bool, that of LanguageID
// an int.
Value valueOf(const Variable& variable) {
    return std::visit([](auto* address) { return Value(*address); }, variable.address);
}

// The values the definitions above give, taken while the library loads (the definitions are
// constant-initialised before this runs), so a reset writes exactly them and they are written
// down only once.
std::vector<Value> valuesAtLoad() {
    std::vector<Value> values;
    for (const Variable& variable : kVariables)
        values.push_back(valueOf(variable));
    return values;
}

// Has to stay below kVariables, since objects in one file are initialised in the order they are
// defined.
const std::vector<Value> kStartValues = valuesAtLoad();

} // namespace

namespace SharedState {

// Clears only what the princess wears; music, language, page numbers and spa flags keep their
// values. The zeros are written out here, not taken from kStartValues, so a changed start value
// above would not reach this reset.
void resetAppearanceSelections() {
    Hair_var = LipStick_var = blush_var = EyeLash_var = EyeLiner_var = EyeShadow_var =
        EyeLense_var = EarRing_var = Nackless_var = 0;
    EyeBrow_var = EyeGloss_var = 0;
    Dress_var = Bow_var = Purse_var = Show_var = 0;
}

void resetToProcessStart() {
    // Row i of the table pairs with start value i. For LanguageID the address is an int pointer,
    // so std::get asks for an int and writes back 10. The types always agree, because each value
    // was read through the same row.
    for (size_t i = 0; i < std::size(kVariables); ++i)
        std::visit(
            [&](auto* address) {
                *address = std::get<std::remove_pointer_t<decltype(address)>>(kStartValues[i]);
            },
            kVariables[i].address);
    PagedStrips::s = PagedStrips::sDuplicate = engine::Size();
}

engine::Json snapshot() {
    engine::Json j = engine::Json::object();
    for (const Variable& variable : kVariables)
        std::visit([&](auto* address) { j.set(variable.name, *address); }, variable.address);
    return j;
}

} // namespace SharedState
