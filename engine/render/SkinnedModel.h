// A character drawn as its generated skinned mesh (a body description built into a .skin file),
// posed each frame by its object's animator. The model faces its object's +Z.
#pragma once

#include <string>
#include <vector>

#include "core/Component.h"
#include "reflect/Registry.h"
#include "render/FrameData.h"

namespace engine::render {

struct SkinnedMesh;

class SkinnedModel : public Component {
  public:
    std::string mesh;
    float height = 1.f;  // uniform scale (1: the skeleton's own size, about 1.9 units tall)
    // How far every colour is lifted towards white (0..1): a hit flash, say.
    float flash = 0.f;
    // Below 1 the model is drawn see-through, without a shadow (a camera that came too close).
    float alpha = 1.f;

    // Appends this model's draw for the current pose; nothing when its mesh is missing. The mesh is
    // loaded on the first draw, so a run that draws nothing (headless) never reads it.
    void appendDraw(std::vector<SkinnedDraw>& out) const;

    static void reflect(TypeBuilder<SkinnedModel>& t);

  private:
    mutable const SkinnedMesh* loaded_ = nullptr;
    mutable bool looked_ = false;
    mutable std::string lookedFor_;  // the name `loaded_` was looked up by
};

void registerSkinnedModelType();

}  // namespace engine::render
