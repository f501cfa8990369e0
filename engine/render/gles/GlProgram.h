#pragma once

#include <string>

namespace engine {

// A linked GLSL ES program of a vertex and a fragment shader, deleted with the object. Made on
// the GL context that is current, and valid only while that context lives.
class GlProgram {
public:
    GlProgram(const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool isValid() const { return program_ != 0; }
    // The context it was made on is gone, and its name may already mean something else on the
    // new one: let go of it without deleting.
    void forget() { program_ = 0; }
    unsigned id() const { return program_; }
    int attribute(const char* name) const;
    int uniform(const char* name) const;
    // Why compiling or linking failed; empty when it did not.
    const std::string& error() const { return error_; }

private:
    unsigned compile(unsigned kind, const char* source);

    unsigned program_ = 0;
    std::string error_;
};

} // namespace engine
