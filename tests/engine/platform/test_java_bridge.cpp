/*
 * Checks how C++ reaches static Java methods, with a fake JNI function table in place of a real
 * VM. Signature parsing is tested first, then the bridge, then the message box. A bridge test
 * registers methods with the fake, stores its VM for the process and makes a call; the bridge goes
 * through the table into static functions that find the fake behind the JNIEnv. These record
 * arguments, live references and pending exceptions, which the tests compare with the engine's
 * events and log lines. Methods must be registered before the call that looks them up.
 */
#include "engine/platform/JavaBridge.h"
#include "engine/platform/JniSignature.h"
#include "engine/platform/MessageBox.h"

#include "FakeJavaVm.h"
#include "services_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Event;
using engine::JavaBridge;
using engine::JniSignature;
using services_test::ScratchDir;

namespace {

// A signature with no arguments counts as only strings, while a String array or a plain Object
// does not. The return kind is 'L' for arrays too, as "[B" shows. For an invalid signature only
// the valid flag is compared, so the other columns of those rows are not read.
TEST(JniSignature, ReadsArgumentsAndReturnKind) {
    struct Case {
        const char* signature;
        bool valid;
        int count;
        bool onlyStrings;
        char returnKind;
    };
    const Case cases[] = {
        {"()V", true, 0, true, 'V'},
        {"(Ljava/lang/String;)V", true, 1, true, 'V'},
        {"(Ljava/lang/String;Ljava/lang/String;)V", true, 2, true, 'V'},
        {"()Lorg/example/Activity;", true, 0, true, 'L'},
        {"(Ljava/lang/String;)[B", true, 1, true, 'L'},
        {"(I)V", true, 1, false, 'V'},
        {"(Ljava/lang/String;Z)V", true, 2, false, 'V'},
        {"([Ljava/lang/String;)V", true, 1, false, 'V'},
        {"(Ljava/lang/Object;)V", true, 1, false, 'V'},
        {"()I", true, 0, true, 'I'},
        {"", false, 0, true, '\0'},
        {"V", false, 0, true, '\0'},
        {"(", false, 0, true, '\0'},
        {"()", false, 0, true, '\0'},
        {"(V)V", false, 0, true, '\0'},
        {"(Ljava/lang/String)V", false, 0, true, '\0'},
        {"(L;)V", false, 0, true, '\0'},
        {"()VV", false, 0, true, '\0'},
        {"()Q", false, 0, true, '\0'},
    };
    for (const Case& c : cases) {
        JniSignature s = JniSignature::parse(c.signature);
        EXPECT_EQ(s.valid, c.valid) << c.signature;
        if (!c.valid)
            continue;
        EXPECT_EQ(s.argumentCount, c.count) << c.signature;
        EXPECT_EQ(s.onlyStrings, c.onlyStrings) << c.signature;
        EXPECT_EQ(s.returnKind, c.returnKind) << c.signature;
    }
}

// A stand-in for the Java VM that knows a few classes and static methods and records every call.
class FakeJava : public fake_java::FakeJavaVm {
public:
    // A lookup must match the class, the name and the signature exactly. With throws set, the call
    // is still recorded and then leaves an exception pending.
    struct Method {
        std::string className, name, signature;
        bool throws = false;
    };
    struct Call {
        std::string method;
        std::vector<std::string> args;
    };

    // Replaces six entries of the table that JNIEnv calls go through. The table holds plain
    // functions, so each one gets its object back from the env with of<FakeJava>.
    FakeJava() {
        JNINativeInterface_& f = functions();
        f.FindClass = &FakeJava::findClass;
        f.GetStaticMethodID = &FakeJava::getStaticMethodID;
        f.NewStringUTF = &FakeJava::newStringUTF;
        f.DeleteLocalRef = &FakeJava::deleteLocalRef;
        f.CallStaticVoidMethodA = &FakeJava::callStaticVoidMethodA;
        f.CallStaticObjectMethodA = &FakeJava::callStaticObjectMethodA;
    }

    // Add all methods before the first call: the method ids handed out are addresses inside the
    // vector, and growing it may move the elements.
    void addMethod(Method m) { methods_.push_back(std::move(m)); }

    std::vector<Call> calls;

private:
    // A class exists here if at least one method is registered under its name. The new reference
    // carries that name as its text, which the method lookup reads back. A miss returns null with
    // an exception pending, as JNI does.
    static jclass JNICALL findClass(JNIEnv* env, const char* name) {
        FakeJava& f = of<FakeJava>(env);
        for (const Method& m : f.methods_)
            if (m.className == name)
                return static_cast<jclass>(f.newRef(name));
        f.exceptionPending = true; // NoClassDefFoundError
        return nullptr;
    }
    // The id is the address of the matching entry, so record() can turn it back into the method
    // without another search.
    static jmethodID JNICALL getStaticMethodID(JNIEnv* env, jclass cls, const char* name,
                                               const char* sig) {
        FakeJava& f = of<FakeJava>(env);
        for (Method& m : f.methods_)
            if (m.className == f.textOf(cls) && m.name == name && m.signature == sig)
                return reinterpret_cast<jmethodID>(&m);
        f.exceptionPending = true; // NoSuchMethodError
        return nullptr;
    }
    static jstring JNICALL newStringUTF(JNIEnv* env, const char* utf) {
        return static_cast<jstring>(of<FakeJava>(env).newRef(utf));
    }
    // Takes the reference off the live set. A test that finds the set empty afterwards knows that
    // each reference handed out was deleted.
    static void JNICALL deleteLocalRef(JNIEnv* env, jobject ref) {
        of<FakeJava>(env).liveRefs.erase(ref);
    }
    // The argument array carries no length, so the count is parsed from the signature: two String
    // parameters mean args[0] and args[1] are read. Each value is read as an object reference, so
    // this suits string arguments only.
    void record(jmethodID id, const jvalue* args) {
        Method& m = *reinterpret_cast<Method*>(id);
        JniSignature s = JniSignature::parse(m.signature);
        Call call{m.name, {}};
        for (int i = 0; i < s.argumentCount; ++i)
            call.args.push_back(textOf(args[i].l));
        calls.push_back(call);
        // Set after the call has been recorded, so a throwing method still counts as called.
        if (m.throws)
            exceptionPending = true;
    }
    static void JNICALL callStaticVoidMethodA(JNIEnv* env, jclass, jmethodID id,
                                              const jvalue* args) {
        of<FakeJava>(env).record(id, args);
    }
    static jobject JNICALL callStaticObjectMethodA(JNIEnv* env, jclass, jmethodID id,
                                                   const jvalue* args) {
        FakeJava& f = of<FakeJava>(env);
        f.record(id, args);
        // Hands out a fresh counted reference, so a caller that ignores the result must still
        // delete it.
        return f.newRef("the activity");
    }

    std::vector<Method> methods_;
};

// Stores a VM for one test and takes it away again: the stored VM is process state.
struct StoredVm {
    // Declare it after the FakeJava it points to. Locals are destroyed in reverse order, so the
    // stored pointer is cleared before the fake goes away.
    explicit StoredVm(JavaVM* vm) { JavaBridge::storeJavaVM(vm); }
    ~StoredVm() { JavaBridge::storeJavaVM(nullptr); }
};

class JavaBridgeTest : public ::testing::Test {
protected:
    // The order of these members matters: the engine is built from the scratch directory and the
    // bridge from the engine's event log.
    ScratchDir scratch;
    services_test::EngineForLogs engine{scratch};
    JavaBridge bridge{engine.events()};

    // The fields of each "java" event as JSON text, oldest call first, so names and arguments can
    // be compared in one go.
    std::vector<std::string> javaEvents() {
        std::vector<std::string> out;
        for (const Event& e : engine.events().eventsOfType("java"))
            out.push_back(e.fields.dump());
        return out;
    }
};

TEST_F(JavaBridgeTest, WithoutAJavaVmEveryCallIsReportedLoggedAndSkipped) {
    // The stored VM is process-wide, so one left behind by an earlier test would make the rest of
    // this test meaningless.
    ASSERT_EQ(JavaBridge::javaVM(), nullptr);
    EXPECT_FALSE(bridge.callStatic("org/example/Activity", "hideMore", "()Lorg/example/Activity;"));
    EXPECT_FALSE(bridge.callStatic("org/example/Activity", "call_multilang",
                                   "(Ljava/lang/String;)V", {"10"}, "Tag"));
    EXPECT_EQ(javaEvents(), (std::vector<std::string>{
                                R"({"method":"hideMore","args":[]})",
                                R"({"method":"call_multilang","args":["10"]})",
                            }));
    EXPECT_EQ(engine.countLines("Java side missing: skipped org/example/Activity.hideMore"), 1);
    EXPECT_EQ(engine.countLines("Java side missing: skipped org/example/Activity.call_multilang"),
              1);
}

TEST_F(JavaBridgeTest, CallsAStaticMethodWithStringArgumentsAndReleasesEverything) {
    FakeJava java;
    java.addMethod({"org/example/Bridge", "SaveImageAndroidJNI", "(Ljava/lang/String;)V"});
    java.addMethod({"org/example/Activity", "showMore", "()Lorg/example/Activity;"});
    java.addMethod({"org/example/Two", "pair", "(Ljava/lang/String;Ljava/lang/String;)V"});
    StoredVm stored(java.vm());

    EXPECT_TRUE(bridge.callStatic("org/example/Bridge", "SaveImageAndroidJNI",
                                  "(Ljava/lang/String;)V", {"Image_Save.png"}));
    EXPECT_TRUE(bridge.callStatic("org/example/Activity", "showMore", "()Lorg/example/Activity;"));
    // A two-byte UTF-8 character and an empty string must both arrive unchanged and in order.
    EXPECT_TRUE(bridge.callStatic("org/example/Two", "pair",
                                  "(Ljava/lang/String;Ljava/lang/String;)V", {"caf\xc3\xa9", ""}));

    ASSERT_EQ(java.calls.size(), 3u);
    EXPECT_EQ(java.calls[0].method, "SaveImageAndroidJNI");
    EXPECT_EQ(java.calls[0].args, (std::vector<std::string>{"Image_Save.png"}));
    EXPECT_EQ(java.calls[1].method, "showMore");
    EXPECT_TRUE(java.calls[1].args.empty());
    EXPECT_EQ(java.calls[2].args, (std::vector<std::string>{"caf\xc3\xa9", ""}));
    EXPECT_TRUE(java.liveRefs.empty()); // classes, strings and the returned activity
    // The thread counts as attached already, so the bridge must use its environment without
    // attaching again.
    EXPECT_EQ(java.attaches, 0);
    EXPECT_EQ(javaEvents().size(), 3u);
}

// The first case lacks the class and the others only the method, yet the log line has the same
// form. Without a tag the line starts with JavaBridge.
TEST_F(JavaBridgeTest, AMethodThatCannotBeFoundIsLoggedUnderTheGivenTag) {
    FakeJava java;
    java.addMethod({"org/example/Analytics", "sendScreen", "(Ljava/lang/String;)V"});
    StoredVm stored(java.vm());

    struct Case {
        const char* className;
        const char* method;
        const char* tag;
        const char* line;
    };
    const Case cases[] = {
        {"org/example/Missing", "sendScreen", "GoogleAnalyticsJni",
         "GoogleAnalyticsJni: Failed to find static method of sendScreen"},
        {"org/example/Analytics", "setTrackerWithTrackingId", "GoogleAnalyticsJni",
         "GoogleAnalyticsJni: Failed to find static method of setTrackerWithTrackingId"},
        {"org/example/Analytics", "nothing", nullptr,
         "JavaBridge: Failed to find static method of nothing"},
    };
    for (const Case& c : cases) {
        // The counter runs on over all cases, so each is compared with its own starting value: one
        // failed lookup, one exception cleared.
        int cleared = java.exceptionsCleared;
        EXPECT_FALSE(
            bridge.callStatic(c.className, c.method, "(Ljava/lang/String;)V", {"x"}, c.tag));
        EXPECT_EQ(engine.logLines().back(), c.line);
        EXPECT_EQ(java.exceptionsCleared, cleared + 1) << c.method;
        EXPECT_FALSE(java.exceptionPending);
    }
    EXPECT_TRUE(java.calls.empty());
    EXPECT_TRUE(java.liveRefs.empty());
    EXPECT_EQ(javaEvents().size(), 3u); // skipped calls are reported too
}

// The methods exist, so the lookup cannot be the reason for skipping. The first two calls fail on
// the number of arguments.
TEST_F(JavaBridgeTest, CallsThatDoNotFitTheSignatureAreSkipped) {
    FakeJava java;
    java.addMethod({"org/example/A", "m", "(Ljava/lang/String;)V"});
    java.addMethod({"org/example/A", "n", "(I)V"});
    StoredVm stored(java.vm());

    EXPECT_FALSE(bridge.callStatic("org/example/A", "m", "(Ljava/lang/String;)V", {}));
    EXPECT_FALSE(bridge.callStatic("org/example/A", "m", "(Ljava/lang/String;)V", {"a", "b"}));
    EXPECT_FALSE(bridge.callStatic("org/example/A", "n", "(I)V", {"1"}));
    EXPECT_FALSE(bridge.callStatic("org/example/A", "m", "broken", {"1"}));
    EXPECT_TRUE(java.calls.empty());
    EXPECT_EQ(engine.countLines("takes 1 arguments, 0 given"), 1);
    EXPECT_EQ(engine.countLines("takes 1 arguments, 2 given"), 1);
    // One is "(I)V", which is well formed but takes something other than a string; the other is
    // "broken", which does not parse at all.
    EXPECT_EQ(engine.countLines("unsupported signature"), 2);
}

TEST_F(JavaBridgeTest, AnExceptionFromJavaIsClearedAndLogged) {
    FakeJava java;
    java.addMethod({"org/example/A", "boom", "(Ljava/lang/String;)V", true});
    StoredVm stored(java.vm());
    EXPECT_FALSE(bridge.callStatic("org/example/A", "boom", "(Ljava/lang/String;)V", {"x"}));
    // The method did run, so a false result does not mean that Java was never reached.
    EXPECT_EQ(java.calls.size(), 1u);
    EXPECT_FALSE(java.exceptionPending);
    EXPECT_EQ(engine.countLines("org/example/A.boom threw an exception"), 1);
    // The class and string references must be released on the exception path too.
    EXPECT_TRUE(java.liveRefs.empty());
}

TEST_F(JavaBridgeTest, AThreadOutsideJavaIsAttachedForTheCallOnly) {
    FakeJava java;
    java.addMethod({"org/example/A", "m", "()V"});
    // Makes the fake report the calling thread as unknown to the VM. The attach must be matched by
    // one detach, since the bridge did the attaching itself.
    java.threadAttached = false;
    StoredVm stored(java.vm());
    EXPECT_TRUE(bridge.callStatic("org/example/A", "m", "()V"));
    EXPECT_EQ(java.attaches, 1);
    EXPECT_EQ(java.detaches, 1);
    EXPECT_EQ(java.calls.size(), 1u);
}

TEST_F(JavaBridgeTest, MessageBoxIsReportedLoggedAndPresented) {
    engine::MessageBox box(engine.events());
    // No presenter is set yet, so this box is reported and logged but not shown. It is not kept
    // for later either: the presenter receives only the second one.
    box.show("AdColony ad Available", "Title");
    std::vector<std::pair<std::string, std::string>> shown;
    box.setPresenter([&](const std::string& text, const std::string& title) {
        shown.emplace_back(text, title);
    });
    box.show("AdColony Video Compelte", "Done");

    auto boxes = engine.events().eventsOfType("messageBox");
    ASSERT_EQ(boxes.size(), 2u);
    // The event carries the text alone; the title goes only to the presenter.
    EXPECT_EQ(boxes[0].fields.dump(), R"({"text":"AdColony ad Available"})");
    EXPECT_EQ(boxes[1].fields.dump(), R"({"text":"AdColony Video Compelte"})");
    EXPECT_EQ(engine.countLines("message box: AdColony ad Available"), 1);
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{
                         {"AdColony Video Compelte", "Done"}}));
}

} // namespace
