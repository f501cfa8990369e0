#pragma once

#include "engine/base/ContentSource.h"

#include <jni.h>

#include <map>

namespace engine {

// The content packaged with the host application, read through the Java side: a static method
// read(String) of the given class returns the bytes of a content file, or null when there is
// none. With no Java VM, or no such method, it reads nothing and says so once. A Java exception
// thrown by the reader is cleared and logged, and the file counts as missing.
class JavaContentSource : public ContentSource {
public:
    // "com/example/Assets": the class whose static byte[] read(String) gives the files.
    explicit JavaContentSource(std::string className);

    static constexpr const char* kMethod = "read";
    static constexpr const char* kSignature = "(Ljava/lang/String;)[B";

    const std::string& folder() const override { return noFolder_; }
    std::string pathOf(const std::string&) const override { return {}; }
    // Packaged content does not change while the game runs: the reader's answer for a name is
    // kept (a throw is no answer).
    std::optional<uint64_t> sizeOf(const std::string& name) override;
    std::unique_ptr<ContentStream> open(const std::string& name) override;

private:
    // The reader's answer for a name as a local reference, null when missing, when it threw or
    // when there is no reader.
    jbyteArray callReader(JNIEnv* env, const std::string& name);
    void logOnce(const char* text);

    std::string className_;
    std::string noFolder_;
    bool unusable_ = false;
    bool answered_ = false; // the last call of the reader returned, with bytes or null
    bool saidUnusable_ = false;
    std::map<std::string, std::optional<uint64_t>> sizes_;
};

} // namespace engine
