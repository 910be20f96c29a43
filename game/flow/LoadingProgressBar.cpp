#include "flow/LoadingProgressBar.h"

#include "core/Log.h"
#include "core/World.h"

namespace game {
namespace {

constexpr float kStageStep = 0.33f;
constexpr float kFirstStage = 0.33f;
constexpr float kSecondStage = 0.66f;
// Just under 1: three steps of 0.33 only reach 0.99, and the bar may sit there for a frame.
constexpr float kThirdStage = 0.99f;

constexpr const char* kFirstStageText = "Loading arena...";
constexpr const char* kSecondStageText = "Warming up fighters...";
constexpr const char* kThirdStageText = "Ready!";

constexpr float kFallbackStageDuration = 1.0f;

}  // namespace

void LoadingProgressBar::update() {
    engine::ui::Image* bar = progressBar.get();
    if (!bar) return;
    float duration = stageDuration;
    if (!(duration > 0.f)) {
        // A zero or negative duration would turn the fill into NaN, which reads as empty.
        engine::logf(engine::LogLevel::Warning, "flow", "stage duration %g is not positive, using %g",
                     static_cast<double>(duration), static_cast<double>(kFallbackStageDuration));
        stageDuration = duration = kFallbackStageDuration;
    }
    // The image clamps the fill, so the bar simply stops once full.
    bar->setFillAmount(bar->fillAmount() + (kStageStep / duration) * world().deltaTime());

    engine::ui::Text* label = progressText.get();
    if (!label) return;
    // Each reached stage writes in turn; in a long frame the last one written is the one shown.
    float fill = bar->fillAmount();
    if (fill >= kFirstStage) label->text = kFirstStageText;
    if (fill >= kSecondStage) label->text = kSecondStageText;
    if (fill >= kThirdStage) label->text = kThirdStageText;
}

void LoadingProgressBar::reflect(engine::TypeBuilder<LoadingProgressBar>& t) {
    t.field("progressBar", &LoadingProgressBar::progressBar);
    t.field("stageDuration", &LoadingProgressBar::stageDuration, engine::Access::Private);
    t.field("progressText", &LoadingProgressBar::progressText);
}

}  // namespace game
