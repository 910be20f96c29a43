// One level's enemy, set on the level's arena object in the scene: how fast it walks, how close it
// comes, how much it takes and how hard it hits, who it is (the level's rival: a name and a body),
// and how the fight screen names the level. Applied
// when the level manager switches the arena on, before the fighters' first frames copy the values.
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

class LevelTuning : public engine::Component {
  public:
    engine::Ref<engine::GameObject> Enemy;
    engine::Ref<engine::ui::Text> Label;       // the fight screen's level line
    engine::Ref<engine::ui::Text> RivalLabel;  // the caption over the enemy's health bar
    std::int32_t level = 0;                    // shown from 1
    std::string title;
    std::int32_t difficulty = 1;  // 1 to 10
    float enemySpeed = 2.f;
    float enemyStoppingDistance = 1.3f;
    float enemyHitPoints = 100.f;
    std::int32_t enemyDamage = 20;
    // How the enemy strikes: how close it must be to strike (its blows reach that far), how fast
    // its animations play (a faster wind-up is a shorter warning), and whether it throws
    // two-strike combinations. Its style: how often it picks each strike of its repertoire
    // against the others (a weight of 0 never throws it).
    float enemyAttackDistance = 3.f;
    float enemyTempo = 1.f;
    bool enemyCombos = false;
    float enemyJabWeight = 1.f;
    float enemyHookWeight = 1.f;
    float enemyKickWeight = 1.f;
    float enemyComboWeight = 1.f;
    // The rival: its name, its body's mesh, and the objects whose model wears it (the enemy and
    // whatever stands in for it).
    std::string rival;
    std::string rivalMesh;
    std::vector<engine::Ref<engine::GameObject>> rivalModels;

    void onLoaded() override;

    static void reflect(engine::TypeBuilder<LevelTuning>& t);
};

}  // namespace game
