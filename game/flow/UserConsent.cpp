#include "flow/UserConsent.h"

#include "Names.h"
#include "core/World.h"
#include "level/ProgressStore.h"

namespace game {
namespace {
// Only this exact value counts as answered; anything else shows the screen again.
constexpr std::int32_t kAnswered = 1;
}  // namespace

void UserConsent::start() {
    if (ProgressStore::get(SavedEntry::ConsentAnswered) == kAnswered) {
        if (engine::GameObject* panel = Image.get()) panel->setActive(false);
        world().requestLoad(names::kConsentTargetScene);
        return;
    }
    if (engine::GameObject* panel = Image.get()) panel->setActive(true);
}

void UserConsent::Yes() {
    answer(true);
}

// Declining moves on just the same: the answer is not what the game waits for. It is kept, though,
// so the settings screen can show it and the player can change it later.
void UserConsent::No() {
    answer(false);
}

void UserConsent::answer(bool allowed) {
    // The load waits for the end of the frame, so the answer is saved before the next scene runs.
    world().requestLoad(names::kConsentTargetScene);
    ProgressStore::set(SavedEntry::ConsentAnswered, kAnswered);
    ProgressStore::set(SavedEntry::AdsConsent, allowed ? 1 : 0);
}

void UserConsent::reflect(engine::TypeBuilder<UserConsent>& t) {
    t.field("Image", &UserConsent::Image);
    t.op("Yes", &UserConsent::Yes);
    t.op("No", &UserConsent::No);
}

}  // namespace game
