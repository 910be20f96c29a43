#include "combat/FightPresentation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Names.h"
#include "SceneSwitches.h"
#include "anim/AnimatorComponent.h"
#include "combat/CharacterController.h"
#include "combat/HealthScript.h"
#include "combat/PlayerCamera.h"
#include "core/World.h"
#include "platform/Settings.h"
#include "render/CameraMath.h"

namespace game {
namespace {

// Blows on the enemy in gold, blows on the player in red.
const engine::Vec3 kDamageColour{1.f, 0.92f, 0.3f};
const engine::Vec3 kHurtColour{1.f, 0.35f, 0.3f};
const engine::Vec3 kBlockColour{0.55f, 0.8f, 1.f};
constexpr float kHeadHeight = 2.1f;
const engine::Vec2 kNumberHalf{90.f, 22.f};  // a floating number's box, reference pixels

// How much of a shake or a flash the player's setting lets through: reduced is a third of it,
// enough to feel a blow land without the picture jumping.
float effectScale(engine::Settings::Effect e) {
    switch (e) {
        case engine::Settings::Effect::Full:
            return 1.f;
        case engine::Settings::Effect::Reduced:
            return 0.35f;
        default:
            return 0.f;
    }
}

}  // namespace

void FightPresentation::Landed(HealthScript* struck) {
    if (!struck) return;
    // The blow's size is what the hit points lost since this fighter was last seen.
    Seen* seen = nullptr;
    for (Seen& s : seen_)
        if (s.health.get() == struck) seen = &s;
    if (!seen) {
        seen = &seen_[0];
        for (Seen& s : seen_)
            if (!s.health.get()) seen = &s;
        seen->health = struck;
        seen->hitPoints = struck->MaxHitPoints;
    }
    const float lost = seen->hitPoints - struck->HitPoints;
    seen->hitPoints = struck->HitPoints;
    char text[16];
    std::snprintf(text, sizeof text, "-%d", static_cast<int>(std::lround(std::max(lost, 0.f))));
    engine::GameObject& fighter = struck->gameObject();
    showNumber(fighter.position() + engine::Vec3(0.f, kHeadHeight, 0.f), text,
               fighter.compareTag(names::kPlayerTag) ? kHurtColour : kDamageColour);
    flash(fighter);
    shakeLeft_ = shakeSeconds;
    shakeClock_ = 0.f;
    shakeScale_ = effectScale(engine::Settings::get().cameraShake());
    if (struck->HitPoints <= 0.f)
        world().holdPresentation(finishStopFrames, finishSlowSeconds, finishSlowSpeed);
    else
        world().holdPresentation(hitStopFrames);
    countCombo(fighter);
}

void FightPresentation::countCombo(const engine::GameObject& struck) {
    // The enemy struck adds one to the run, the player struck ends it.
    combo_ = struck.compareTag(names::kEnemyTag) ? combo_ + 1 : 0;
    comboLeft_ = combo_ >= 2 ? comboSeconds : 0.f;
    engine::ui::Text* label = comboLabel.get();
    if (label && combo_ >= 2) {
        char text[24];
        std::snprintf(text, sizeof text, "%d hits!", static_cast<int>(combo_));
        label->text = text;
    }
    fadeCombo(0.f);
}

void FightPresentation::fadeCombo(float dt) {
    engine::ui::Text* label = comboLabel.get();
    if (!label || (comboLeft_ <= 0.f && !label->gameObject().activeSelf())) return;
    comboLeft_ = std::max(0.f, comboLeft_ - dt);
    label->gameObject().setActive(comboLeft_ > 0.f);
    label->alpha = comboSeconds > 0.f ? std::min(1.f, 3.f * comboLeft_ / comboSeconds) : 0.f;
}

void FightPresentation::Blocked(HealthScript* shielded) {
    if (!shielded) return;
    engine::GameObject& fighter = shielded->gameObject();
    const engine::Vec3 front = fighter.position() + engine::Vec3(0.f, 1.25f, 0.f) + 0.45f * fighter.forward();
    if (auto* effect = blockEffect.get()) {
        effect->gameObject().setPosition(front);
        effect->gameObject().setActive(true);
        effect->Play();
    }
    showNumber(fighter.position() + engine::Vec3(0.f, kHeadHeight, 0.f), "Blocked", kBlockColour);
}

void FightPresentation::KnockedOut(HealthScript* fallen) {
    if (!fallen) return;
    engine::GameObject& body = fallen->gameObject();
    engine::GameObject* player = world().findByTag(names::kPlayerTag);
    engine::GameObject* cam = camera ? &camera->gameObject() : nullptr;
    auto* follow = cam ? cam->getComponent<PlayerCamera>() : nullptr;
    if (!body.compareTag(names::kEnemyTag)) {
        // The player falls backwards, towards the camera: looking down from higher keeps the body
        // in the picture (the camera settles in the two seconds before the fight stops).
        if (follow && &body == player) follow->y = std::max(follow->y, 50.f);
        return;
    }
    // The enemy's object is removed a few seconds after it falls: a stand-in falls in its place and
    // stays, and the real one is no longer drawn.
    if (engine::GameObject* standIn = fallenEnemy.get(); standIn && !standIn->activeSelf()) {
        standIn->setPosition(body.position());
        standIn->setRotation(body.rotation());
        standIn->setActive(true);
        if (auto* animator = standIn->getComponent<engine::anim::AnimatorComponent>())
            animator->setTrigger(names::kDeathTrigger);
        if (auto* model = body.getComponent<engine::render::SkinnedModel>()) model->setEnabled(false);
    }
    // The camera turns to the fallen enemy, a little aside so the player does not hide it.
    if (!follow || !player) return;
    engine::Vec3 to = body.position() - player->position();
    to.y = 0.f;
    if (glm::length(to) < 1e-3f) return;
    const float yaw = glm::degrees(std::atan2(to.x, to.z)) + 25.f;
    follow->x = follow->x + std::remainder(yaw - follow->x, 360.f);
    follow->y = std::max(follow->y, 30.f);
}

void FightPresentation::showNumber(engine::Vec3 at, const char* text, engine::Vec3 colour) {
    if (numbers.empty()) return;
    const std::size_t k = nextNumber_ % std::min(numbers.size(), shown_.size());
    nextNumber_ = k + 1;
    engine::ui::Text* label = numbers[k].get();
    if (!label) return;
    label->text = text;
    label->color = colour;
    shown_[k] = {at, 0.f};
    label->gameObject().setActive(true);
    placeNumbers(0.f);
}

void FightPresentation::flash(engine::GameObject& fighter) {
    auto* model = fighter.getComponent<engine::render::SkinnedModel>();
    if (!model) return;
    Flash* slot = &flashes_[0];
    for (Flash& f : flashes_)
        if (f.model.get() == model || (!f.model.get() && slot->model.get() != model)) slot = &f;
    if (slot->model.get() == model && slot->sinceStart < 1.f / flashesPerSecond) return;  // still fading
    const float peak = effectScale(engine::Settings::get().hitFlash());
    if (peak <= 0.f) return;
    slot->model = model;
    slot->left = flashSeconds;
    slot->peak = peak;
    slot->sinceStart = 0.f;
    model->flash = peak;
}

void FightPresentation::placeNumbers(float dt) {
    engine::render::CameraComponent* cam = camera.get();
    const std::size_t count = std::min(numbers.size(), shown_.size());
    // The camera's matrices are made once for all the numbers in the air, and only when one is.
    engine::Mat4 viewProjection(1.f);
    engine::Vec2 madeFor(0.f);
    for (std::size_t k = 0; k < count; ++k) {
        Number& n = shown_[k];
        engine::ui::Text* label = numbers[k].get();
        if (!label || n.age < 0.f) continue;
        n.age += dt;
        engine::GameObject& o = label->gameObject();
        if (n.age >= numberSeconds || !cam) {
            n.age = -1.f;
            o.setActive(false);
            continue;
        }
        const engine::GameObject* parent = o.parent();
        const auto* area = parent ? parent->getComponent<engine::ui::UiElement>() : nullptr;
        const float scale = label->layoutScale() > 0.f ? label->layoutScale() : 1.f;
        const engine::Vec2 viewport =
            area ? area->rect().max - area->rect().min : engine::Vec2(1280.f, 720.f);
        if (viewport != madeFor) {
            engine::render::CameraView view;
            view.position = cam->gameObject().position();
            view.rotation = cam->gameObject().rotation();
            view.fovY = cam->fieldOfView;
            view.nearZ = cam->nearClip;
            viewProjection = engine::render::viewProjection(view, viewport);
            madeFor = viewport;
        }
        engine::Vec2 screen;
        if (!engine::render::worldToScreen(viewProjection, viewport, n.at, screen)) {
            label->alpha = 0.f;
            continue;
        }
        const float life = n.age / numberSeconds;
        n.centre = screen / scale - engine::Vec2(0.f, numberRise * life);
        label->alpha = life < 0.6f ? 1.f : 1.f - (life - 0.6f) / 0.4f;
        n.placed = true;
    }
    // Numbers in the air at once never overlap: from the oldest, each that would cover one placed
    // before it goes up above that one (older numbers have risen higher; a new one stacks on top).
    std::array<std::size_t, std::tuple_size_v<decltype(shown_)>> order{};
    std::size_t live = 0;
    for (std::size_t k = 0; k < count; ++k)
        if (shown_[k].placed) order[live++] = k;
    // Oldest first. An insertion sort by hand: a handful of numbers, and GCC 12 warns falsely about
    // the bounds of std::sort's own insertion pass over so small an array.
    for (std::size_t i = 1; i < live; ++i)
        for (std::size_t j = i; j > 0 && shown_[order[j]].age > shown_[order[j - 1]].age; --j)
            std::swap(order[j], order[j - 1]);
    for (std::size_t i = 0; i < live; ++i) {
        Number& n = shown_[order[i]];
        // Each pass moves it strictly up past one number; i passes settle it among i numbers.
        for (std::size_t pass = 0; pass <= i; ++pass) {
            bool moved = false;
            for (std::size_t j = 0; j < i; ++j) {
                const Number& m = shown_[order[j]];
                if (std::abs(n.centre.x - m.centre.x) < 2.f * kNumberHalf.x - 0.5f &&
                    std::abs(n.centre.y - m.centre.y) < 2.f * kNumberHalf.y - 0.5f) {
                    n.centre.y = m.centre.y - 2.f * kNumberHalf.y;
                    moved = true;
                }
            }
            if (!moved) break;
        }
        engine::ui::Text* label = numbers[order[i]].get();
        label->anchorMin = label->anchorMax = engine::Vec3(0.f);
        label->offsetMin = engine::Vec3(n.centre.x - kNumberHalf.x, n.centre.y - kNumberHalf.y, 0.f);
        label->offsetMax = engine::Vec3(n.centre.x + kNumberHalf.x, n.centre.y + kNumberHalf.y, 0.f);
        n.placed = false;
    }
}

void FightPresentation::fadePlayer() {
    engine::GameObject* player = world().findByTag(names::kPlayerTag);
    engine::render::CameraComponent* cam = camera.get();
    if (!player || !cam) return;
    auto* model = player->getComponent<engine::render::SkinnedModel>();
    if (!model) return;
    // Closeness to the body's upright axis, from the feet to the top of the head.
    const engine::Vec3 eye = cam->gameObject().position();
    const engine::Vec3 feet = player->position();
    const float along = std::clamp(eye.y - feet.y, 0.f, 1.9f);
    const bool close = glm::distance(eye, feet + engine::Vec3(0.f, along, 0.f)) < fadeDistance;
    // In the way: the sight line from the camera to the enemy's chest passes through the player's
    // upper body, nearer than the enemy.
    bool inTheWay = false;
    if (engine::GameObject* enemy = world().findByTag(names::kEnemyTag)) {
        const engine::Vec3 chest = enemy->position() + engine::Vec3(0.f, 1.3f, 0.f);
        const engine::Vec3 sight = chest - eye;
        const float length = glm::length(sight);
        if (length > 1e-3f) {
            const engine::Vec3 dir = sight / length;
            const engine::Vec3 body = feet + engine::Vec3(0.f, 1.3f, 0.f);
            const float t = glm::dot(body - eye, dir);
            if (t > 0.f && t < length - 0.5f)
                inTheWay = glm::distance(eye + t * dir, body) < 0.5f * fadeDistance;
        }
    }
    model->alpha = close ? fadedAlpha : inTheWay ? inTheWayAlpha : 1.f;
}

void FightPresentation::placeShield() {
    engine::GameObject* glow = shieldGlow.get();
    if (!glow) return;
    CharacterController* player = CharacterController::instance.get();
    const bool up = player && player->Shield_bool && player->gameObject().activeInHierarchy();
    if (up) {
        engine::GameObject& body = player->gameObject();
        glow->setPosition(body.position() + engine::Vec3(0.f, 1.15f, 0.f) + 0.5f * body.forward());
        glow->setRotation(body.rotation());
    }
    if (glow->activeSelf() != up) glow->setActive(up);
}

void FightPresentation::hideControls() {
    bool up = false;
    for (const auto& screen : endScreens)
        if (engine::GameObject* o = screen.get(); o && o->activeInHierarchy()) up = true;
    if (up == endShown_) return;
    endShown_ = up;
    // Not drawn, but left as they are: the screen's cover already keeps touches and keys off them.
    for (const auto& o : hidden)
        if (engine::GameObject* object = o.get())
            if (auto* element = object->getComponent<engine::ui::UiElement>()) element->painted = !up;
}

void FightPresentation::lateUpdate() {
    // Unscaled: a blow in the frame that pauses the fight still finishes its shake and flash.
    const float dt = world().unscaledDeltaTime();
    if (engine::render::CameraComponent* cam = camera.get()) {
        shakeLeft_ = std::max(0.f, shakeLeft_ - dt);
        shakeClock_ += dt;
        const float amount =
            shakeSeconds > 0.f ? shakeScale_ * shakeDegrees * shakeLeft_ / shakeSeconds : 0.f;
        cam->shake = amount > 0.f ? engine::Vec3(amount * std::sin(shakeClock_ * 71.f),
                                                 amount * std::sin(shakeClock_ * 53.f + 1.3f), 0.f)
                                  : engine::Vec3(0.f);
    }
    for (Flash& f : flashes_) {
        f.sinceStart += dt;
        engine::render::SkinnedModel* model = f.model.get();
        if (!model || f.left <= 0.f) continue;
        f.left = std::max(0.f, f.left - dt);
        model->flash = flashSeconds > 0.f ? f.peak * f.left / flashSeconds : 0.f;
    }
    placeNumbers(dt);
    fadeCombo(dt);
    fadePlayer();
    placeShield();
    hideControls();
}

void FightPresentation::reflect(engine::TypeBuilder<FightPresentation>& t) {
    t.field("camera", &FightPresentation::camera);
    t.field("numbers", &FightPresentation::numbers);
    t.field("blockEffect", &FightPresentation::blockEffect);
    t.field("fallenEnemy", &FightPresentation::fallenEnemy);
    t.field("shieldGlow", &FightPresentation::shieldGlow);
    t.field("endScreens", &FightPresentation::endScreens);
    t.field("hidden", &FightPresentation::hidden);
    t.field("shakeDegrees", &FightPresentation::shakeDegrees);
    t.field("shakeSeconds", &FightPresentation::shakeSeconds);
    t.field("flashSeconds", &FightPresentation::flashSeconds);
    t.field("flashesPerSecond", &FightPresentation::flashesPerSecond);
    t.field("numberSeconds", &FightPresentation::numberSeconds);
    t.field("numberRise", &FightPresentation::numberRise);
    t.field("fadeDistance", &FightPresentation::fadeDistance);
    t.field("fadedAlpha", &FightPresentation::fadedAlpha);
    t.field("inTheWayAlpha", &FightPresentation::inTheWayAlpha);
    t.field("hitStopFrames", &FightPresentation::hitStopFrames);
    t.field("finishStopFrames", &FightPresentation::finishStopFrames);
    t.field("finishSlowSeconds", &FightPresentation::finishSlowSeconds);
    t.field("finishSlowSpeed", &FightPresentation::finishSlowSpeed);
    t.field("comboLabel", &FightPresentation::comboLabel);
    t.field("comboSeconds", &FightPresentation::comboSeconds);
    t.op("Landed", &FightPresentation::Landed);
    t.op("Blocked", &FightPresentation::Blocked);
    t.op("KnockedOut", &FightPresentation::KnockedOut);
}

}  // namespace game
