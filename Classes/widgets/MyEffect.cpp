#include "widgets/MyEffect.h"

#include "engine/action/DelayTime.h"
#include "engine/action/EaseBackOut.h"
#include "engine/action/JumpBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/scene/Node.h"

#include <memory>
#include <vector>

namespace {

using Steps = std::vector<std::shared_ptr<engine::FiniteTimeAction>>;

void start(engine::Node* sprite, Steps steps) {
    sprite->runAction(engine::Sequence::create(std::move(steps)));
}

// Swell evenly, stretch tall, wide, tall again, then settle at the natural size whatever scale
// the sprite rested at before.
Steps wobble(float d) {
    return {engine::ScaleTo::create(d, 1.2f), engine::ScaleTo::create(d, 1.0f, 1.2f),
            engine::ScaleTo::create(d, 1.2f, 1.0f), engine::ScaleTo::create(d, 1.0f, 1.2f),
            engine::ScaleTo::create(d, 1.0f)};
}

// Squash to the given scale, then spring back to the natural size with a little overshoot.
Steps springBack(float squashX, float squashY, float d, float e) {
    return {engine::ScaleTo::create(e, squashX, squashY),
            engine::EaseBackOut::create(engine::ScaleTo::create(d, 1.0f, 1.0f))};
}

} // namespace

void MyEffect::ShakingJelly(engine::Node* sprite, float d, float) {
    start(sprite, wobble(d));
}

void MyEffect::ShakingJelly1(engine::Node* sprite, float d, float) {
    start(sprite, wobble(d));
}

void MyEffect::SimpleJelly(engine::Node* sprite, float d, float) {
    start(sprite, wobble(d));
}

void MyEffect::BouncingJelly(engine::Node* sprite, float d, float e) {
    // The hop is in place, so the sprite lands where it started.
    start(sprite, {engine::DelayTime::create(e), engine::ScaleTo::create(d, 1.2f, 0.9f),
                   engine::ScaleTo::create(d, 0.85f, 1.0f),
                   engine::JumpBy::create(2 * d, engine::Vec2(0, 0), 25, 1),
                   engine::ScaleTo::create(d, 1.0f)});
}

void MyEffect::SmartJelly(engine::Node* sprite, float d, float e) {
    start(sprite, springBack(1.0f, 0.4f, d, e));
}

void MyEffect::EntryEffect(engine::Node* sprite, float d, float e) {
    start(sprite, springBack(0.4f, 0.4f, d, e));
}
