/*
 * Connects a node to the touch dispatcher. Two flags record whether the layer is registered for
 * touches and for the back key, and the setters call the dispatcher only when a flag changes. The
 * destructor removes the layer from both lists whatever the flags say, provided the engine still
 * exists. The touch and key handlers do nothing here and are meant to be overridden.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/MemberTable.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {

std::shared_ptr<Layer> Layer::create() {
    return std::make_shared<Layer>();
}

Layer::Layer() {
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Engine::current().director().getWinSize());
}

Layer::~Layer() {
    // Unregistered while still a layer, so the dispatcher never holds a half-destroyed one.
    if (!Engine::exists())
        return;
    TouchDispatcher& touches = Engine::current().touches();
    touches.removeLayer(this);
    touches.removeBackKeyLayer(this);
}

void Layer::setTouchEnabled(bool enabled) {
    // Setting the same value again stops here, so a layer is not added to the dispatcher twice.
    if (enabled == touchEnabled_)
        return;
    touchEnabled_ = enabled;
    TouchDispatcher& touches = Engine::current().touches();
    if (enabled)
        touches.addLayer(this);
    else
        touches.removeLayer(this);
}

void Layer::setKeypadEnabled(bool enabled) {
    if (enabled == keypadEnabled_)
        return;
    keypadEnabled_ = enabled;
    TouchDispatcher& touches = Engine::current().touches();
    if (enabled)
        touches.addBackKeyLayer(this);
    else
        touches.removeBackKeyLayer(this);
}

void Layer::onTouchesBegan(const std::vector<Touch*>&) {}
void Layer::onTouchesMoved(const std::vector<Touch*>&) {}
void Layer::onTouchesEnded(const std::vector<Touch*>&) {}
void Layer::onTouchesCancelled(const std::vector<Touch*>&) {}
void Layer::keyBackClicked() {}

void Layer::listMembers(MemberTable&) {}

void Layer::nameMembers() {
    MemberTable table;
    listMembers(table);
    table.applyNames(*this);
}

} // namespace engine
