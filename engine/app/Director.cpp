#include "engine/app/Director.h"

#include "engine/action/ActionManager.h"
#include "engine/base/EventStream.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionProgressInOut.h"
#include "engine/schedule/Scheduler.h"

namespace engine {

namespace {

// A scene is known by its layer (the game's class); a transition by the scene it brings in.
std::string sceneEventName(Scene& scene) {
    if (auto* transition = dynamic_cast<TransitionProgressInOut*>(&scene))
        if (Scene* in = transition->inScene())
            return sceneEventName(*in);
    std::vector<Node*> children = scene.childrenInDrawOrder();
    return children.empty() ? scene.className() : children.front()->className();
}

// A transition handing over to the scene it revealed: that scene was announced when the
// transition began.
bool isHandover(const Scene* outgoing, const Scene* incoming) {
    auto* transition = dynamic_cast<const TransitionProgressInOut*>(outgoing);
    return transition && transition->inScene() == incoming;
}

} // namespace

Director::Director(EventStream& events, ActionManager& actions, Scheduler& scheduler)
    : events_(events), actions_(actions), scheduler_(scheduler) {}

Director::~Director() {
    next_.reset();
    if (running_ && running_->isRunning())
        running_->onExit();
    running_.reset();
}

void Director::setDesignResolution(Size design, ResolutionPolicy) {
    design_ = design;
    designSet_ = true;
}

Size Director::getWinSize() const {
    return designSet_ ? design_ : frame_;
}

Vec2 Director::convertToGL(Vec2 viewPoint) const {
    Size win = getWinSize();
    float sx = frame_.width > 0 ? win.width / frame_.width : 1;
    float sy = frame_.height > 0 ? win.height / frame_.height : 1;
    return {viewPoint.x * sx, (frame_.height - viewPoint.y) * sy};
}

Vec2 Director::convertToUI(Vec2 designPoint) const {
    Size win = getWinSize();
    float sx = win.width > 0 ? frame_.width / win.width : 1;
    float sy = win.height > 0 ? frame_.height / win.height : 1;
    return {designPoint.x * sx, frame_.height - designPoint.y * sy};
}

void Director::runWithScene(std::shared_ptr<Scene> scene) {
    replaceScene(std::move(scene));
}

void Director::replaceScene(std::shared_ptr<Scene> scene) {
    if (scene)
        next_ = std::move(scene);
}

void Director::mainLoop(float dt, Renderer* renderer) {
    time_ += dt;
    ++frames_;
    if (!animating_)
        return;
    scheduler_.beginFrame();
    actions_.update(dt);
    scheduler_.update(dt);
    if (next_)
        switchScene();
    if (renderer)
        drawScene(*renderer);
}

void Director::drawScene(Renderer& renderer) {
    renderer.setDesignSize(getWinSize());
    renderer.beginFrame(Color4B{0, 0, 0, 255});
    if (running_)
        running_->visit(renderer, renderer.pixelsFromDesign());
    renderer.present();
}

void Director::switchScene() {
    // next_ stays set while the old scene leaves, so a transition can tell it is handing over.
    std::shared_ptr<Scene> outgoing = running_;
    bool handover = isHandover(outgoing.get(), next_.get());
    if (outgoing && outgoing->isRunning())
        outgoing->onExit();
    running_ = std::move(next_);
    next_.reset();
    outgoing.reset(); // the old scene goes, with all its children, unless someone still holds it
    if (!running_)
        return;
    if (!running_->isRunning())
        running_->onEnter();
    if (!handover) {
        Json fields = Json::object();
        fields.set("scene", sceneEventName(*running_));
        events_.emit("scene", std::move(fields));
    }
}

} // namespace engine
