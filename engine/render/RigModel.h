// An articulated humanoid drawn from its object's animator pose: capsule limbs, a head, gloves and
// boots, in the colours a scene gives it. The model faces its object's +Z.
#pragma once

#include <vector>

#include "core/Component.h"
#include "reflect/Registry.h"
#include "render/FrameData.h"

namespace engine::render {

class RigModel : public Component {
public:
    Vec3 bodyColor{0.8f, 0.2f, 0.2f};
    Vec3 legColor{0.2f, 0.2f, 0.3f};
    Vec3 skinColor{0.9f, 0.72f, 0.58f};
    Vec3 gloveColor{0.9f, 0.9f, 0.9f};
    float height = 1.f;  // uniform scale of the rig (1: about 1.9 units tall)
    // How far every colour is lifted towards white (0..1): a struck fighter's flash.
    float flash = 0.f;
    // Below 1 the model is drawn see-through, without a shadow (a camera that came too close).
    float alpha = 1.f;

    // Appends this model's meshes for the current pose.
    void appendMeshes(std::vector<MeshDraw>& out) const;

    static void reflect(TypeBuilder<RigModel>& t);
};

void registerRigModelType();

}  // namespace engine::render
