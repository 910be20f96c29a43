#include "render/SkinnedModel.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "anim/AnimatorComponent.h"
#include "anim/Rig.h"
#include "core/GameObject.h"
#include "render/SkinnedMesh.h"

namespace engine::render {

static_assert(kSkinBones == anim::kMaxBones, "a skinned draw carries a matrix for every bone a rig may have");

void SkinnedModel::appendDraw(std::vector<SkinnedDraw>& out) const {
    // A scene may dress the model as someone else after it was first drawn.
    if (!looked_ || lookedFor_ != mesh) {
        loaded_ = SkinnedMeshLibrary::get().find(mesh);
        lookedFor_ = mesh;
        looked_ = true;
    }
    // A mesh skinned to another rig would tear apart: it is not drawn. With no rig in use yet
    // (nothing animated has loaded), it stands as it was modelled.
    const bool unposed = anim::skeleton().empty();
    if (!loaded_ || (!unposed && loaded_->bones != anim::skeleton().size())) return;
    static const anim::Pose restPose{};
    const auto* animator = gameObject().getComponent<anim::AnimatorComponent>();
    SkinnedDraw& draw = out.emplace_back();
    draw.mesh = loaded_;
    draw.model = gameObject().localToWorld() * anim::rigToObject(height);
    draw.height = loaded_->height * height;
    draw.flash = std::clamp(flash, 0.f, 1.f);
    draw.alpha = std::clamp(alpha, 0.f, 1.f);
    draw.boneCount = static_cast<std::uint32_t>(loaded_->bones);
    if (unposed)
        draw.bones.fill(Mat4(1.f));
    else
        anim::skinMatrices(animator ? animator->pose() : restPose, draw.bones);
}

void SkinnedModel::reflect(TypeBuilder<SkinnedModel>& t) {
    t.field("mesh", &SkinnedModel::mesh);
    t.field("height", &SkinnedModel::height);
    t.field("flash", &SkinnedModel::flash);
    t.field("alpha", &SkinnedModel::alpha);
}

void registerSkinnedModelType() {
    Registry::get().add<SkinnedModel>("SkinnedModel");
}

}  // namespace engine::render
