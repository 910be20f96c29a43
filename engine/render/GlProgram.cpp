/*
 * Compiles and links a vertex and a fragment shader into the GL program that GlProgram owns,
 * reporting failures as text. build compiles both stages, then links them, and id_ is 0 again
 * after a failed link. All of this needs a current GL context, the destructor included.
 */
#include "render/GlProgram.h"

#include <glm/gtc/type_ptr.hpp>
#include <string_view>

namespace engine::render {
namespace {

// True when the status is set; otherwise the object's log, after what, goes to error. Shaders and
// programs share the shape of these calls, not the functions.
template <typename GetIv, typename GetLog>
bool succeeded(GLuint object, GLenum status, GetIv getIv, GetLog getLog, const char* what,
               std::string& error) {
    GLint ok = 0;
    getIv(object, status, &ok);
    if (ok) return true;
    // A longer log is cut to fit, terminator included.
    char log[2048] = {};
    getLog(object, sizeof log, nullptr, log);
    error = std::string(what) + log;
    return false;
}

GLuint compileStage(GLenum stage, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    // Sources are written once, with the desktop's version line; the platform's takes its place.
    const std::string_view desktopVersion = gl::kSourceVersion;
    // GLSL wants the version line ahead of other code, so the platform's is the first part and the
    // source's own is skipped by its length. The null lengths below mean both parts are
    // null-terminated.
    const char* parts[] = {gl::kPlatformVersion, source};
    if (std::string_view(source).starts_with(desktopVersion)) parts[1] = source + desktopVersion.size();
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    if (!succeeded(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog,
                   stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ", error)) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

int gl::contextVersion() {
#if BRAWLER_GLES
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // Version 3.2 becomes 32, the same form epoxy_gl_version returns.
    return major * 10 + minor;
#else
    return epoxy_gl_version();
#endif
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    const GLuint vs = compileStage(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    const GLuint fs = compileStage(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // The shaders are still attached, so GL only marks them here and frees them along with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (!succeeded(id_, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, "link: ", error)) {
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    return true;
}

void GlProgram::set(GLint location, const Mat4& m) {
    // GL writes to the program in use, so the one the location came from must be bound. glm stores
    // columns first, as GL expects, hence no transpose.
    glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace engine::render
