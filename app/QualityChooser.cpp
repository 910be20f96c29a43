/*
 * Chooses the render preset and, on the automatic setting, moves it one step at a time by measured
 * frame time. start resets the counters and must come before the first frameDrawn; frameDrawn
 * averages frames over trials of at least kTrialMs and returns true only when it has changed
 * preset_.
 */
#include "app/QualityChooser.h"

namespace app {

using engine::render::QualityPreset;

void QualityChooser::start(engine::Settings::Graphics setting, std::string_view device) {
    using Graphics = engine::Settings::Graphics;
    automatic_ = setting == Graphics::Automatic || setting == Graphics::Count;
    trying_ = automatic_;
    elapsedMs_ = 0;
    frames_ = 0;
    steady_ = 0;
    justStepped_ = false;
    sinceFailMs_ = 0;
    retryMs_ = 0;
    switch (setting) {
        case Graphics::Low:
            preset_ = QualityPreset::Low;
            break;
        case Graphics::Medium:
            preset_ = QualityPreset::Medium;
            break;
        case Graphics::High:
            preset_ = QualityPreset::High;
            break;
        default:
            preset_ = engine::render::isSoftwareRenderer(device) ? QualityPreset::Low : QualityPreset::High;
            break;
    }
}

bool QualityChooser::frameDrawn(double ms) {
    if (!automatic_) return false;
    elapsedMs_ += ms;
    sinceFailMs_ += ms;
    ++frames_;
    if (elapsedMs_ < kTrialMs) return false;
    trying_ = false;
    const double mean = elapsedMs_ / frames_;
    elapsedMs_ = 0;
    frames_ = 0;
    const bool stepped = justStepped_;
    justStepped_ = false;
    if (mean > kBudgetMs) {
        steady_ = 0;
        if (preset_ == QualityPreset::Low) return false;
        // Each failed step up doubles the wait: kRetryMs, then 2, 4 and 8 times that, counted from
        // this moment.
        if (stepped) {
            // The step up did not hold: wait longer before the next try.
            retryMs_ = retryMs_ == 0 ? kRetryMs : 2 * retryMs_;
            sinceFailMs_ = 0;
        }
        preset_ = preset_ == QualityPreset::High ? QualityPreset::Medium : QualityPreset::Low;
        return true;
    }
    // steady_ is raised before the wait is tested, so good trials count even while a retry is
    // being held back.
    if (preset_ == QualityPreset::High || ++steady_ < kSteadyTrials || sinceFailMs_ < retryMs_) return false;
    steady_ = 0;
    justStepped_ = true;
    preset_ = preset_ == QualityPreset::Low ? QualityPreset::Medium : QualityPreset::High;
    return true;
}

}  // namespace app
