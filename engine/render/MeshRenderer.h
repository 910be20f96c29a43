// Scene components the renderer draws: a primitive mesh with a colour, the camera, the light.
// They only describe; the front end gathers them each frame into FrameData (SceneCollector).
#pragma once

#include "core/Component.h"
#include "reflect/Registry.h"
#include "render/FrameData.h"

namespace engine::render {

class MeshRenderer : public Component {
  public:
    Primitive primitive = Primitive::Box;
    Vec3 color{0.8f, 0.8f, 0.8f};
    float alpha = 1.f;
    bool castsShadow = true;
    // Placement of the mesh inside its object (a crate's lid, a figure's head).
    Vec3 offset{0.f};
    Vec3 size{1.f};
    Vec3 rotation{0.f};  // Euler degrees
    Pattern pattern = Pattern::None;
    Vec3 patternColor{0.f};
    float patternScale = 1.f;

    static void reflect(TypeBuilder<MeshRenderer>& t);
};

class CameraComponent : public Component {
  public:
    float fieldOfView = 60.f;
    float nearClip = 0.1f;
    float farClip = 200.f;
    // Euler degrees added to the object's rotation when the view is drawn (a hit's camera shake);
    // the object itself, and everything that reads its rotation, does not move.
    Vec3 shake{0.f};
    static void reflect(TypeBuilder<CameraComponent>& t);
};

class LightComponent : public Component {
  public:
    Vec3 color{1.f, 0.97f, 0.9f};
    Vec3 ambient{0.35f, 0.37f, 0.42f};
    Vec3 sky{0.45f, 0.6f, 0.8f};  // the clear colour behind everything
    static void reflect(TypeBuilder<LightComponent>& t);
};

void registerRenderTypes();

}  // namespace engine::render
