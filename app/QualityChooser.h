// Which graphics preset the window draws at. A preset chosen in the settings is used as it is;
// automatic starts from the device (low on a software rasterizer, high on a graphics card) and,
// after the first second of drawn frames, steps down one preset when those frames missed a 60 Hz
// display's refresh (a little slack, so frames paced by the display itself do not count).
#pragma once

#include <string_view>

#include "platform/Settings.h"
#include "render/RenderQuality.h"

namespace app {

class QualityChooser {
  public:
    static constexpr double kBudgetMs = 1000.0 / 60.0 * 1.15;
    static constexpr double kTrialMs = 1000.0;

    void start(engine::Settings::Graphics setting, std::string_view device);
    // One drawn frame and how long it took. True when the preset changed.
    bool frameDrawn(double ms);

    engine::render::QualityPreset preset() const { return preset_; }
    bool automatic() const { return automatic_; }
    // Whether the automatic choice is still measuring.
    bool trying() const { return trying_; }

  private:
    engine::render::QualityPreset preset_ = engine::render::QualityPreset::High;
    bool automatic_ = false;
    bool trying_ = false;
    double elapsedMs_ = 0;
    int frames_ = 0;
};

}  // namespace app
