#include "combat/BotPlayer.h"

#include <algorithm>

#include "Names.h"
#include "anim/AnimatorComponent.h"
#include "combat/CharacterController.h"
#include "combat/EnemyAi.h"
#include "core/GameObject.h"
#include "core/Random.h"
#include "core/World.h"
#include "input/Input.h"

namespace game {
namespace {

constexpr float kPunchRange = 1.3f;  // inside this the jab reaches the enemy's body
// The moments a blow lands are the strike clip's impact events: the rhythm a player learns by
// watching. The shield stays up this long (clip seconds) after the last one it expects.
constexpr const char* kImpactEvent = "Punch";
constexpr float kAfterImpact = 0.15f;
// A careful person misreads a strike now and then, and takes it for another one.
constexpr float kMisread = 0.15f;

void setAxes(float h, float v) {
    auto& input = engine::input::Input::get();
    input.setHardwareAxis(names::kMoveHorizontalAxis, h);
    input.setHardwareAxis(names::kMoveVerticalAxis, v);
}

const engine::anim::AnimatorComponent* enemyAnimator() {
    EnemyAi* enemy = EnemyAi::instance.get();
    return enemy ? enemy->gameObject().getComponent<engine::anim::AnimatorComponent>() : nullptr;
}

// Whether the state's clip lands blows: a strike.
bool isStrike(const engine::anim::AnimController& c, int state) {
    if (state < 0 || state >= static_cast<int>(c.states.size())) return false;
    for (const auto& e : c.clips[c.states[state].clip].events)
        if (e.name == kImpactEvent) return true;
    return false;
}

// The last impact of a strike state's clip, in clip seconds (-1 for none).
float lastImpact(const engine::anim::AnimController& c, int state) {
    float last = -1.f;
    if (state < 0 || state >= static_cast<int>(c.states.size())) return last;
    for (const auto& e : c.clips[c.states[state].clip].events)
        if (e.name == kImpactEvent) last = std::max(last, e.time);
    return last;
}

}  // namespace

BotPlayer& BotPlayer::get() {
    static BotPlayer bot;
    return bot;
}

void BotPlayer::setEnabled(bool on, Style style) {
    if (enabled_ && !on) {
        setAxes(0.f, 0.f);
        shield(false);
    }
    enabled_ = on;
    style_ = style;
    resetPlay();
}

void BotPlayer::resetPlay() {
    clock_ = 0.f;
    holdUntil_ = 0.f;
    punchAt_ = -1.f;
    seenUpTo_ = 0.f;
    lastStrike_ = -1;
    readAs_ = -1;
    sights_.fill(Sight{});
    nextSight_ = 0;
}

void BotPlayer::shield(bool up) {
    if (up == shieldUp_) return;
    shieldUp_ = up;
    if (CharacterController* player = CharacterController::instance.get()) {
        if (up)
            player->ShieldButtonON();
        else
            player->ShieldButtonOFF();
    }
}

void BotPlayer::look(float now) {
    Sight s;
    s.at = now;
    if (const auto* a = enemyAnimator(); a && a->animator().controller()) {
        const auto& anim = a->animator();
        const int state = anim.currentStateIndex();
        if (isStrike(*anim.controller(), state)) {
            s.strike = static_cast<std::int16_t>(state);
            const auto& c = *anim.controller();
            s.intoStrike = anim.normalizedTime() * c.clips[c.states[state].clip].length;
        }
    }
    sights_[nextSight_] = s;
    nextSight_ = (nextSight_ + 1) % kSights;
}

const BotPlayer::Sight& BotPlayer::seen(float now) const {
    // The newest sight no newer than the reaction allows.
    const float upTo = std::max(seenUpTo_, now - reaction_);
    const Sight* best = &sights_[(nextSight_ + kSights - 1) % kSights];
    for (std::size_t k = 1; k <= kSights; ++k) {
        const Sight& s = sights_[(nextSight_ + kSights - k) % kSights];
        best = &s;
        if (s.at <= upTo) break;
    }
    return *best;
}

bool BotPlayer::blowComing(const Sight& s) const {
    const auto* a = enemyAnimator();
    if (s.strike < 0 || !a || !a->animator().controller()) return false;
    // It follows the strike on from what it saw, at the pace the enemy moves.
    const float tempo = std::max(a->speed, 0.01f);
    const float now = s.intoStrike + (clock_ - s.at) * tempo;
    return now < lastImpact(*a->animator().controller(), readAs_ >= 0 ? readAs_ : s.strike) + kAfterImpact;
}

void BotPlayer::frameStart(float) {
    if (!enabled_) return;
    engine::World* world = engine::World::current();
    CharacterController* player = CharacterController::instance.get();
    EnemyAi* enemy = EnemyAi::instance.get();
    if (!world || !player || !enemy || !player->gameObject().activeInHierarchy() || !enemy->enabled()) {
        setAxes(0.f, 0.f);
        shieldUp_ = false;
        return;
    }
    const float dt = world->deltaTime();
    clock_ += dt;
    cooldown_ -= dt;
    engine::Vec3 to = enemy->gameObject().position() - player->gameObject().position();
    to.y = 0.f;
    const float distance = glm::length(to);
    bool mayPunch = true;
    if (style_ != Style::plain) {
        look(clock_);
        const Sight& s = seen(clock_);
        seenUpTo_ = s.at;
        if (s.strike != lastStrike_) {
            // A new strike read (or its end): the next reading comes after a new delay.
            lastStrike_ = s.strike;
            readAs_ = s.strike;
            if (style_ == Style::careful) {
                reaction_ = engine::Random::range(0.15f, 0.3f);
                if (s.strike >= 0 && engine::Random::value() < kMisread) {
                    const auto* a = enemyAnimator();
                    const int states = static_cast<int>(a->animator().controller()->states.size());
                    const int other = static_cast<int>(engine::Random::value() * static_cast<float>(states));
                    if (isStrike(*a->animator().controller(), other))
                        readAs_ = static_cast<std::int16_t>(other);
                }
            } else {
                reaction_ = 0.1f;
            }
        }
        const bool guard = blowComing(s);
        // A key once pressed is held a moment: the shield changes only when the last press is over.
        if (guard != shieldUp_ && clock_ >= holdUntil_) {
            shield(guard);
            holdUntil_ = clock_ + engine::Random::range(0.08f, 0.14f);
            if (guard) punchAt_ = -1.f;  // the punch key let go unreleased does not punch
        }
        mayPunch = !shieldUp_;
    }
    if (distance > kPunchRange) {
        // Turn the wanted direction into stick values relative to the camera, as a player would.
        engine::Vec3 forward(0, 0, 1), right(1, 0, 0);
        if (engine::GameObject* cam = world->findByTag(names::kMainCameraTag)) {
            forward = cam->forward();
            right = cam->right();
            forward.y = right.y = 0.f;
            if (glm::length(forward) > 1e-4f) forward = glm::normalize(forward);
            if (glm::length(right) > 1e-4f) right = glm::normalize(right);
        }
        engine::Vec3 dir = to / distance;
        setAxes(glm::dot(dir, right), glm::dot(dir, forward));
        return;
    }
    // Close enough: face the enemy with a nudge of the stick, then punch.
    engine::Vec3 dir = to / std::max(distance, 1e-3f);
    setAxes(0.f, 0.f);
    player->gameObject().setRotation(engine::lookRotation(dir));
    if (style_ == Style::plain) {
        if (cooldown_ > 0.f) return;
        float pick = engine::Random::value();
        if (pick < 0.45f)
            player->Punch1();
        else if (pick < 0.9f)
            player->Punch2();
        else
            player->Combo();
        cooldown_ = engine::Random::range(0.55f, 0.8f);
        return;
    }
    // A punch is a button: it acts when the held key is let go.
    if (punchAt_ >= 0.f && clock_ >= punchAt_) {
        punchAt_ = -1.f;
        if (mayPunch) player->Punch1();
    }
    if (!mayPunch || cooldown_ > 0.f || clock_ < holdUntil_) return;
    const float hold = engine::Random::range(0.08f, 0.14f);
    holdUntil_ = clock_ + hold;
    punchAt_ = clock_ + hold;
    cooldown_ = engine::Random::range(0.45f, 0.6f);
}

}  // namespace game
