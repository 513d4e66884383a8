#pragma once
// A linked GLSL program; compile and link errors come back as text.

#include "app/render/Gl.h"

#include <string>

namespace App {

class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
    void Use() const { glUseProgram(_id); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(_id, name); }
    GLuint Id() const { return _id; }

private:
    GLuint _id = 0;
};

} // namespace App
