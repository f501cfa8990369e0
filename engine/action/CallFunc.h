/*
 * Holds the function by value, so what it captures by value lives at least as long as the action
 * does.
 */
#pragma once

#include "engine/action/ActionInstant.h"
#include <functional>

namespace engine {

// Calls a function at once.
class CallFunc : public ActionInstant {
public:
    static std::shared_ptr<CallFunc> create(std::function<void()> fn);
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

private:
    std::function<void()> fn_;
};

} // namespace engine
