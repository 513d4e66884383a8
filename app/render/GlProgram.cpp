/*
 * Compiles a vertex and a fragment shader and links them, handing back the driver's log with the
 * stage and program name when a step fails. Build() calls Compile() for each stage and deletes
 * what it has already created on each failing path. A failed link resets _id to 0, so the
 * destructor has nothing to delete. A GL context must be current for the build and for the
 * release.
 */
#include "app/render/GlProgram.h"

#include <vector>

namespace App {
namespace {

GLuint Compile(GLenum type, const char* source, std::string& log) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed byte keeps the text terminated when the driver reports an empty log.
        std::vector<char> text(static_cast<size_t>(std::max(length, 1)));
        glGetShaderInfoLog(s, length, nullptr, text.data());
        log = text.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

GlProgram::~GlProgram() {
    if (_id) glDeleteProgram(_id);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                      std::string& error) {
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
    if (!vs) {
        error = std::string("vertex shader '") + name + "': " + log;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string("fragment shader '") + name + "': " + log;
        return false;
    }
    _id = glCreateProgram();
    glAttachShader(_id, vs);
    glAttachShader(_id, fs);
    glLinkProgram(_id);
    // An attached shader is only marked for deletion and goes away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(_id, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<size_t>(std::max(length, 1)));
        glGetProgramInfoLog(_id, length, nullptr, text.data());
        error = std::string("program '") + name + "': " + text.data();
        glDeleteProgram(_id);
        _id = 0;
        return false;
    }
    return true;
}

} // namespace App
