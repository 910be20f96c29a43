// Private to the render module: a linked GLSL program and its uniforms.
#pragma once

#include "render/backend/GlApi.h"

#include <string>

#include "core/Math.h"

namespace engine::render {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False, with the compiler's log in error, when a stage fails to compile or link. A program
    // linked before by the same driver is read back from $XDG_CACHE_HOME/brawler instead.
    bool build(const char* vertexSource, const char* fragmentSource, std::string& error);
    bool fromCache() const { return fromCache_; }
    void use() const { glUseProgram(id_); }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

    static void set(GLint location, const Mat4& m);
    static void set(GLint location, Vec3 v) { glUniform3f(location, v.x, v.y, v.z); }
    static void set(GLint location, Vec2 v) { glUniform2f(location, v.x, v.y); }
    static void set(GLint location, float f) { glUniform1f(location, f); }
    static void set(GLint location, int i) { glUniform1i(location, i); }

  private:
    GLuint id_ = 0;
    bool fromCache_ = false;
};

}  // namespace engine::render
