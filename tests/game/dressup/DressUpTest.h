#pragma once

// A fixture for the dress-up level: a device on which the spa has been finished, the level
// screen's dress-up tile tapped, and small readers for the sprites, menus, sounds and members
// a player or a test script would look at.

#include "GameTest.h"

#include "engine/base/Json.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Layer;
class Menu;
class MenuItemImage;
class Sprite;
} // namespace engine

class DressUpTest : public GameTest {
protected:
    // Launches with the level keys of a finished spa and brings up the level screen; then sets
    // the appearance (the title cleared it on the way) and taps the dress-up tile. Returns when
    // the dress-up is the running scene, on its first frame.
    void enterDressUp(const std::function<void()>& appearance = {}, SimOptions options = {});
    // From the level screen (touches on), the dress-up tile.
    void tapDressUpTile();
    // The build's 3 s entrance: the buttons have landed and the layer takes touches.
    void waitForEntrance() { sim().wait(3.1); }

    // Taps a category button and runs the frames that open its panel.
    void pressCategory(const std::string& button);
    // Taps a thumbnail and runs the frame on which her praise is scheduled and the next.
    void pressThumbnail(const std::string& thumbnail);

    engine::Layer* layer() const;
    engine::Sprite* sprite(const std::string& name) const;
    engine::MenuItemImage* item(const std::string& name) const;
    engine::Menu* menu(const std::string& name) const;
    // The scene's value members as a dump shows them.
    engine::Json members();
    // "playEffect FILE" and "stopAllEffects" lines of the audio events.
    std::vector<std::string> effects(size_t since = 0) const;
    static int count(const std::vector<std::string>& lines, const std::string& line);
    // The nodes of the running scene with that name, in drawing order.
    std::vector<engine::Node*> nodesNamed(const std::string& name) const;
};
