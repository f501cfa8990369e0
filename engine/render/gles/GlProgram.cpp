/*
 * Builds a GL program in the constructor and signals failure through state, not exceptions:
 * program_ stays 0 and error_ holds the first reason. Shaders live only until linking is done, and
 * each early exit deletes what was made up to then. Lookups on a program that failed or was
 * forgotten answer -1.
 */
#include "engine/render/gles/GlProgram.h"

#include <GLES2/gl2.h>

#include <vector>

namespace engine {

namespace {

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating zero in the length, so 1 means an empty log just as 0 does.
    if (length <= 1)
        return "no message";
    std::vector<char> text(static_cast<size_t>(length));
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

} // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource) {
    GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
    // The fragment shader is not tried after a failed vertex shader, so error_ keeps the vertex
    // shader's message.
    GLuint fragment = vertex ? compile(GL_FRAGMENT_SHADER, fragmentSource) : 0;
    if (!vertex || !fragment) {
        // Only the vertex shader can be left over here: compile() deletes a shader that fails.
        if (vertex)
            glDeleteShader(vertex);
        return;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // The program keeps what it needs; the shaders go once it is linked.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        // The log belongs to the program object and must be read before the deletion.
        error_ = "link: " + infoLog(program, true);
        glDeleteProgram(program);
        return;
    }
    program_ = program;
}

GlProgram::~GlProgram() {
    if (program_)
        glDeleteProgram(program_);
}

GLuint GlProgram::compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    if (!shader) {
        error_ = "no shader object";
        return 0;
    }
    // A null length array tells GL that the source ends at its terminating zero.
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        error_ = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                 " shader: " + infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// GL also answers -1 for a name that is not an active attribute, so callers cannot tell that from
// an invalid program.
int GlProgram::attribute(const char* name) const {
    return program_ ? glGetAttribLocation(program_, name) : -1;
}

int GlProgram::uniform(const char* name) const {
    return program_ ? glGetUniformLocation(program_, name) : -1;
}

} // namespace engine
