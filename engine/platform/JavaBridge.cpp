#include "engine/platform/JavaBridge.h"

#include "engine/base/EventStream.h"
#include "engine/base/Log.h"
#include "engine/platform/JavaLocalRef.h"
#include "engine/platform/JavaThreadEnv.h"
#include "engine/platform/JniSignature.h"

namespace engine {
namespace {

// The process's Java VM. JNI hands it over once, in the library's load hook, and it is the same
// for the life of the process: this is the one piece of process state the Java side needs, and
// it has to outlive any engine (the hook runs before the first engine exists).
JavaVM*& storedJavaVM() {
    static JavaVM* vm = nullptr;
    return vm;
}

// A pending Java exception would make every later JNI call undefined: clear it at once.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck())
        return false;
    env->ExceptionClear();
    return true;
}

} // namespace

void JavaBridge::storeJavaVM(JavaVM* vm) {
    storedJavaVM() = vm;
}

JavaVM* JavaBridge::javaVM() {
    return storedJavaVM();
}

bool JavaBridge::callStatic(const std::string& className, const std::string& method,
                            const std::string& signature, const std::vector<std::string>& args,
                            const char* logTag) {
    Json fields = Json::object();
    fields.set("method", method);
    Json argList = Json::array();
    for (const std::string& arg : args)
        argList.push(arg);
    fields.set("args", std::move(argList));
    events_.emit("java", std::move(fields));

    const char* tag = logTag ? logTag : "JavaBridge";
    JavaVM* vm = javaVM();
    if (!vm) {
        log("Java side missing: skipped %s.%s", className.c_str(), method.c_str());
        return false;
    }

    JniSignature parsed = JniSignature::parse(signature);
    if (!parsed.valid || !parsed.onlyStrings ||
        (parsed.returnKind != 'V' && parsed.returnKind != 'L')) {
        logTagged(tag, "unsupported signature %s of %s.%s: skipped", signature.c_str(),
                  className.c_str(), method.c_str());
        return false;
    }
    if (static_cast<size_t>(parsed.argumentCount) != args.size()) {
        logTagged(tag, "%s.%s takes %d arguments, %zu given: skipped", className.c_str(),
                  method.c_str(), parsed.argumentCount, args.size());
        return false;
    }

    JavaThreadEnv threadEnv(vm);
    JNIEnv* env = threadEnv.get();
    if (!env) {
        logTagged(tag, "no Java environment on this thread: skipped %s.%s", className.c_str(),
                  method.c_str());
        return false;
    }

    JavaLocalRef cls(env, env->FindClass(className.c_str()));
    jmethodID id = nullptr;
    if (cls.get())
        id = env->GetStaticMethodID(static_cast<jclass>(cls.get()), method.c_str(),
                                    signature.c_str());
    if (!id) {
        clearException(env);
        logTagged(tag, "Failed to find static method of %s", method.c_str());
        return false;
    }

    std::vector<JavaLocalRef> strings;
    std::vector<jvalue> values(args.size());
    strings.reserve(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        strings.emplace_back(env, env->NewStringUTF(args[i].c_str()));
        if (!strings.back().get()) {
            clearException(env);
            logTagged(tag, "could not pass an argument to %s.%s: skipped", className.c_str(),
                      method.c_str());
            return false;
        }
        values[i].l = strings.back().get();
    }

    jclass target = static_cast<jclass>(cls.get());
    if (parsed.returnKind == 'V') {
        env->CallStaticVoidMethodA(target, id, values.data());
    } else {
        // Nothing the game uses comes back: the result is released at once.
        JavaLocalRef result(env, env->CallStaticObjectMethodA(target, id, values.data()));
    }

    if (clearException(env)) {
        logTagged(tag, "%s.%s threw an exception", className.c_str(), method.c_str());
        return false;
    }
    return true;
}

} // namespace engine
