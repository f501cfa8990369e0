#include "launch/GoogleAnalytics.h"

#include "launch/JavaClasses.h"

#include "engine/app/Engine.h"
#include "engine/platform/JavaBridge.h"

namespace {

// The analytics side reports a missing method under its own tag, so the Java log shows at once
// which part of the bridge is absent.
constexpr const char* kLogTag = "GoogleAnalyticsJni";

void callAnalytics(const char* method, const std::string& argument) {
    engine::Engine::current().java().callStatic(JavaClasses::Analytics, method,
                                                JavaClasses::StringArgument, {argument}, kLogTag);
}

} // namespace

void GoogleAnalytics::setTrackerWithTrackingId(const std::string& trackingId) {
    callAnalytics("setTrackerWithTrackingId", trackingId);
}

void GoogleAnalytics::sendScreen(const std::string& screenName) {
    callAnalytics("sendScreen", screenName);
}
