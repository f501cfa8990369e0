#pragma once

// The calls towards the Java side's activity and share bridge, and the banner screen fit.
class demoClass {
public:
    static void NUVPromotion_ShowMoreButton();
    static void NUVPromotion_HideMoreButton();
    static void NUVPromotion_ShowHomeScreenPopup(bool show);
    static void My_LanguageCodeIs(int language);
    static void Open_Share_Sheet();
    // The activity's "getInstance": the Java side decides whether to leave the application.
    static void GetInstance();
    // Squeezes the running scene beside the advertising banner.
    static void ScaleMyView_Global();
};
