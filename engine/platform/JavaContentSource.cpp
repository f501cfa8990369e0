#include "engine/platform/JavaContentSource.h"

#include "engine/base/ContentStream.h"
#include "engine/base/Log.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaLocalRef.h"
#include "engine/platform/JavaThreadEnv.h"

#include <algorithm>

namespace engine {
namespace {

// A byte array the Java reader returned, copied out piece by piece on demand. It keeps the
// thread's environment (and so its local reference) for as long as it is read.
class ByteArrayStream : public ContentStream {
public:
    ByteArrayStream(std::unique_ptr<JavaThreadEnv> env, jbyteArray array, std::string name)
        : env_(std::move(env)), array_(env_->get(), array), name_(std::move(name)),
          size_(uint64_t(env_->get()->GetArrayLength(array))) {}

    uint64_t size() const override { return size_; }
    bool read(unsigned char* into, size_t capacity, size_t& got) override {
        const uint64_t left = size_ - offset_;
        got = size_t(std::min<uint64_t>(left, capacity));
        if (got == 0)
            return true;
        JNIEnv* env = env_->get();
        env->GetByteArrayRegion(static_cast<jbyteArray>(array_.get()), jsize(offset_), jsize(got),
                                reinterpret_cast<jbyte*>(into));
        if (env_->clearException()) {
            log("content: copying \"%s\" from the Java side failed", name_.c_str());
            return false;
        }
        offset_ += got;
        return true;
    }

private:
    std::unique_ptr<JavaThreadEnv> env_; // outlives the reference below
    JavaLocalRef array_;
    std::string name_;
    uint64_t size_;
    uint64_t offset_ = 0;
};

// Whether NewStringUTF may be handed the name: the VM takes modified UTF-8 only, and a checking
// VM ends the process on anything else. Plain UTF-8 of one to three bytes a character is the
// same in both; four-byte characters and broken sequences are not.
bool isPlainUtf8(const std::string& name) {
    for (size_t i = 0; i < name.size();) {
        const unsigned char lead = static_cast<unsigned char>(name[i]);
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : 0;
        if (length == 0 || i + length > name.size())
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(name[i + k]) & 0xc0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

} // namespace

JavaContentSource::JavaContentSource(std::string className) : className_(std::move(className)) {}

void JavaContentSource::logOnce(const char* text) {
    unusable_ = true;
    if (saidUnusable_)
        return;
    saidUnusable_ = true;
    log("content: %s; no content can be read", text);
}

// The class is looked up for every read and no global reference is kept: nothing is left for a
// destructor to hand back to a VM that may already be gone when the process ends.
jbyteArray JavaContentSource::callReader(JNIEnv* env, const std::string& name) {
    JavaLocalRef found(env, env->FindClass(className_.c_str()));
    jmethodID read = nullptr;
    if (found.get())
        read = env->GetStaticMethodID(static_cast<jclass>(found.get()), kMethod, kSignature);
    if (!read) {
        env->ExceptionClear();
        const std::string text =
            "the Java side has no " + className_ + "." + kMethod + " " + kSignature;
        logOnce(text.c_str());
        return nullptr;
    }
    if (!isPlainUtf8(name)) {
        log("content: the name \"%s\" is not UTF-8 the Java side can take; taken as missing",
            name.c_str());
        return nullptr;
    }
    JavaLocalRef javaName(env, env->NewStringUTF(name.c_str()));
    if (!javaName.get()) {
        env->ExceptionClear();
        log("content: the name \"%s\" could not be handed to the Java side", name.c_str());
        return nullptr;
    }
    jvalue argument;
    argument.l = javaName.get();
    jobject bytes = env->CallStaticObjectMethodA(static_cast<jclass>(found.get()), read, &argument);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        if (bytes)
            env->DeleteLocalRef(bytes);
        log("content: reading \"%s\" through the Java side threw an exception; taken as missing",
            name.c_str());
        return nullptr;
    }
    answered_ = true;
    return static_cast<jbyteArray>(bytes);
}

std::optional<uint64_t> JavaContentSource::sizeOf(const std::string& name) {
    auto known = sizes_.find(name);
    if (known != sizes_.end())
        return known->second;
    answered_ = false;
    std::unique_ptr<ContentStream> stream = open(name);
    if (!answered_)
        return std::nullopt; // the reader gave no answer (it threw, or there is none): ask again
    std::optional<uint64_t> size;
    if (stream)
        size = stream->size();
    sizes_[name] = size;
    return size;
}

std::unique_ptr<ContentStream> JavaContentSource::open(const std::string& name) {
    if (unusable_)
        return nullptr;
    JavaVM* vm = JavaBridge::javaVM();
    if (!vm) {
        logOnce("there is no Java VM to read the packaged content through");
        return nullptr;
    }
    auto env = std::make_unique<JavaThreadEnv>(vm);
    if (!env->get()) {
        log("content: no Java environment on this thread; \"%s\" cannot be read", name.c_str());
        return nullptr;
    }
    jbyteArray bytes = callReader(env->get(), name);
    if (!bytes)
        return nullptr;
    return std::make_unique<ByteArrayStream>(std::move(env), bytes, name);
}

} // namespace engine
