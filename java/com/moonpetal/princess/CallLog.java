package com.moonpetal.princess;

import java.util.ArrayList;
import java.util.List;

/** Every call the native side makes towards Java, in order, as "Class.method(argument)". */
public final class CallLog {
    private static final List<String> calls = new ArrayList<>();

    private CallLog() {}

    static synchronized void record(String call) {
        calls.add(call);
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
}
