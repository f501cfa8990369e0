package com.moonpetal.princess;

/**
 * The test side's activity: the promotion, language and exit methods the game calls. A real
 * activity shows and hides its buttons; this one only records what it was asked.
 */
public class PrincessActivity {
    private static final PrincessActivity instance = new PrincessActivity();

    public static PrincessActivity showMore() {
        CallLog.record("PrincessActivity.showMore()");
        return instance;
    }

    public static PrincessActivity hideMore() {
        CallLog.record("PrincessActivity.hideMore()");
        return instance;
    }

    public static PrincessActivity mainScreenTrue() {
        CallLog.record("PrincessActivity.mainScreenTrue()");
        return instance;
    }

    public static PrincessActivity mainScreenFalse() {
        CallLog.record("PrincessActivity.mainScreenFalse()");
        return instance;
    }

    /** The back key on the splash or the title: a real activity decides whether to leave. */
    public static PrincessActivity getInstance() {
        CallLog.record("PrincessActivity.getInstance()");
        return instance;
    }

    public static void call_multilang(String language) {
        CallLog.record("PrincessActivity.call_multilang(" + language + ")");
    }
}
