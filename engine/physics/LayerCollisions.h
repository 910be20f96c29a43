// A row of the physics world's layer matrix as scene data: while this component is enabled, bodies
// on `layer` collide with, and enter or are entered as triggers by, bodies on the `collidesWith`
// layers only. A pair the matrix keeps apart never reaches the narrow phase, so a scene can spare
// the physics step the pairs that can never matter to it. Disabled, the row collides with every
// layer again, as it does in a world nothing has configured.
#pragma once

#include <vector>

#include "core/Component.h"
#include "reflect/Registry.h"

namespace engine::physics {

class LayerCollisions : public Component {
  public:
    int layer = 0;
    std::vector<int> collidesWith;

    void onEnable() override;
    void onDisable() override;

    static void reflect(TypeBuilder<LayerCollisions>& t);

  private:
    void apply(bool on);
};

}  // namespace engine::physics
