// The one-time dialog after the consent screen. Its buttons are wired in code on its first frame,
// so they only act from then on; once answered, the scene goes straight to the main menu.
#pragma once

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "reflect/Registry.h"
#include "ui/Button.h"

namespace game {

class contestDialog : public engine::Component {
  public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::Button> okay;
    engine::Ref<engine::ui::Button> cancel;

    void start() override;
    void OkayPressed();
    void CancelPressed();

    static void reflect(engine::TypeBuilder<contestDialog>& t);

  private:
    // Saves that the screen was answered, and the answer to the personalised-ads question.
    void answer(bool allowed);
};

}  // namespace game
