// Dresses the level intro for the fight that follows it: the arena of the selected level and the
// fighter the player picked, both as the fight will show them, and the level named in the caption.
#pragma once

#include <string>
#include <vector>

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "reflect/Registry.h"
#include "ui/Text.h"

namespace game {

class IntroStage : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> arenas;    // one per level, inactive in the scene
    std::vector<engine::Ref<engine::GameObject>> fighters;  // one per carousel index, likewise
    std::vector<engine::Ref<engine::GameObject>> rivals;    // one per level, likewise
    std::vector<std::string> titles;                        // the levels' names, same order
    std::vector<std::string> rivalNames;                    // the levels' rivals, same order
    engine::Ref<engine::ui::Text> caption;

    // Before the first drawn frame, so the intro never opens on the wrong arena.
    void onLoaded() override;

    static void reflect(engine::TypeBuilder<IntroStage>& t);
};

}  // namespace game
