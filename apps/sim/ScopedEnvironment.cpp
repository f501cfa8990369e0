/*
 * Saves the variable's old value before replacing it, with a separate flag because a variable can
 * be set and yet empty.
 */
#include "ScopedEnvironment.h"

#include <cstdlib>

ScopedEnvironment::ScopedEnvironment(std::string name, const std::string& value)
    : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) {
        // Copied at once, since setenv may invalidate the pointer from getenv.
        previous_ = old;
        hadPrevious_ = true;
    }
    setenv(name_.c_str(), value.c_str(), 1);
}

ScopedEnvironment::~ScopedEnvironment() {
    if (hadPrevious_)
        setenv(name_.c_str(), previous_.c_str(), 1);
    else
        unsetenv(name_.c_str());
}
