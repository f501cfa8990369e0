package com.moonpetal.princess;

/** Sharing towards Java, and the native methods the Java side calls back. */
public class ShareBridge {
    public static void SaveImageAndroidJNI(String fileName) {
        CallLog.record("ShareBridge.SaveImageAndroidJNI(" + fileName + ")");
    }

    /** The banner has been laid out: the percentage of the screen height left to the game. */
    public static native void ScaleMyView(String percent);

    public static native void saveShareCallback();

    public static native void isAdColonyAdAvailable();

    public static native void AdColonyVideoShown();
}
