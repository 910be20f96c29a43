// Fills the loading bar a stage per stageDuration and names the stage reached. It only shows
// progress; the move on to the fight is LoadingScript's.
#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "reflect/Registry.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace game {

class LoadingProgressBar : public engine::Component {
  public:
    engine::Ref<engine::ui::Image> progressBar;
    engine::Ref<engine::ui::Text> progressText;

    void update() override;

    static void reflect(engine::TypeBuilder<LoadingProgressBar>& t);

  private:
    float stageDuration = 1.0f;
};

}  // namespace game
