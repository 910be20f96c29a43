// What the loading screen shows of the fight to come: the level and its arena, the rival (by name and
// as a figure), and a tip about the fight. The tip changes with every loading screen and follows the
// seed, so a replayed session shows the same ones in the same order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "reflect/Registry.h"
#include "ui/Text.h"

namespace game {

class LoadingPreview : public engine::Component {
  public:
    // By level, 0 to 9.
    std::vector<std::string> titles;
    std::vector<std::string> rivals;
    std::vector<std::string> rivalMeshes;
    std::vector<std::string> rivalTips;    // each rival's own line
    std::vector<std::string> rivalStyles;  // each rival's style, in a few words, always shown
    std::vector<std::string> tips;         // about any fight
    engine::Ref<engine::ui::Text> levelLabel;
    engine::Ref<engine::ui::Text> rivalLabel;
    engine::Ref<engine::ui::Text> tipLabel;
    engine::Ref<engine::ui::Text> styleLabel;
    engine::Ref<engine::GameObject> rivalFigure;  // a model dressed as the rival

    // Before the first drawn frame, so the screen never opens on the wrong rival.
    void onLoaded() override;

    // Which of `count` tips the loading screen shows on its `visit`-th showing since the seed was
    // set (from 0): a different one each time while there are two or more.
    static std::size_t tipIndex(std::uint64_t seed, std::uint32_t visit, std::size_t count);

    static void reflect(engine::TypeBuilder<LoadingPreview>& t);
};

}  // namespace game
