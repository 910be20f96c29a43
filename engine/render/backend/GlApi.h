// Private to the render module: the OpenGL API. On the desktop through epoxy (OpenGL 3.3 core); in
// the browser the same calls are OpenGL ES 3.0, which the browser runs on WebGL2. The renderer uses
// only what both have, and its shaders are written once (see GlProgram: the version line is the
// platform's).
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#define BRAWLER_GLES 1
#else
#include <epoxy/gl.h>
#define BRAWLER_GLES 0
#endif

namespace engine::render::gl {

// The version line every shader source starts with, and what replaces it here.
inline constexpr const char* kSourceVersion = "#version 330 core\n";
#if BRAWLER_GLES
// ES needs default precisions in fragment shaders; high everywhere keeps results as on the desktop.
inline constexpr const char* kPlatformVersion =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
#else
inline constexpr const char* kPlatformVersion = "#version 330 core\n";
#endif

// The context's version as major * 10 + minor, and the least the renderer runs on.
int contextVersion();
inline constexpr int kNeededVersion = BRAWLER_GLES ? 30 : 33;

}  // namespace engine::render::gl
