#pragma once

#include <string>

// Analytics calls towards the Java side.
class GoogleAnalytics {
public:
    static void setTrackerWithTrackingId(const std::string& trackingId);
    static void sendScreen(const std::string& screenName);
};
