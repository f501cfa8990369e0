#pragma once

#include <memory>
#include <string>

namespace engine {

class ContentSource;

// Where an engine reads its content: a folder on disk, or the host's packaged assets through a
// Java class's static reader, named by javaReader(className) in place of a folder.
namespace ContentLocation {
std::string javaReader(const std::string& className);
std::unique_ptr<ContentSource> open(std::string location);
} // namespace ContentLocation

} // namespace engine
