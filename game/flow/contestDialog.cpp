#include "flow/contestDialog.h"

#include "Names.h"
#include "core/World.h"
#include "level/ProgressStore.h"

namespace game {
namespace {
// Only this exact value counts as answered; anything else shows the dialog again.
constexpr std::int32_t kAnswered = 2;
}  // namespace

void contestDialog::start() {
    // The listeners hold a weak handle: a button that outlives the dialog then does nothing.
    engine::Ref<contestDialog> self(this);
    if (engine::ui::Button* b = okay.get())
        b->onClick.addListener([self] {
            if (contestDialog* d = self.get()) d->OkayPressed();
        });
    if (engine::ui::Button* b = cancel.get())
        b->onClick.addListener([self] {
            if (contestDialog* d = self.get()) d->CancelPressed();
        });

    if (ProgressStore::get(SavedEntry::DialogAnswered) == kAnswered) {
        world().requestLoad(names::kMainMenuBuildIndex);
        return;
    }
    if (engine::GameObject* p = panel.get()) p->setActive(true);
}

// Either button answers the dialog and leads on. The dialog asks about personalised ads, and the
// answer is kept so that the settings screen can show it and change it ("You can change this
// later").
void contestDialog::OkayPressed() {
    answer(true);
}

void contestDialog::CancelPressed() {
    answer(false);
}

void contestDialog::answer(bool allowed) {
    ProgressStore::set(SavedEntry::DialogAnswered, kAnswered);
    ProgressStore::set(SavedEntry::AdsConsent, allowed ? 1 : 0);
    world().requestLoad(names::kMainMenuBuildIndex);
}

void contestDialog::reflect(engine::TypeBuilder<contestDialog>& t) {
    t.field("panel", &contestDialog::panel);
    t.field("okay", &contestDialog::okay);
    t.field("cancel", &contestDialog::cancel);
    t.op("OkayPressed", &contestDialog::OkayPressed);
    t.op("CancelPressed", &contestDialog::CancelPressed);
}

}  // namespace game
