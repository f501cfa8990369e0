#pragma once

// A stand-in for the Java VM whose one class has a static byte[] read(String), as the host's
// packaged content reader has: it serves the files it is given (or a folder's), records every
// name asked for, and notes any exception left pending and any reference left behind.

#include "engine/platform/JavaBridge.h"

#include <jni.h>

#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fake_java {

class FakeJava {
public:
    FakeJava() {
        env_.FindClass = &FakeJava::findClass;
        env_.GetStaticMethodID = &FakeJava::getStaticMethodID;
        env_.NewStringUTF = &FakeJava::newStringUTF;
        env_.DeleteLocalRef = &FakeJava::deleteLocalRef;
        env_.NewGlobalRef = &FakeJava::newGlobalRef;
        env_.DeleteGlobalRef = &FakeJava::deleteGlobalRef;
        env_.CallStaticObjectMethodA = &FakeJava::callStaticObjectMethodA;
        env_.GetArrayLength = &FakeJava::getArrayLength;
        env_.GetByteArrayRegion = &FakeJava::getByteArrayRegion;
        env_.ExceptionCheck = &FakeJava::exceptionCheck;
        env_.ExceptionClear = &FakeJava::exceptionClear;
        vm_.GetEnv = &FakeJava::getEnv;
        vm_.AttachCurrentThread = &FakeJava::attachCurrentThread;
        vm_.DetachCurrentThread = &FakeJava::detachCurrentThread;
        envHolder_.env.functions = &env_;
        envHolder_.owner = this;
        vmHolder_.vm.functions = &vm_;
        vmHolder_.owner = this;
    }
    JavaVM* vm() { return &vmHolder_.vm; }

    std::string className = "com/example/Assets";
    std::string methodSignature = "(Ljava/lang/String;)[B";
    std::map<std::string, std::string> files; // what read() returns; absent: null
    std::string folder; // when set, read() returns the files of this folder on disk instead
    std::set<std::string> throwingNames; // read() throws for these
    std::vector<std::string> reads;      // every name read() was called with
    bool threadAttached = true;
    int attaches = 0, detaches = 0, refsLiveAtDetach = 0;
    bool exceptionPending = false;
    int exceptionsCleared = 0;
    bool callWhilePending = false; // a JNI call made with an exception pending
    uint64_t bytesCopied = 0;
    std::set<jobject> localRefs, globalRefs;

private:
    struct Env {
        JNIEnv env;
        FakeJava* owner;
    };
    struct Vm {
        JavaVM vm;
        FakeJava* owner;
    };
    static FakeJava& of(JNIEnv* env) {
        FakeJava& f = *reinterpret_cast<Env*>(env)->owner;
        return f;
    }
    static FakeJava& of(JavaVM* vm) { return *reinterpret_cast<Vm*>(vm)->owner; }
    // Every call but the exception ones must find no exception pending.
    static FakeJava& calling(JNIEnv* env) {
        FakeJava& f = of(env);
        f.callWhilePending |= f.exceptionPending;
        return f;
    }
    jobject newRef(std::string text) {
        handles_.emplace_back();
        auto handle = reinterpret_cast<jobject>(&handles_.back());
        texts_[handle] = std::move(text);
        localRefs.insert(handle);
        return handle;
    }

    static jint JNICALL getEnv(JavaVM* vm, void** env, jint) {
        FakeJava& f = of(vm);
        if (!f.threadAttached)
            return JNI_EDETACHED;
        *env = &f.envHolder_.env;
        return JNI_OK;
    }
    static jint JNICALL attachCurrentThread(JavaVM* vm, void** env, void*) {
        FakeJava& f = of(vm);
        ++f.attaches;
        *env = &f.envHolder_.env;
        return JNI_OK;
    }
    static jint JNICALL detachCurrentThread(JavaVM* vm) {
        FakeJava& f = of(vm);
        ++f.detaches;
        f.refsLiveAtDetach += int(f.localRefs.size());
        return JNI_OK;
    }
    static jclass JNICALL findClass(JNIEnv* env, const char* name) {
        FakeJava& f = calling(env);
        if (f.className == name)
            return static_cast<jclass>(f.newRef(name));
        f.exceptionPending = true; // NoClassDefFoundError
        return nullptr;
    }
    static jmethodID JNICALL getStaticMethodID(JNIEnv* env, jclass, const char* name,
                                               const char* sig) {
        FakeJava& f = calling(env);
        if (std::string(name) == "read" && f.methodSignature == sig)
            return reinterpret_cast<jmethodID>(&f);
        f.exceptionPending = true; // NoSuchMethodError
        return nullptr;
    }
    static jstring JNICALL newStringUTF(JNIEnv* env, const char* utf) {
        return static_cast<jstring>(calling(env).newRef(utf));
    }
    static void JNICALL deleteLocalRef(JNIEnv* env, jobject ref) { of(env).localRefs.erase(ref); }
    static jobject JNICALL newGlobalRef(JNIEnv* env, jobject ref) {
        FakeJava& f = calling(env);
        f.globalRefs.insert(ref);
        return ref;
    }
    static void JNICALL deleteGlobalRef(JNIEnv* env, jobject ref) { of(env).globalRefs.erase(ref); }
    static jobject JNICALL callStaticObjectMethodA(JNIEnv* env, jclass, jmethodID,
                                                   const jvalue* args) {
        FakeJava& f = calling(env);
        const std::string name = f.texts_.at(args[0].l);
        f.reads.push_back(name);
        if (f.throwingNames.count(name)) {
            f.exceptionPending = true;
            return nullptr;
        }
        if (!f.folder.empty()) {
            std::ifstream in(f.folder + "/" + name, std::ios::binary);
            if (!in)
                return nullptr;
            return f.newRef(std::string(std::istreambuf_iterator<char>(in), {}));
        }
        auto found = f.files.find(name);
        if (found == f.files.end())
            return nullptr;
        return f.newRef(found->second);
    }
    static jsize JNICALL getArrayLength(JNIEnv* env, jarray array) {
        return jsize(calling(env).texts_.at(array).size());
    }
    static void JNICALL getByteArrayRegion(JNIEnv* env, jbyteArray array, jsize start, jsize len,
                                           jbyte* into) {
        FakeJava& f = calling(env);
        const std::string& bytes = f.texts_.at(array);
        if (start < 0 || len < 0 || size_t(start) + size_t(len) > bytes.size()) {
            f.exceptionPending = true; // ArrayIndexOutOfBoundsException
            return;
        }
        std::memcpy(into, bytes.data() + start, size_t(len));
        f.bytesCopied += uint64_t(len);
    }
    static jboolean JNICALL exceptionCheck(JNIEnv* env) { return of(env).exceptionPending; }
    static void JNICALL exceptionClear(JNIEnv* env) {
        FakeJava& f = of(env);
        f.exceptionsCleared += f.exceptionPending;
        f.exceptionPending = false;
    }

    JNINativeInterface_ env_{};
    JNIInvokeInterface_ vm_{};
    Env envHolder_{};
    Vm vmHolder_{};
    std::deque<char> handles_;
    std::map<jobject, std::string> texts_;
};

// Stores a VM for one test and takes it away again: the stored VM is process state.
struct StoredVm {
    explicit StoredVm(JavaVM* vm) { engine::JavaBridge::storeJavaVM(vm); }
    ~StoredVm() { engine::JavaBridge::storeJavaVM(nullptr); }
};

} // namespace fake_java
