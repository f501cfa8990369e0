package com.moonpetal.princess;

import java.util.ArrayList;
import java.util.List;

/**
 * Every call the native side makes towards Java, in order, as "Class.method(argument)"; the
 * sound calls apart, as "method(arguments)", since they come many to a scene and a test holds
 * them against the game's own sound events.
 */
public final class CallLog {
    private static final List<String> calls = new ArrayList<>();
    private static final List<String> soundCalls = new ArrayList<>();

    private CallLog() {}

    static synchronized void record(String call) {
        calls.add(call);
    }

    static synchronized void recordSound(String call) {
        soundCalls.add(call);
    }

    public static synchronized List<String> calls() {
        return new ArrayList<>(calls);
    }

    public static synchronized int size() {
        return calls.size();
    }

    /** The calls recorded since the given count. */
    public static synchronized List<String> since(int count) {
        return new ArrayList<>(calls.subList(count, calls.size()));
    }

    /** Every call to SoundPlayer so far, in order. */
    public static synchronized List<String> soundCalls() {
        return new ArrayList<>(soundCalls);
    }
}
