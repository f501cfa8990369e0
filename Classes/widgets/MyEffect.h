#pragma once

namespace engine {
class Node;
}

// Jelly wobbles: each starts a short sequence of scale actions on the sprite at once.
class MyEffect {
public:
    static void ShakingJelly(engine::Node* sprite, float d, float e);
    static void ShakingJelly1(engine::Node* sprite, float d, float e);
    static void SimpleJelly(engine::Node* sprite, float d, float e);
    static void BouncingJelly(engine::Node* sprite, float d, float e);
    static void SmartJelly(engine::Node* sprite, float d, float e);
    static void EntryEffect(engine::Node* sprite, float d, float e);
};
