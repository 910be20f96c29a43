// Which graphics preset the window draws at. A preset chosen in the settings is used as it is;
// automatic starts from the device (low on a software rasterizer, high on a graphics card) and keeps
// measuring: a second of drawn frames that missed a 60 Hz display's refresh (a little slack, so
// frames paced by the display itself do not count) steps down one preset; a few seconds in a row
// that kept up step up one. A step up that misses at once goes back down, and that preset is not
// tried again for a while, twice as long after each such miss: a device just able to keep up at
// one preset does not flip between two.
#pragma once

#include <string_view>

#include "platform/Settings.h"
#include "render/RenderQuality.h"

namespace app {

class QualityChooser {
  public:
    static constexpr double kBudgetMs = 1000.0 / 60.0 * 1.15;
    static constexpr double kTrialMs = 1000.0;
    // Seconds of frames within the budget before a step up.
    static constexpr int kSteadyTrials = 3;
    // The wait before a preset that failed its step up is tried again (doubling with each failure).
    static constexpr double kRetryMs = 10000.0;

    void start(engine::Settings::Graphics setting, std::string_view device);
    // One drawn frame and how long it took. True when the preset changed.
    bool frameDrawn(double ms);

    engine::render::QualityPreset preset() const { return preset_; }
    bool automatic() const { return automatic_; }
    // Whether the automatic choice is still taking its first measure.
    bool trying() const { return trying_; }

  private:
    engine::render::QualityPreset preset_ = engine::render::QualityPreset::High;
    bool automatic_ = false;
    bool trying_ = false;
    double elapsedMs_ = 0;
    int frames_ = 0;
    int steady_ = 0;            // trials in a row within the budget
    bool justStepped_ = false;  // the last trial was the first at a preset stepped up to
    double sinceFailMs_ = 0;    // time since a step up failed
    double retryMs_ = 0;        // how long after that the next step up may come (0: any time)
};

}  // namespace app
