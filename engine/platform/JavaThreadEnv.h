#pragma once

#include <jni.h>

namespace engine {

// The calling thread's JNI environment for as long as this lives: a thread that is not a Java
// thread yet is attached for the while and detached again afterwards. get() is null when the VM
// gives no environment.
class JavaThreadEnv {
public:
    explicit JavaThreadEnv(JavaVM* vm);
    ~JavaThreadEnv();
    JavaThreadEnv(const JavaThreadEnv&) = delete;
    JavaThreadEnv& operator=(const JavaThreadEnv&) = delete;

    JNIEnv* get() const { return env_; }
    // A pending Java exception would make every later JNI call undefined: cleared at once.
    // True when there was one.
    bool clearException() const;

private:
    JavaVM* vm_;
    JNIEnv* env_ = nullptr;
    bool attached_ = false;
};

} // namespace engine
