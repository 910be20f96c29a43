/*
 * Turns the world into one frame of draw data in a single pass over its objects. Enabled
 * components of active objects are sorted by type into draw lists, while the camera and light are
 * only noted and resolved after the walk. Particles are copied last, then the frame is pointed at
 * the filled buffers. Those buffers are reused, so a collect() overwrites what the previous one
 * returned.
 */
#include "app/SceneCollector.h"

#include <glm/gtc/matrix_transform.hpp>

#include "core/GameObject.h"
#include "core/World.h"
#include "render/MeshRenderer.h"
#include "render/SkinnedModel.h"

namespace app {
namespace {

using engine::render::CameraComponent;
using engine::render::LightComponent;
using engine::render::MeshRenderer;
using engine::render::SkinnedModel;

constexpr const char* kMainCameraTag = "MainCamera";

// Registered components carry their type; comparing it is cheaper than a cast per component.
template <class T>
const T* as(const engine::Component& c) {
    // Matches the exact type only: a component registered as a subclass of T gives null, and so
    // does every component while T itself is unregistered.
    const engine::TypeInfo* type = engine::typeInfoSlot<T>();
    return type && c.type() == type ? static_cast<const T*>(&c) : nullptr;
}

// A flat disc a little wider than a fighter, just above the ground under its feet.
engine::render::MeshDraw blobShadow(const engine::GameObject& o) {
    const engine::Vec3 feet = o.position();
    engine::Mat4 model = glm::translate(engine::Mat4(1.f), feet + engine::Vec3(0.f, 0.02f, 0.f));
    // Scaling is applied to the disc before the move, so the 0.02 lift stays whole; in the other
    // order it would shrink to 0.00008 and sink into the ground.
    model = glm::scale(model, engine::Vec3(1.1f, 0.004f, 1.1f));
    return {engine::render::Primitive::Cylinder, model, engine::Vec4(0.f, 0.f, 0.f, 0.4f), false};
}

engine::Mat4 meshModel(const engine::GameObject& o, const MeshRenderer& m) {
    // A vertex is scaled, rotated, shifted by the offset, then placed by the object, so the mesh's
    // own rotation does not swing its offset.
    engine::Mat4 model = glm::translate(o.localToWorld(), m.offset);
    model *= glm::mat4_cast(engine::eulerDegrees(m.rotation));
    return glm::scale(model, m.size);
}

}  // namespace

SceneCollector::SceneCollector() {
    meshes_.reserve(512);
    skinned_.reserve(8);
    fxParticles_.reserve(512);
    particles_.reserve(512);
}

const engine::render::FrameData& SceneCollector::collect(const engine::World& world,
                                                         const engine::fx::FxSystem* fx) {
    meshes_.clear();
    skinned_.clear();
    const CameraComponent* mainCamera = nullptr;
    const CameraComponent* firstCamera = nullptr;
    const LightComponent* light = nullptr;
    for (const auto& object : world.objects()) {
        const engine::GameObject& o = *object;
        if (!o.activeInHierarchy()) continue;
        for (const auto& component : o.components()) {
            const engine::Component& c = *component;
            if (!c.enabled()) continue;
            if (const auto* m = as<MeshRenderer>(c)) {
                meshes_.push_back({m->primitive, meshModel(o, *m), engine::Vec4(m->color, m->alpha),
                                   m->castsShadow, m->pattern, m->patternColor, m->patternScale});
            } else if (const auto* r = as<SkinnedModel>(c)) {
                r->appendDraw(skinned_);
                if (blobShadows_) meshes_.push_back(blobShadow(o));
            } else if (const auto* cam = as<CameraComponent>(c)) {
                if (!firstCamera) firstCamera = cam;
                // A tagged camera wins even when an untagged one comes earlier in the world; among
                // several tagged, the first is kept.
                if (!mainCamera && o.compareTag(kMainCameraTag)) mainCamera = cam;
            } else if (const auto* l = as<LightComponent>(c)) {
                if (!light) light = l;
            }
        }
    }

    const CameraComponent* camera = mainCamera ? mainCamera : firstCamera;
    hadCamera_ = camera != nullptr;
    if (camera) {
        const engine::GameObject& o = camera->gameObject();
        frame_.camera.position = o.position();
        frame_.camera.rotation = o.rotation() * engine::eulerDegrees(camera->shake);
        frame_.camera.fovY = camera->fieldOfView;
        frame_.camera.nearZ = camera->nearClip;
        frame_.camera.farZ = camera->farClip;
    }
    // Reset each time, unlike the camera: without a light the frame gets the defaults, not the
    // last scene's light.
    frame_.light = engine::render::Light{};
    if (light) {
        frame_.light.direction = light->gameObject().forward();
        frame_.light.color = light->color;
        frame_.light.ambient = light->ambient;
        frame_.light.clearColor = engine::Vec4(light->sky, 1.f);
    }

    // Cleared even when `fx` is null, so particles of an earlier frame do not linger.
    particles_.clear();
    if (fx) {
        fx->collect(fxParticles_);
        for (const engine::fx::ParticleView& p : fxParticles_)
            particles_.push_back({p.position, p.size, p.color});
    }
    // Assigned only once the lists are complete, since a push_back that grows a vector moves its
    // storage.
    frame_.meshes = meshes_;
    frame_.skinned = skinned_;
    frame_.particles = particles_;
    return frame_;
}

}  // namespace app
