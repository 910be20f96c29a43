// The UI library's OpenGL 3 backend, built on epoxy instead of its bundled loader: the packaged loader
// writes one function pointer past the end of its table, and one GL loader per process is simpler.
#include "render/backend/GlApi.h"

#if BRAWLER_GLES
// The browser's WebGL2 is OpenGL ES 3.0 (the backend would take it for ES 2.0).
#define IMGUI_IMPL_OPENGL_ES3
#else
#define IMGUI_IMPL_OPENGL_LOADER_CUSTOM
#endif
#include "imgui_impl_opengl3.cpp"
