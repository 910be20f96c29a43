// The enemy fighter: stands, chases the player over the navigation mesh within FollowRange,
// attacks within _attackDistance, and dies.
#pragma once

#include <cstdint>

#include "anim/AnimatorComponent.h"
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "nav/NavAgent.h"
#include "reflect/Registry.h"

namespace game {

class EnemyAi : public engine::Component {
  public:
    enum class Enemystates : std::int32_t { idle = 0, chase = 1, attack = 2, dead = 3 };

    static engine::Ref<EnemyAi> instance;
    static std::int32_t CurrentEnemyDamage;

    engine::Ref<engine::GameObject> DamageCube;
    engine::Ref<engine::GameObject> DamageCube2;
    float FollowRange = 5.f;
    engine::Ref<engine::nav::NavAgent> agent;
    Enemystates CurrentState = Enemystates::idle;

    void start() override;
    void update() override;
    void dead();

    static void reflect(engine::TypeBuilder<EnemyAi>& t);

  private:
    friend class LevelTuning;  // a level's enemy hits as hard as the level says

    void idle();
    void chase();
    void attack();
    void FaceTowardCharacter();
    engine::Task DamageCubeco();
    engine::Task deadco();

    engine::Ref<engine::anim::AnimatorComponent> Animator;
    bool death = false;
    float _attackDistance = 3.f;
    float _distance = 0.f;
    std::int32_t DamageRate = 20;
    bool striking_ = false;  // a strike sequence is waiting to switch the volumes off
};

}  // namespace game
