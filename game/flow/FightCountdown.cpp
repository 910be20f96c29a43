#include "flow/FightCountdown.h"

#include "core/GameObject.h"
#include "core/World.h"

namespace game {
namespace {

constexpr const char* kWords[] = {"3", "2", "1", "Fight!"};
constexpr int kWordCount = 4;

}  // namespace

void FightCountdown::start() {
    elapsed_ = 0.f;
    if (auto* label = gameObject().getComponent<engine::ui::Text>()) label->text = kWords[0];
}

void FightCountdown::update() {
    // Real time: a pause in the first seconds does not hold the words on screen.
    elapsed_ += world().unscaledDeltaTime();
    const int word = beat > 0.f ? static_cast<int>(elapsed_ / beat) : kWordCount;
    if (word >= kWordCount) {
        gameObject().setActive(false);
        return;
    }
    if (auto* label = gameObject().getComponent<engine::ui::Text>()) {
        // Assigned only when the word changes, so the steady frames allocate nothing.
        if (label->text != kWords[word]) label->text = kWords[word];
    }
}

void FightCountdown::reflect(engine::TypeBuilder<FightCountdown>& t) {
    t.field("beat", &FightCountdown::beat);
}

}  // namespace game
