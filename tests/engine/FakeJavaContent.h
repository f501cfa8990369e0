#pragma once

// A stand-in for the Java VM whose one class has a static byte[] read(String), as the host's
// packaged content reader has: it serves the files it is given (or a folder's), records every
// name asked for, and notes any exception left pending and any reference left behind.

#include "FakeJavaVm.h"

#include "engine/platform/JavaBridge.h"

#include <jni.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fake_java {

class FakeJava : public FakeJavaVm {
public:
    FakeJava() {
        JNINativeInterface_& f = functions();
        f.FindClass = &FakeJava::findClass;
        f.GetStaticMethodID = &FakeJava::getStaticMethodID;
        f.NewStringUTF = &FakeJava::newStringUTF;
        f.DeleteLocalRef = &FakeJava::deleteLocalRef;
        f.NewGlobalRef = &FakeJava::newGlobalRef;
        f.DeleteGlobalRef = &FakeJava::deleteGlobalRef;
        f.CallStaticObjectMethodA = &FakeJava::callStaticObjectMethodA;
        f.GetArrayLength = &FakeJava::getArrayLength;
        f.GetByteArrayRegion = &FakeJava::getByteArrayRegion;
    }

    std::string className = "com/example/Assets";
    std::string methodSignature = "(Ljava/lang/String;)[B";
    std::map<std::string, std::string> files; // what read() returns; absent: null
    std::string folder; // when set, read() returns the files of this folder on disk instead
    std::set<std::string> throwingNames; // read() throws for these
    std::vector<std::string> reads;      // every name read() was called with
    int refsLiveAtDetach = 0;
    uint64_t bytesCopied = 0;
    std::set<jobject> globalRefs;

private:
    void detaching() override { refsLiveAtDetach += int(liveRefs.size()); }

    static jclass JNICALL findClass(JNIEnv* env, const char* name) {
        FakeJava& f = calling<FakeJava>(env);
        if (f.className == name)
            return static_cast<jclass>(f.newRef(name));
        f.exceptionPending = true; // NoClassDefFoundError
        return nullptr;
    }
    static jmethodID JNICALL getStaticMethodID(JNIEnv* env, jclass, const char* name,
                                               const char* sig) {
        FakeJava& f = calling<FakeJava>(env);
        if (std::string(name) == "read" && f.methodSignature == sig)
            return reinterpret_cast<jmethodID>(&f);
        f.exceptionPending = true; // NoSuchMethodError
        return nullptr;
    }
    static jstring JNICALL newStringUTF(JNIEnv* env, const char* utf) {
        return static_cast<jstring>(calling<FakeJava>(env).newRef(utf));
    }
    static void JNICALL deleteLocalRef(JNIEnv* env, jobject ref) {
        of<FakeJava>(env).liveRefs.erase(ref);
    }
    static jobject JNICALL newGlobalRef(JNIEnv* env, jobject ref) {
        FakeJava& f = calling<FakeJava>(env);
        f.globalRefs.insert(ref);
        return ref;
    }
    static void JNICALL deleteGlobalRef(JNIEnv* env, jobject ref) {
        of<FakeJava>(env).globalRefs.erase(ref);
    }
    static jobject JNICALL callStaticObjectMethodA(JNIEnv* env, jclass, jmethodID,
                                                   const jvalue* args) {
        FakeJava& f = calling<FakeJava>(env);
        const std::string name = f.textOf(args[0].l);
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
        return jsize(calling<FakeJava>(env).textOf(array).size());
    }
    static void JNICALL getByteArrayRegion(JNIEnv* env, jbyteArray array, jsize start, jsize len,
                                           jbyte* into) {
        FakeJava& f = calling<FakeJava>(env);
        const std::string& bytes = f.textOf(array);
        if (start < 0 || len < 0 || size_t(start) + size_t(len) > bytes.size()) {
            f.exceptionPending = true; // ArrayIndexOutOfBoundsException
            return;
        }
        std::memcpy(into, bytes.data() + start, size_t(len));
        f.bytesCopied += uint64_t(len);
    }
};

// Stores a VM for one test and takes it away again: the stored VM is process state.
struct StoredVm {
    explicit StoredVm(JavaVM* vm) { engine::JavaBridge::storeJavaVM(vm); }
    ~StoredVm() { engine::JavaBridge::storeJavaVM(nullptr); }
};

} // namespace fake_java
