#pragma once

#include <string>

namespace engine {

// What a JNI method signature such as "(Ljava/lang/String;)V" says about a call: how many
// arguments it takes, whether they are all strings, and what it returns.
struct JniSignature {
    static JniSignature parse(const std::string& signature);

    bool valid = false; // a well-formed "(arguments)return" signature
    int argumentCount = 0;
    bool onlyStrings = true; // every argument is a java.lang.String (true for none)
    char returnKind = '\0';  // 'V' for void, 'L' for any object or array, else the primitive letter
};

} // namespace engine
