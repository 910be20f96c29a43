// What the fight shows on top of what happens, and nothing more: it never changes a blow, a timer or
// an order. On every landed blow (a fighter's OnDamage) a short camera shake, a flash of the struck
// fighter, a floating damage number (numbers in the air at once stack, never overlapping) and a
// hit-stop (the picture holds still a few frames; the finishing blow longer, then the knockout plays
// slowed for half a second of real time; world time never stops), all in that frame; the player's
// blows landed in a row without being hit are counted ("3 hits!"); a blow the shield stopped (a strike
// volume's OnBlocked) a burst at the shield and "Blocked"; the player's own model fades when the
// camera comes closer to it than a body's width, and less while it hides the enemy; and a knockout (a
// fighter's OnDeath) stays in view: a fallen enemy is left lying where it fell (its object goes a few seconds
// later), the camera turns to show it, and while an end screen is up the fight's hint line and on-screen
// controls are hidden.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "fx/ParticleEffectComponent.h"
#include "reflect/Registry.h"
#include "render/MeshRenderer.h"
#include "render/SkinnedModel.h"
#include "ui/Text.h"

namespace game {

class HealthScript;
class PlayerCamera;

class FightPresentation : public engine::Component {
  public:
    engine::Ref<engine::render::CameraComponent> camera;
    // Labels over the HUD for the floating numbers, used in turn.
    std::vector<engine::Ref<engine::ui::Text>> numbers;
    engine::Ref<engine::fx::ParticleEffectComponent> blockEffect;
    // The enemy's stand-in, inactive until the enemy falls: a model with its own animator.
    engine::Ref<engine::GameObject> fallenEnemy;
    // Shown in front of the player while the shield is held (the guard pose alone is hidden by the
    // fighter's back from where the camera looks).
    engine::Ref<engine::GameObject> shieldGlow;
    // While any of these is up, `hidden` is not drawn.
    std::vector<engine::Ref<engine::GameObject>> endScreens;
    std::vector<engine::Ref<engine::GameObject>> hidden;
    float shakeDegrees = 1.6f;
    float shakeSeconds = 0.28f;
    float flashSeconds = 0.16f;
    // No model flashes more often than this many times a second, whatever the blows: a faster
    // flicker is what can set off a seizure.
    float flashesPerSecond = 3.f;
    float numberSeconds = 0.9f;
    float numberRise = 70.f;    // reference pixels over a number's life
    float fadeDistance = 0.8f;  // a body's width: closer than this the player's model fades
    float fadedAlpha = 0.3f;
    float inTheWayAlpha = 0.45f;  // while the player's body hides the enemy from the camera
    // Hit-stop, in world frames the picture holds; the finishing blow's, then its slow motion.
    std::int32_t hitStopFrames = 4;
    std::int32_t finishStopFrames = 9;
    float finishSlowSeconds = 0.5f;  // real time
    float finishSlowSpeed = 0.35f;
    // "N hits!" from the second blow in a row, shown this long after the last.
    engine::Ref<engine::ui::Text> comboLabel;
    float comboSeconds = 1.4f;

    void Landed(HealthScript* struck);
    void Blocked(HealthScript* shielded);
    void KnockedOut(HealthScript* fallen);
    void lateUpdate() override;

    static void reflect(engine::TypeBuilder<FightPresentation>& t);

  private:
    struct Number {
        engine::Vec3 at{0.f};
        float age = -1.f;          // below 0: unused
        engine::Vec2 centre{0.f};  // on screen, in reference pixels
        bool placed = false;       // seen by this frame's placing
    };
    struct Flash {
        engine::Ref<engine::render::SkinnedModel> model;
        float left = 0.f;
        float peak = 1.f;
        float sinceStart = 1e9f;  // seconds since this model's last flash began
    };
    struct Seen {
        engine::Ref<HealthScript> health;
        float hitPoints = 0.f;
    };

    void showNumber(engine::Vec3 at, const char* text, engine::Vec3 color);
    void flash(engine::GameObject& fighter);
    void placeNumbers(float dt);
    void countCombo(const engine::GameObject& struck);
    void fadeCombo(float dt);
    void fadePlayer();
    void hideControls();
    void placeShield();

    std::array<Number, 6> shown_{};
    std::array<Flash, 2> flashes_{};
    std::array<Seen, 2> seen_{};
    std::size_t nextNumber_ = 0;
    float shakeLeft_ = 0.f;
    float shakeClock_ = 0.f;
    float shakeScale_ = 1.f;  // the player's camera shake setting when the blow landed
    bool endShown_ = false;
    std::int32_t combo_ = 0;  // the player's blows landed since the player was last hit
    float comboLeft_ = 0.f;
};

}  // namespace game
