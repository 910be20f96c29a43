#include "app/QualityChooser.h"

namespace app {

using engine::render::QualityPreset;

void QualityChooser::start(engine::Settings::Graphics setting, std::string_view device) {
    using Graphics = engine::Settings::Graphics;
    automatic_ = setting == Graphics::Automatic || setting == Graphics::Count;
    trying_ = automatic_;
    elapsedMs_ = 0;
    frames_ = 0;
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
    if (!trying_) return false;
    elapsedMs_ += ms;
    ++frames_;
    if (elapsedMs_ < kTrialMs) return false;
    trying_ = false;
    const double mean = elapsedMs_ / frames_;
    if (mean <= kBudgetMs || preset_ == QualityPreset::Low) return false;
    preset_ = preset_ == QualityPreset::High ? QualityPreset::Medium : QualityPreset::Low;
    return true;
}

}  // namespace app
