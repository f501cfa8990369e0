/*
 * Walks a JNI method signature once from left to right, counting the argument types and noting
 * whether each is the Java string type, then checks that one return type fills the rest. valid
 * turns true only at the very end, so a malformed signature comes back with valid false, though
 * argumentCount may already hold the arguments read before the fault.
 */
#include "engine/platform/JniSignature.h"

#include <cstring>

namespace engine {
namespace {

constexpr const char* kStringType = "Ljava/lang/String;";

// Skips one field type starting at pos; returns false when there is none.
bool skipType(const std::string& s, size_t& pos) {
    if (pos >= s.size())
        return false;
    char c = s[pos];
    if (std::strchr("ZBCSIJFD", c)) {
        ++pos;
        return true;
    }
    if (c == '[') {
        ++pos;
        return skipType(s, pos);
    }
    if (c == 'L') {
        size_t end = s.find(';', pos);
        if (end == std::string::npos || end == pos + 1)
            return false;
        pos = end + 1;
        return true;
    }
    return false;
}

} // namespace

JniSignature JniSignature::parse(const std::string& signature) {
    JniSignature result;
    if (signature.empty() || signature[0] != '(')
        return result;
    size_t pos = 1;
    while (pos < signature.size() && signature[pos] != ')') {
        size_t start = pos;
        if (!skipType(signature, pos))
            return result;
        ++result.argumentCount;
        if (signature.compare(start, pos - start, kStringType) != 0)
            result.onlyStrings = false;
    }
    if (pos >= signature.size())
        return result; // no closing parenthesis
    ++pos;
    if (pos >= signature.size())
        return result; // no return type
    char kind = signature[pos];
    if (kind == 'V') {
        ++pos;
    } else if (!skipType(signature, pos)) {
        return result;
    }
    if (pos != signature.size())
        return result;
    // An array return such as "[I" is reported as 'L', since JNI treats arrays as objects and
    // returns them through the same call.
    result.returnKind = (kind == '[') ? 'L' : kind;
    result.valid = true;
    return result;
}

} // namespace engine
