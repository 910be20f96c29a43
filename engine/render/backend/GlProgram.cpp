#include "render/backend/GlProgram.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <glm/gtc/type_ptr.hpp>
#include <iterator>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "core/Fnv1a.h"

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
    char log[2048] = {};
    getLog(object, sizeof log, nullptr, log);
    error = std::string(what) + log;
    return false;
}

GLuint compileStage(GLenum stage, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    // Sources are written once, with the desktop's version line; the platform's takes its place.
    const std::string_view desktopVersion = gl::kSourceVersion;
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

// [program binaries] A linked program is kept in the cache folder, keyed by its sources and the
// driver that built it, so a later start links nothing. Any mismatch (another driver, a damaged or
// stale file) falls back to compiling, which then refreshes the file.
std::filesystem::path cacheDir() {
    if (const char* dir = std::getenv("XDG_CACHE_HOME"); dir && *dir)
        return std::filesystem::path(dir) / "brawler";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache" / "brawler";
    return {};
}

bool binariesSupported() {
#if BRAWLER_GLES
    return false;  // a browser keeps no program binaries
#else
    if (epoxy_gl_version() < 41 && !epoxy_has_gl_extension("GL_ARB_get_program_binary")) return false;
#endif
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

std::filesystem::path binaryPath(const char* vertexSource, const char* fragmentSource) {
    const std::filesystem::path dir = cacheDir();
    if (dir.empty()) return {};
    Fnv1a64 hash;
    for (const char* part :
         {vertexSource, fragmentSource, reinterpret_cast<const char*>(glGetString(GL_VENDOR)),
          reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
          reinterpret_cast<const char*>(glGetString(GL_VERSION))})
        hash.add(part ? part : "").add(0xff);  // the byte separates the parts
    const std::uint64_t h = hash.value();
    char name[40];
    std::snprintf(name, sizeof name, "program-%016llx.bin", static_cast<unsigned long long>(h));
    return dir / name;
}

// The file holds the binary's format (4 bytes) and then the binary.
GLuint loadBinary(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() <= sizeof(GLenum)) return 0;
    GLenum format = 0;
    std::memcpy(&format, bytes.data(), sizeof format);
    const GLuint program = glCreateProgram();
    glProgramBinary(program, format, bytes.data() + sizeof format,
                    static_cast<GLsizei>(bytes.size() - sizeof format));
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    glDeleteProgram(program);
    return 0;
}

void saveBinary(GLuint program, const std::filesystem::path& path) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::vector<char> bytes(sizeof(GLenum) + static_cast<std::size_t>(length));
    GLenum format = 0;
    glGetProgramBinary(program, length, nullptr, &format, bytes.data() + sizeof format);
    std::memcpy(bytes.data(), &format, sizeof format);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // Written aside and renamed, so a game starting at the same time never reads half a file.
    const std::filesystem::path temp = path.string() + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return;
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) std::filesystem::remove(temp, ec);
}

}  // namespace

int gl::contextVersion() {
#if BRAWLER_GLES
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    return major * 10 + minor;
#else
    return epoxy_gl_version();
#endif
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    const bool binaries = binariesSupported();
    const std::filesystem::path cached =
        binaries ? binaryPath(vertexSource, fragmentSource) : std::filesystem::path();
    if (!cached.empty()) {
        if ((id_ = loadBinary(cached)) != 0) {
            fromCache_ = true;
            return true;
        }
    }
    fromCache_ = false;
    const GLuint vs = compileStage(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    const GLuint fs = compileStage(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    id_ = glCreateProgram();
    if (binaries) glProgramParameteri(id_, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (!succeeded(id_, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, "link: ", error)) {
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    if (!cached.empty()) saveBinary(id_, cached);
    return true;
}

void GlProgram::set(GLint location, const Mat4& m) {
    glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace engine::render
