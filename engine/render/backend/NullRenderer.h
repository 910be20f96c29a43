// The renderer that draws nothing, for the headless front end and tests.
#pragma once

#include <memory>

#include "core/Math.h"
#include "render/Renderer.h"

namespace engine::render {

// Accepts every frame and draws nothing.
std::unique_ptr<Renderer> createNullRenderer(Vec2 size = {1280, 720});

}  // namespace engine::render
