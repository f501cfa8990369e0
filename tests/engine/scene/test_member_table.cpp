// A scene's member table: values read as the members hold them now, and member nodes named
// after their members, the name passing on when a member is given a new node.

#include "engine/scene/MemberTable.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <memory>

using engine::Json;
using engine::MemberTable;
using engine::Node;

namespace {

struct Members {
    bool flag_Ready = false;
    int wash_Counter = 0;
    float scale = 0.5f;
    engine::Vec2 touch_Location;
    engine::Size win_Size;
    bool flag_Spot[3] = {};
    Node* img_Pipe = nullptr;
    Node* img_Pimple[2] = {};

    void list(MemberTable& t) {
        t.value("flag_Ready", flag_Ready);
        t.value("wash_Counter", wash_Counter);
        t.value("scale", scale);
        t.value("touch_Location", touch_Location);
        t.value("win_Size", win_Size);
        t.value("flag_Spot", flag_Spot);
        t.node("img_Pipe", img_Pipe);
        t.nodes("img_Pimple", img_Pimple);
    }
};

} // namespace

TEST(MemberTable, ReadsTheValuesTheMembersHoldNow) {
    Members m;
    MemberTable table;
    m.list(table);
    m.flag_Ready = true;
    m.wash_Counter = 30;
    m.touch_Location = {10, 200};
    m.win_Size = {768, 1024};
    m.flag_Spot[2] = true;
    EXPECT_EQ(table.values().dump(),
              R"({"flag_Ready":true,"wash_Counter":30,"scale":0.5,"touch_Location":[10,200],)"
              R"("win_Size":[768,1024],"flag_Spot":[false,false,true]})");
    EXPECT_EQ(table.valueCount(), 6u);
    EXPECT_EQ(table.nodeCount(), 3u);
}

TEST(MemberTable, NamesMemberNodesAndPassesTheNameToANewNode) {
    auto root = Node::create();
    auto pipe = Node::create();
    auto pimple = Node::create();
    auto other = Node::create();
    other->setName("ps_Burst");
    root->addChild(pipe);
    root->addChild(pimple);
    root->addChild(other);

    Members m;
    m.img_Pipe = pipe.get();
    m.img_Pimple[1] = pimple.get();
    MemberTable table;
    m.list(table);
    table.applyNames(*root);
    EXPECT_EQ(pipe->getName(), "img_Pipe");
    EXPECT_EQ(pimple->getName(), "img_Pimple[1]");
    EXPECT_EQ(other->getName(), "ps_Burst"); // not a member: left alone

    auto newPipe = Node::create();
    root->addChild(newPipe);
    m.img_Pipe = newPipe.get();
    m.img_Pimple[1] = nullptr;
    table.applyNames(*root);
    EXPECT_EQ(newPipe->getName(), "img_Pipe");
    EXPECT_EQ(pipe->getName(), "");   // the old hose lost the name
    EXPECT_EQ(pimple->getName(), ""); // a member that holds nothing names nothing
}
