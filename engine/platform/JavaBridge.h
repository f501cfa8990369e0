#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace engine {

class EventStream;

// Calls static Java methods by class, name and JNI signature. Every call is reported as a "java"
// event. With no Java VM stored (desktop, simulator) or a method that cannot be found, the call
// is logged and skipped.
class JavaBridge {
public:
    explicit JavaBridge(EventStream& events) : events_(events) {}

    // The library's load hook stores the VM here; null means there is no Java side.
    static void storeJavaVM(JavaVM* vm);
    static JavaVM* javaVM();

    // Calls a static method whose arguments are all strings (or none), as the signature says.
    // Returns false when the call was skipped. A method returning an object has its result
    // released at once. logTag, when given, is used for the "Failed to find static method of"
    // line.
    bool callStatic(const std::string& className, const std::string& method,
                    const std::string& signature, const std::vector<std::string>& args = {},
                    const char* logTag = nullptr);

private:
    EventStream& events_;
};

} // namespace engine
