// The dump: the scene's layer, the shared variables, the settings, and the node tree in drawing
// order with every field a test or a reader of the trace needs.

#include "SimTestSupport.h"

#include "launch/SharedState.h"

#include "engine/action/Actions.h"
#include "engine/app/Engine.h"
#include "engine/base/EventStream.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"

#include <sqlite3.h>

#include <map>
#include <set>
#include <string>
#include <vector>

// A layer class of its own, so the dump names it as the game's layers are named (outside the
// unnamed namespace, whose name would show).
class PlayRoom : public engine::Layer {};

namespace {

class DumpTest : public SimTest {
protected:
    // The base class goes first because it prepares the directory that addPicture writes to. The
    // 40 x 20 size of red.png is what the expected box of "front" is worked out from.
    void SetUp() override {
        SimTest::SetUp();
        addPicture("red.png", 40, 20, 0xff0000ff);
        addPicture("blue.png", 10, 10, 0x0000ffff);
    }

    // scene > PlayRoom > (front z1 > front_child), back z-1, middle, menu > item, sparks z2
    void buildRoom() {
        // Callers run start() first, since show() needs a simulator to hand the scene to. The
        // scene itself gets no name, which is how the tests that go by name leave it out.
        auto scene = engine::Scene::create();
        auto room = std::make_shared<PlayRoom>();
        room->setName("room");
        scene->addChild(room);

        auto front = engine::Sprite::create("red.png");
        front->setName("front");
        front->setPosition(100, 200);
        front->setScale(2, 3);
        front->setRotation(90);
        front->setOpacity(128);
        front->setTag(7);
        // Added first but with z 1, so it must be drawn after "middle" and "menu", which have z 0:
        // z counts before the order of adding.
        room->addChild(front, 1);
        auto child = engine::Sprite::create("blue.png");
        child->setName("front_child");
        // Hidden on purpose: an invisible node still has to appear in the dump, with visible set
        // to false.
        child->setVisible(false);
        front->addChild(child);

        auto back = engine::Sprite::create("blue.png");
        back->setName("back");
        room->addChild(back, -1);
        // SetUp writes no such picture, so this sprite covers the case of an image that can't be
        // found.
        auto middle = engine::Sprite::create("missing.png");
        middle->setName("middle");
        room->addChild(middle);

        auto item = engine::MenuItemImage::create("red.png", "blue.png", nullptr);
        item->setName("item");
        item->setEnabled(false);
        auto menu = engine::Menu::create({item});
        menu->setName("menu");
        room->addChild(menu);

        auto sparks = engine::ParticleSystem::create("sparks.plist");
        sparks->setName("sparks");
        room->addChild(sparks, 2);

        show(scene);
        room->setTouchEnabled(true);
        // The actions start after show(), and the tests step no frame before dumping, so the
        // endless turn has not yet moved the rotation away from the 90 degrees set above. Together
        // with the delay they make the action count 2.
        front->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 90)));
        front->runAction(engine::DelayTime::create(5));
    }

    // Unnamed nodes are left out, and of two nodes with the same name the first is kept, because
    // emplace does not overwrite. The map holds Json values and not references, so it stays usable
    // when the dump it was built from was a temporary.
    std::map<std::string, engine::Json> byName(const engine::Json& nodes) {
        std::map<std::string, engine::Json> out;
        for (const engine::Json& node : nodes.items())
            if (!node["name"].asString().empty())
                out.emplace(node["name"].asString(), node);
        return out;
    }
};

TEST_F(DumpTest, ListsTheTreeInDrawingOrderParentsFirst) {
    start();
    buildRoom();
    engine::Json dump = sim_->dump();

    std::vector<std::string> named;
    for (const engine::Json& node : dump["nodes"].items())
        if (!node["name"].asString().empty())
            named.push_back(node["name"].asString());
    // Children follow their parent in order of z, and equal z keeps the order of adding, so
    // "middle" comes before "menu". Each child brings its own subtree along before the next
    // sibling: "front_child" stands between "front" (z 1) and "sparks" (z 2). "back" has z -1 and
    // still comes after its parent "room".
    const std::vector<std::string> expected = {"room", "back",  "middle",      "menu",
                                               "item", "front", "front_child", "sparks"};
    EXPECT_EQ(named, expected);

    const engine::Json& first = dump["nodes"][0];
    EXPECT_EQ(first["class"].asString(), "Scene");
    EXPECT_TRUE(first["parent"].isNull()) << "the scene has no parent";
    // The top-level "scene" holds the class of the layer inside the scene, while the first node's
    // class is that of the scene object itself.
    EXPECT_EQ(dump["scene"].asString(), "PlayRoom");
}

TEST_F(DumpTest, DescribesEachNodeWithItsFields) {
    start();
    buildRoom();
    auto nodes = byName(sim_->dump()["nodes"]);

    // This reference stays valid while later lines index the map with other names, since std::map
    // does not move its elements on insertion.
    const engine::Json& front = nodes["front"];
    EXPECT_EQ(front["class"].asString(), "Sprite");
    EXPECT_EQ(front["parent"].asString(), "room");
    EXPECT_EQ(front["image"].asString(), "red.png");
    // An absent key and a null one mean different things here: a sprite has no "file" key at all,
    // whereas the particle system at the end of this test has an "image" key that holds null.
    EXPECT_FALSE(front.has("file"));
    EXPECT_EQ(front["x"].asNumber(), 100);
    EXPECT_EQ(front["y"].asNumber(), 200);
    EXPECT_EQ(front["sx"].asNumber(), 2);
    EXPECT_EQ(front["sy"].asNumber(), 3);
    EXPECT_EQ(front["rotation"].asNumber(), 90);
    EXPECT_EQ(front["opacity"].asInt(), 128);
    EXPECT_TRUE(front["visible"].asBool());
    EXPECT_EQ(front["z"].asInt(), 1);
    EXPECT_EQ(front["tag"].asInt(), 7);
    EXPECT_EQ(front["actions"].asInt(), 2);
    EXPECT_FALSE(front.has("enabled"));
    EXPECT_FALSE(front.has("touch"));
    // 40 x 20 scaled 2 x 3 is 80 x 60, turned a quarter: 60 wide, 80 high, around (100, 200).
    ASSERT_EQ(front["box"].size(), 4u);
    // The box is left, bottom, width, height. Left is 100 - 60 / 2 = 70 and bottom is 200 - 80 / 2
    // = 160. The tolerance is there because the quarter turn goes through floating-point
    // arithmetic.
    EXPECT_NEAR(front["box"][0].asNumber(), 70, 1e-3);
    EXPECT_NEAR(front["box"][1].asNumber(), 160, 1e-3);
    EXPECT_NEAR(front["box"][2].asNumber(), 60, 1e-3);
    EXPECT_NEAR(front["box"][3].asNumber(), 80, 1e-3);

    EXPECT_FALSE(nodes["front_child"]["visible"].asBool());
    EXPECT_EQ(nodes["front_child"]["parent"].asString(), "front");
    EXPECT_EQ(nodes["back"]["z"].asInt(), -1);
    // A missing picture: the name the game asked for, on a sprite of no size.
    EXPECT_EQ(nodes["middle"]["image"].asString(), "missing.png");
    EXPECT_EQ(nodes["middle"]["box"][2].asNumber(), 0);
    EXPECT_EQ(nodes["middle"]["box"][3].asNumber(), 0);

    EXPECT_EQ(nodes["room"]["class"].asString(), "PlayRoom");
    EXPECT_TRUE(nodes["room"]["touch"].asBool());
    EXPECT_FALSE(nodes["room"].has("enabled"));

    EXPECT_EQ(nodes["menu"]["class"].asString(), "Menu");
    EXPECT_TRUE(nodes["menu"]["enabled"].asBool());
    EXPECT_EQ(nodes["item"]["class"].asString(), "MenuItemImage");
    EXPECT_FALSE(nodes["item"]["enabled"].asBool());
    // The item was created with two pictures; the dump gives the first one, not blue.png.
    EXPECT_EQ(nodes["item"]["image"].asString(), "red.png");
    EXPECT_EQ(nodes["item"]["parent"].asString(), "menu");

    EXPECT_EQ(nodes["sparks"]["class"].asString(), "ParticleSystem");
    EXPECT_EQ(nodes["sparks"]["file"].asString(), "sparks.plist");
    EXPECT_TRUE(nodes["sparks"]["image"].isNull());
}

TEST_F(DumpTest, EveryNodeHasTheCommonFields) {
    start();
    buildRoom();
    // Only keys that every kind of node carries belong here; "enabled", "touch" and "file" depend
    // on the kind of node and are checked in the test above.
    const std::vector<std::string> common = {"name",    "class", "parent", "image",    "x",
                                             "y",       "sx",    "sy",     "rotation", "opacity",
                                             "visible", "z",     "tag",    "box",      "actions"};
    engine::Json dump = sim_->dump();
    for (const engine::Json& node : dump["nodes"].items())
        for (const std::string& field : common)
            EXPECT_TRUE(node.has(field)) << node.dump() << " has no " << field;
}

TEST_F(DumpTest, CarriesTheSharedVariablesAndTheSettings) {
    start();
    // Set after start() and before the dump, so the value 3 checked below shows that the dump
    // reads the variable at the moment it is made.
    LipStick_var = 3;
    engine::SettingsStore& settings = sim_->engine().settings();
    settings.setIntegerForKey("Spa_Lock", 1);
    settings.setBoolForKey("ENTRY", false);
    settings.setFloatForKey("Scale_Ratio", 0.91f);
    engine::Json dump = sim_->dump();

    const engine::Json& globals = dump["globals"];
    for (const char* name :
         {"isFromMainScreen", "sound_var", "ScalePixels", "music", "LanguageID", "Which_Page",
          "Which_PageDuplicate", "ScaleingRatio", "btnscaley", "FlagForpageFOurSpa", "Hair_var",
          "Nackless_var", "Dress_var", "Show_var"})
        EXPECT_TRUE(globals.has(name)) << name;
    EXPECT_EQ(globals["LipStick_var"].asInt(), 3);
    // Comparing the serialized text covers every shared variable and its order at once, beyond the
    // names listed above.
    EXPECT_EQ(globals.dump(), SharedState::snapshot().dump());

    const engine::Json& saved = dump["settings"];
    EXPECT_EQ(saved["Spa_Lock"].asInt(), 1);
    // A stored false has to come back as a boolean and not as the number 0, so the kind is checked
    // and not just the value.
    EXPECT_EQ(saved["ENTRY"].kind(), engine::Json::Kind::Bool);
    // 0.91f is the nearest float, which differs from the double 0.91 by less than 1e-7, so an
    // exact comparison would fail.
    EXPECT_NEAR(saved["Scale_Ratio"].asNumber(), 0.91, 1e-6);

    // This test never calls buildRoom(), so it also covers a dump taken with no scene: null for
    // the scene and an empty node list, not missing keys.
    EXPECT_TRUE(dump["scene"].isNull()) << "no scene runs yet";
    EXPECT_EQ(dump["nodes"].size(), 0u);
}

TEST_F(DumpTest, IsEmittedAsADumpEvent) {
    start();
    buildRoom();
    engine::Json dump = sim_->dump();
    auto events = sim_->engine().events().eventsOfType("dump");
    // Exactly one event for one call: dump() both returns the object and emits it, and neither
    // starting nor building the room emits a dump of its own.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].fields.dump(), dump.dump());
    // In the event's JSON the type stands at the same level as the dump's own fields, so "scene"
    // is read directly from the line.
    engine::Json line = events[0].toJson();
    EXPECT_EQ(line["type"].asString(), "dump");
    EXPECT_EQ(line["scene"].asString(), "PlayRoom");
}

// Fills the data directory's settings file with many keys at once, as a store grown over years
// or a hostile file could hold them.
void writeManySettings(const std::filesystem::path& data, int count) {
    std::filesystem::create_directories(data);
    sqlite3* db = nullptr;
    const std::string path = (data / engine::SettingsStore::kFileName).string();
    // An ASSERT returns from this helper only, not from the calling test, and it compiles only
    // because the function returns void.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The recursion starts at 0 and adds rows while i < count - 1, so a count of 200000 gives 0 to
    // 199999. The seven-digit padding makes the text order of the keys equal to their numeric
    // order, which the first and last key checked below rely on.
    std::string sql = "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, "
                      "value REAL NOT NULL);"
                      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                      std::to_string(count - 1) +
                      ") INSERT INTO settings SELECT printf('key%07d', i), 'int', i FROM n;";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Each key was once looked for among all the keys before it: a dump of 200,000 keys took many
// minutes, past the time a test may take.
TEST_F(DumpTest, ADumpOfVeryManySettingsKeysStaysLinear) {
    constexpr int kKeys = 200000;
    // The file has to be filled before start(), so that the simulator finds the keys already there
    // when it opens its settings.
    writeManySettings(data_, kKeys);
    start();
    for (int round = 0; round < 3; ++round) {
        engine::Json dump = sim_->dump();
        const auto& settings = dump["settings"].members();
        // An ASSERT and not an EXPECT: front() and back() below must not be called on an empty
        // list.
        ASSERT_EQ(settings.size(), size_t(kKeys));
        EXPECT_EQ(settings.front().first, "key0000000");
        EXPECT_EQ(settings.back().first, "key0199999");
        EXPECT_EQ(settings.back().second.asInt(), kKeys - 1);
    }
}

} // namespace
