// The OpenGL 3.3 renderer for a desktop window.
#pragma once

#include <memory>

#include "render/Renderer.h"
#include "render/backend/Window.h"

namespace engine::render {

// The window must outlive the renderer. Null, with a log line, when GL setup fails.
std::unique_ptr<Renderer> createGlRenderer(Window& window);

}  // namespace engine::render
