#include "engine/scene/TransitionProgressInOut.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

const char* const kTimerKey = "transition";
constexpr double kDueTolerance = 1e-4;

} // namespace

std::shared_ptr<TransitionProgressInOut>
TransitionProgressInOut::create(float duration, std::shared_ptr<Scene> next) {
    auto transition = std::make_shared<TransitionProgressInOut>();
    transition->duration_ = std::max(duration, 0.0f);
    transition->in_ = std::move(next);
    // What is on screen now is what the new scene grows over.
    if (Scene* running = Engine::current().director().getRunningScene())
        transition->out_ = running->shared_from_this();
    return transition;
}

TransitionProgressInOut::TransitionProgressInOut() = default;

void TransitionProgressInOut::onEnter() {
    Scene::onEnter();
    elapsed_ = 0;
    // The incoming scene runs from the start, so its timers and actions begin with the reveal.
    if (in_ && !in_->isRunning())
        in_->onEnter();
    schedule(kTimerKey, [this](float dt) { advance(dt); });
}

void TransitionProgressInOut::onExit() {
    unschedule(kTimerKey);
    // Cut short by another scene (or by the engine going away): the incoming one leaves too.
    // Handing over: it stays running. Known from our own hand-over, not from the director,
    // which may be going away itself.
    if (in_ && in_->isRunning() && !handingOver_)
        in_->onExit();
    Scene::onExit();
    out_.reset();
}

void TransitionProgressInOut::advance(float dt) {
    elapsed_ += dt;
    if (elapsed_ + kDueTolerance < duration_)
        return;
    elapsed_ = duration_;
    unschedule(kTimerKey);
    if (in_) {
        handingOver_ = true;
        Engine::current().director().replaceScene(in_);
    }
}

void TransitionProgressInOut::visit(Renderer& renderer, const Transform& parentToPixels) {
    if (!isVisible())
        return;
    if (out_)
        out_->visit(renderer, parentToPixels);
    float progress = duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
    if (in_ && progress > 0)
        drawIncomingClipped(renderer, parentToPixels, progress);
}

// The incoming scene shows through a centred rectangle that grows with the progress.
void TransitionProgressInOut::drawIncomingClipped(Renderer& renderer,
                                                  const Transform& parentToPixels, float progress) {
    Size win = getContentSize();
    float w = win.width * progress, h = win.height * progress;
    Rect pixels = parentToPixels.applyToRect({(win.width - w) / 2, (win.height - h) / 2, w, h});
    if (std::ceil(pixels.maxX()) - std::floor(pixels.minX()) <= 0 ||
        std::ceil(pixels.maxY()) - std::floor(pixels.minY()) <= 0)
        return;
    renderer.setClip(pixels);
    in_->visit(renderer, parentToPixels);
    renderer.clearClip();
}

} // namespace engine
