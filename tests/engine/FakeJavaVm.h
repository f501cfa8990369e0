#pragma once

// What every stand-in Java VM of the tests shares: a JNIEnv and a JavaVM whose function tables
// lead back to the fake, a calling thread that is attached or not (attaches and detaches
// counted), references as distinct handles that each carry a text, and an exception that stays
// pending until it is cleared, with any call made meanwhile noted (a real VM does not allow one).
// Each fake fills in the JNI functions its own code under test calls.

#include <jni.h>

#include <deque>
#include <map>
#include <set>
#include <string>

namespace fake_java {

class FakeJavaVm {
public:
    FakeJavaVm(const FakeJavaVm&) = delete;
    FakeJavaVm& operator=(const FakeJavaVm&) = delete;
    virtual ~FakeJavaVm() = default;

    JavaVM* vm() { return &vm_.vm; }
    JNIEnv* env() { return &env_.env; }

    bool threadAttached = true;
    int attaches = 0, detaches = 0;
    bool exceptionPending = false;
    int exceptionsCleared = 0;
    int callsWithExceptionPending = 0;
    std::set<jobject> liveRefs; // handed out and not deleted yet

protected:
    FakeJavaVm() {
        envTable_.GetJavaVM = &FakeJavaVm::getJavaVM;
        envTable_.ExceptionCheck = &FakeJavaVm::exceptionCheck;
        envTable_.ExceptionClear = &FakeJavaVm::exceptionClear;
        vmTable_.GetEnv = &FakeJavaVm::getEnv;
        vmTable_.AttachCurrentThread = &FakeJavaVm::attachCurrentThread;
        vmTable_.DetachCurrentThread = &FakeJavaVm::detachCurrentThread;
        env_.env.functions = &envTable_;
        env_.owner = this;
        vm_.vm.functions = &vmTable_;
        vm_.owner = this;
    }

    // The table a fake adds its own functions to.
    JNINativeInterface_& functions() { return envTable_; }

    // The fake behind a callback's env.
    template <class Fake> static Fake& of(JNIEnv* env) {
        return static_cast<Fake&>(*reinterpret_cast<Env*>(env)->owner);
    }
    // The same, for a call that must find no exception pending.
    template <class Fake> static Fake& calling(JNIEnv* env) {
        Fake& fake = of<Fake>(env);
        fake.callsWithExceptionPending += fake.exceptionPending;
        return fake;
    }

    jobject newRef(std::string text) {
        handles_.emplace_back();
        auto handle = reinterpret_cast<jobject>(&handles_.back());
        texts_[handle] = std::move(text);
        liveRefs.insert(handle);
        return handle;
    }
    const std::string& textOf(jobject ref) const { return texts_.at(ref); }

    // Called as the thread detaches, before the detach is counted.
    virtual void detaching() {}

private:
    // JNI hands the callbacks the env or vm pointer; each sits first in a standard-layout
    // struct that leads back to the fake.
    struct Env {
        JNIEnv env;
        FakeJavaVm* owner;
    };
    struct Vm {
        JavaVM vm;
        FakeJavaVm* owner;
    };
    static FakeJavaVm& of(JavaVM* vm) { return *reinterpret_cast<Vm*>(vm)->owner; }

    static jint JNICALL getJavaVM(JNIEnv* env, JavaVM** vm) {
        *vm = of<FakeJavaVm>(env).vm();
        return JNI_OK;
    }
    static jint JNICALL getEnv(JavaVM* vm, void** env, jint) {
        FakeJavaVm& fake = of(vm);
        if (!fake.threadAttached)
            return JNI_EDETACHED;
        *env = fake.env();
        return JNI_OK;
    }
    static jint JNICALL attachCurrentThread(JavaVM* vm, void** env, void*) {
        FakeJavaVm& fake = of(vm);
        ++fake.attaches;
        *env = fake.env();
        return JNI_OK;
    }
    static jint JNICALL detachCurrentThread(JavaVM* vm) {
        FakeJavaVm& fake = of(vm);
        fake.detaching();
        ++fake.detaches;
        return JNI_OK;
    }
    static jboolean JNICALL exceptionCheck(JNIEnv* env) {
        return of<FakeJavaVm>(env).exceptionPending;
    }
    static void JNICALL exceptionClear(JNIEnv* env) {
        FakeJavaVm& fake = of<FakeJavaVm>(env);
        fake.exceptionsCleared += fake.exceptionPending;
        fake.exceptionPending = false;
    }

    JNINativeInterface_ envTable_{};
    JNIInvokeInterface_ vmTable_{};
    Env env_{};
    Vm vm_{};
    std::deque<char> handles_; // stable addresses: each one a distinct reference
    std::map<jobject, std::string> texts_;
};

} // namespace fake_java
