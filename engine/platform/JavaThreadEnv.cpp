/*
 * Asks the VM for the thread's environment and attaches the thread only when it is detached,
 * noting that in attached_ for the destructor.
 */
#include "engine/platform/JavaThreadEnv.h"

namespace engine {

JavaThreadEnv::JavaThreadEnv(JavaVM* vm) : vm_(vm) {
    if (!vm_)
        return;
    const jint got = vm_->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_6);
    if (got == JNI_EDETACHED) {
        if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env_), nullptr) == JNI_OK)
            attached_ = true;
        else
            env_ = nullptr;
    } else if (got != JNI_OK) {
        env_ = nullptr;
    }
}

JavaThreadEnv::~JavaThreadEnv() {
    // A thread attached beforehand, perhaps by an enclosing JavaThreadEnv, must stay attached for
    // its other users.
    if (attached_)
        vm_->DetachCurrentThread();
}

bool JavaThreadEnv::clearException() const {
    if (!env_ || !env_->ExceptionCheck())
        return false;
    env_->ExceptionClear();
    return true;
}

} // namespace engine
