/*
 * Registers the render components and their enumerations with the reflection Registry, tying text
 * names to members and types. The reflect functions list the fields of each component, while
 * registerRenderTypes adds the types themselves and has to run before the registry knows them.
 */
#include "render/MeshRenderer.h"

namespace engine::render {

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) {
    t.field("primitive", &MeshRenderer::primitive);
    t.field("color", &MeshRenderer::color);
    t.field("alpha", &MeshRenderer::alpha);
    t.field("castsShadow", &MeshRenderer::castsShadow);
    t.field("offset", &MeshRenderer::offset);
    t.field("size", &MeshRenderer::size);
    t.field("rotation", &MeshRenderer::rotation);
    t.field("pattern", &MeshRenderer::pattern);
    t.field("patternColor", &MeshRenderer::patternColor);
    t.field("patternScale", &MeshRenderer::patternScale);
}

void CameraComponent::reflect(TypeBuilder<CameraComponent>& t) {
    t.field("fieldOfView", &CameraComponent::fieldOfView);
    t.field("nearClip", &CameraComponent::nearClip);
    t.field("farClip", &CameraComponent::farClip);
    t.field("shake", &CameraComponent::shake);
}

void LightComponent::reflect(TypeBuilder<LightComponent>& t) {
    t.field("color", &LightComponent::color);
    t.field("ambient", &LightComponent::ambient);
    t.field("sky", &LightComponent::sky);
}

void registerRenderTypes() {
    Registry& r = Registry::get();
    // Names and numbers pair up by position, and the numbers follow the enum's declaration:
    // "capsule" is 1, as is Primitive::Capsule. Adding or moving an enumerator means changing both
    // lists.
    r.addEnum<Primitive>("Primitive", {"box", "capsule", "sphere", "cylinder", "plane"}, {0, 1, 2, 3, 4});
    r.addEnum<Pattern>("Pattern", {"none", "checker", "tiles", "planks", "bricks", "stripes", "noise"},
                       {0, 1, 2, 3, 4, 5, 6});
    r.add<MeshRenderer>("MeshRenderer");
    r.add<CameraComponent>("Camera");
    r.add<LightComponent>("Light");
}

}  // namespace engine::render
