#pragma once

// A fixture for the makeup level: the game launched and the makeup scene running, with helpers
// that read what the player sees of the princess and press what the player presses.

#include "GameTest.h"

#include "engine/base/Geometry.h"
#include "engine/base/Json.h"

#include <string>
#include <vector>

namespace engine {
class Sprite;
}

class MakeUpTest : public GameTest {
protected:
    // The makeup's own touches are read 44 points lower than they land.
    static constexpr float kTouchCorrection = 44;

    // Launches and replaces the running scene with the makeup, as the level screen's tile and
    // the spa's arrow do. With settle, waits until the layer's own touches are on (2 s).
    void enterMakeUp(bool settle = true, SimOptions options = {});
    // Enters the makeup again in the same run (a second visit).
    void reenterMakeUp(bool settle = true);

    engine::Sprite* sprite(const std::string& name) const;
    std::string image(const std::string& name) const;
    bool shown(const std::string& name) const;
    engine::Vec2 position(const std::string& name) const;

    // A value member of the running scene from the dump.
    engine::Json member(const std::string& name);
    std::vector<bool> flags(const std::string& name);

    // Taps a sprite that the scene's own touch handler tests, aiming for the corrected point.
    void tapSprite(const std::string& name);
    // Pages the tool strip with its arrows until that page shows and rests.
    void showToolPage(int page);
    // Presses a tool (a menu item: no correction) and lets the column open.
    void pressTool(const std::string& button);
    // Opens a category by its tool, paging the strip there first.
    void openCategory(const std::string& button, int page);
    // Presses a thumbnail shown in the column and runs the next frame.
    void pressThumbnail(const std::string& thumbnail);
    // Opens the category, pages the column to the item and presses it.
    void chooseItem(const std::string& button, int page, const std::string& array, int n);
    // Pages the column down with its arrow.
    void columnDown();
    void columnUp();

    // The thumbnails on the screen, top first, as "thumb_Hair[8]@870" (the slot's y); a
    // thumbnail anywhere but a slot shows as "@x,y".
    std::vector<std::string> column();

    // Effects played since mark, by file.
    std::vector<std::string> effects(size_t since) const;
    int count(const std::vector<std::string>& lines, const std::string& line) const;
};
