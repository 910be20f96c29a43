// The UI library's OpenGL 3 backend, built on epoxy instead of its bundled loader: the packaged loader
// writes one function pointer past the end of its table, and one GL loader per process is simpler.
#include <epoxy/gl.h>

#define IMGUI_IMPL_OPENGL_LOADER_CUSTOM
#include "imgui_impl_opengl3.cpp"
