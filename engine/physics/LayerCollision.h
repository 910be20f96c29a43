// Scene data for the physics layer matrix: pairs of layers that never collide nor trigger while
// the component's object lives (a body's own trigger volumes and the body itself). The pairs collide
// again when it is destroyed, so the next scene starts from the full matrix.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Component.h"
#include "reflect/Registry.h"

namespace engine::physics {

class LayerCollision : public Component {
  public:
    // Layer numbers two by two: [a, b, c, d] keeps a from b and c from d.
    std::vector<std::int32_t> ignore;

    void onLoaded() override;
    void onDestroy() override;

    static void reflect(TypeBuilder<LayerCollision>& t);

  private:
    void apply(bool collide);
    bool applied_ = false;
};

}  // namespace engine::physics
