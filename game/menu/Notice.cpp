/*
 * Keeps one message on screen by a countdown: show sets the text and refills left_, update drains
 * it and clears at zero, and post reaches show through the current world.
 */
#include "menu/Notice.h"

#include "core/Log.h"
#include "core/World.h"
#include "platform/Platform.h"

namespace game {
void Notice::update() {
    // An opener that gave up after it was started reports here, frames later.
    if (std::string url; engine::Platform::get().takeOpenFailure(url)) post(kStorePageFailed);
    // Zero means nothing is showing. The poll above comes first so that it runs even then.
    if (left_ <= 0.f) return;
    left_ -= world().unscaledDeltaTime();
    if (left_ <= 0.f) clear();
}

void Notice::clear() {
    left_ = 0.f;
    if (auto* t = label.get()) t->text.clear();
}

void Notice::show(const std::string& message) {
    if (auto* t = label.get()) t->text = message;
    left_ = seconds;
}

void Notice::post(const std::string& message) {
    engine::logf(engine::LogLevel::Info, "menu", "notice: %s", message.c_str());
    engine::World* w = engine::World::current();
    if (!w) return;
    if (auto* n = w->findComponent<Notice>()) n->show(message);
}

void Notice::reflect(engine::TypeBuilder<Notice>& t) {
    t.field("label", &Notice::label);
    t.field("seconds", &Notice::seconds);
}

}  // namespace game
