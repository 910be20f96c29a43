/*
 * Copies one level's settings from its arena object onto the enemy and the fight screen's texts.
 * onLoaded does this in a single pass: it looks up each component on the enemy and skips those
 * that are missing, then gives the rival models their mesh and writes the two captions. reflect
 * registers the same fields by name with the engine's type registry.
 */
#include "level/LevelTuning.h"

#include "Names.h"
#include "anim/AnimatorComponent.h"
#include "combat/EnemyAi.h"
#include "combat/HealthScript.h"
#include "level/LevelCaption.h"
#include "nav/NavAgent.h"
#include "render/SkinnedModel.h"

namespace game {

void LevelTuning::onLoaded() {
    if (engine::GameObject* enemy = Enemy.get()) {
        if (auto* agent = enemy->getComponent<engine::nav::NavAgent>()) {
            agent->speed = enemySpeed;
            agent->stoppingDistance = enemyStoppingDistance;
        }
        // Both the full and the current hit points: whichever first frame runs first, the fight
        // starts full.
        if (auto* health = enemy->getComponent<HealthScript>()) {
            health->MaxHitPoints = enemyHitPoints;
            health->HitPoints = enemyHitPoints;
        }
        if (auto* ai = enemy->getComponent<EnemyAi>()) {
            ai->DamageRate = enemyDamage;
            ai->_attackDistance = enemyAttackDistance;
        }
        if (auto* anim = enemy->getComponent<engine::anim::AnimatorComponent>()) {
            anim->speed = enemyTempo;
            // The combo switch is an animator parameter while the strike weights belong to single
            // states; both are addressed by the shared constants in Names.h, which have to match
            // the enemy's animator.
            anim->setBool(names::kCombosBool, enemyCombos);
            anim->setStateWeight(names::kEnemyJabState, enemyJabWeight);
            anim->setStateWeight(names::kEnemyHookState, enemyHookWeight);
            anim->setStateWeight(names::kEnemyKickState, enemyKickWeight);
            anim->setStateWeight(names::kEnemyComboState, enemyComboWeight);
        }
    }
    if (!rivalMesh.empty())
        for (const auto& ref : rivalModels)
            if (engine::GameObject* o = ref.get())
                if (auto* model = o->getComponent<engine::render::SkinnedModel>()) model->mesh = rivalMesh;
    // The bar over the fight is the rival's, by name.
    if (auto* label = RivalLabel.get(); label && !rival.empty()) label->text = rival;
    // With level 3, title "Rooftop", rival "Vex" and difficulty 4 this reads "Level 4 · Rooftop ·
    // vs Vex   Difficulty 4/10".
    if (auto* label = Label.get())
        label->text =
            levelCaption(level, title, rival) + "   Difficulty " + std::to_string(difficulty) + "/10";
}

void LevelTuning::reflect(engine::TypeBuilder<LevelTuning>& t) {
    t.field("Enemy", &LevelTuning::Enemy);
    t.field("Label", &LevelTuning::Label);
    t.field("RivalLabel", &LevelTuning::RivalLabel);
    t.field("level", &LevelTuning::level);
    t.field("title", &LevelTuning::title);
    t.field("difficulty", &LevelTuning::difficulty);
    t.field("enemySpeed", &LevelTuning::enemySpeed);
    t.field("enemyStoppingDistance", &LevelTuning::enemyStoppingDistance);
    t.field("enemyHitPoints", &LevelTuning::enemyHitPoints);
    t.field("enemyDamage", &LevelTuning::enemyDamage);
    t.field("enemyAttackDistance", &LevelTuning::enemyAttackDistance);
    t.field("enemyTempo", &LevelTuning::enemyTempo);
    t.field("enemyCombos", &LevelTuning::enemyCombos);
    t.field("enemyJabWeight", &LevelTuning::enemyJabWeight);
    t.field("enemyHookWeight", &LevelTuning::enemyHookWeight);
    t.field("enemyKickWeight", &LevelTuning::enemyKickWeight);
    t.field("enemyComboWeight", &LevelTuning::enemyComboWeight);
    t.field("rival", &LevelTuning::rival);
    t.field("rivalMesh", &LevelTuning::rivalMesh);
    t.field("rivalModels", &LevelTuning::rivalModels);
}

}  // namespace game
