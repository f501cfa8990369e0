package com.moonpetal.princess;

/** The analytics tracker the game reports its screens to. */
public class Analytics {
    public static void setTrackerWithTrackingId(String trackingId) {
        CallLog.record("Analytics.setTrackerWithTrackingId(" + trackingId + ")");
    }

    public static void sendScreen(String screenName) {
        CallLog.record("Analytics.sendScreen(" + screenName + ")");
    }
}
