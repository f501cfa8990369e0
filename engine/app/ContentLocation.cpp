/*
 * Picks the content source from the location string alone: the prefix that javaReader adds selects
 * the Java reader, anything else is a folder path.
 */
#include "engine/app/ContentLocation.h"

#include "engine/base/FolderContentSource.h"
#include "engine/platform/JavaContentSource.h"

namespace engine {

namespace {

constexpr char kJavaPrefix[] = "java:";

} // namespace

std::string ContentLocation::javaReader(const std::string& className) {
    return kJavaPrefix + className;
}

std::unique_ptr<ContentSource> ContentLocation::open(std::string location) {
    // Leaves out the array's terminating zero, 6 - 1 = 5, so substr starts right at the class
    // name.
    const size_t prefix = sizeof kJavaPrefix - 1;
    if (location.compare(0, prefix, kJavaPrefix) == 0)
        return std::make_unique<JavaContentSource>(location.substr(prefix));
    return std::make_unique<FolderContentSource>(std::move(location));
}

} // namespace engine
