#include "launch/demoClass.h"

#include "launch/JavaClasses.h"
#include "launch/SharedState.h"

#include "engine/action/ScaleTo.h"
#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/base/Log.h"
#include "engine/platform/JavaBridge.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"

#include <cmath>
#include <string>

namespace {

void callActivity(const char* method) {
    engine::Engine::current().java().callStatic(JavaClasses::Activity, method,
                                                JavaClasses::ActivitySignature);
}

// The banner squeeze keeps its historical rounding: the percentage is divided in single
// precision, the margin added in double precision and the result rounded back to single
// precision, so the scales we write match the ones the Java side has always seen.
float squeezeTowardsTop(float pixels) {
    float share = pixels / 100.0f;
    double withMargin = static_cast<double>(share) + 0.01;
    return static_cast<float>(withMargin);
}

float squeezeTowardsBottom(float pixels) {
    float share = -(pixels / 100.0f);
    double withMargin = static_cast<double>(share) - 0.01;
    return static_cast<float>(std::fabs(withMargin));
}

} // namespace

void demoClass::NUVPromotion_ShowMoreButton() {
    callActivity("showMore");
}

void demoClass::NUVPromotion_HideMoreButton() {
    callActivity("hideMore");
}

void demoClass::NUVPromotion_ShowHomeScreenPopup(bool show) {
    callActivity(show ? "mainScreenTrue" : "mainScreenFalse");
}

void demoClass::My_LanguageCodeIs(int language) {
    engine::Engine::current().java().callStatic(JavaClasses::Activity, "call_multilang",
                                                JavaClasses::StringArgument,
                                                {std::to_string(language)});
}

void demoClass::Open_Share_Sheet() {
    engine::Engine::current().java().callStatic(JavaClasses::ShareBridge, "SaveImageAndroidJNI",
                                                JavaClasses::StringArgument, {"Image_Save.png"});
}

void demoClass::GetInstance() {
    callActivity("getInstance");
}

void demoClass::ScaleMyView_Global() {
    auto& engine = engine::Engine::current();
    engine::SettingsStore& settings = engine.settings();
    // The Java side may lay its banner out before our first scene is running; then there is
    // nothing to squeeze yet.
    engine::Scene* running = engine.director().getRunningScene();

    float s;
    if (settings.getBoolForKey(Keys::Ad_Gravity_Bottom)) {
        // The banner sits at the bottom: keep the top edge where it is.
        if (running)
            running->setAnchorPoint({0.5f, 1.0f});
        s = squeezeTowardsTop(ScalePixels);
    } else {
        engine::log("Scale :e %f", ScalePixels);
        if (running)
            running->setAnchorPoint({0.5f, 0.0f});
        s = squeezeTowardsBottom(ScalePixels);
    }
    engine::log("Scale : %f", s);

    if (!running || s == running->getScaleY())
        return;
    running->runAction(engine::ScaleTo::create(0.5f, 1.0f, s));
    settings.setFloatForKey(Keys::Scale_Ratio, s);
    settings.flush();
    engine::log("Scale : %f", settings.getFloatForKey(Keys::Scale_Ratio));
}
