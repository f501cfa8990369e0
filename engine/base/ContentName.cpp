/*
 * Checks a content name as text alone, without touching the disk, and returns the reason to refuse
 * it or an empty string.
 */
#include "engine/base/ContentName.h"

namespace engine {
namespace {

bool hasParentComponent(const std::string& name) {
    size_t start = 0;
    for (;;) {
        const size_t slash = name.find('/', start);
        const size_t end = slash == std::string::npos ? name.size() : slash;
        // The whole component is compared, so "a/../b" is caught at its second component while
        // "a..b" passes.
        if (name.compare(start, end - start, "..") == 0)
            return true;
        if (slash == std::string::npos)
            return false;
        start = slash + 1;
    }
}

} // namespace

std::string ContentName::whyOutside(const std::string& name) {
    if (name.find('\0') != std::string::npos)
        return "it holds a NUL byte";
    if (!name.empty() && name.front() == '/')
        return "it is an absolute path";
    if (hasParentComponent(name))
        return "it has a \"..\" component";
    return {};
}

} // namespace engine
