#pragma once

#include <jni.h>

namespace engine {

// A JNI local reference released when it goes out of scope, so repeated calls from a thread that
// stays in native code never fill its reference table.
class JavaLocalRef {
public:
    JavaLocalRef(JNIEnv* env, jobject ref) : env_(env), ref_(ref) {}
    ~JavaLocalRef() {
        if (ref_)
            env_->DeleteLocalRef(ref_);
    }
    JavaLocalRef(JavaLocalRef&& other) noexcept : env_(other.env_), ref_(other.ref_) {
        other.ref_ = nullptr;
    }
    JavaLocalRef(const JavaLocalRef&) = delete;
    JavaLocalRef& operator=(const JavaLocalRef&) = delete;
    JavaLocalRef& operator=(JavaLocalRef&&) = delete;

    jobject get() const { return ref_; }

private:
    JNIEnv* env_;
    jobject ref_;
};

} // namespace engine
