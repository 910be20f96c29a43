#include "app/QualityChooser.h"

#include <gtest/gtest.h>

namespace app {
namespace {

using engine::Settings;
using engine::render::QualityPreset;

struct ChoiceCase {
    const char* name;
    Settings::Graphics setting;
    const char* device;
    double frameMs;  // every frame of the first second and a half
    QualityPreset start, settled;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

class QualityChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(QualityChoice, StartsByTheDeviceAndStepsDownAfterASlowFirstSecond) {
    const ChoiceCase& c = GetParam();
    QualityChooser chooser;
    chooser.start(c.setting, c.device);
    EXPECT_EQ(chooser.preset(), c.start);
    int changes = 0;
    for (double t = 0; t < 1500.0; t += c.frameMs) changes += chooser.frameDrawn(c.frameMs);
    EXPECT_EQ(chooser.preset(), c.settled);
    EXPECT_LE(changes, 1) << "one step at most";
    EXPECT_FALSE(chooser.trying());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QualityChoice,
    testing::Values(
        ChoiceCase{"software_starts_low", Settings::Graphics::Automatic, "llvmpipe (LLVM 15.0.6, 256 bits)",
                   30.0, QualityPreset::Low, QualityPreset::Low},
        ChoiceCase{"card_keeps_high_at_60hz", Settings::Graphics::Automatic, "AMD Radeon RX 6600",
                   1000.0 / 60.0, QualityPreset::High, QualityPreset::High},
        ChoiceCase{"slow_card_steps_down", Settings::Graphics::Automatic, "Mesa Intel(R) HD Graphics 4000",
                   33.0, QualityPreset::High, QualityPreset::Medium},
        ChoiceCase{"chosen_preset_stays", Settings::Graphics::High, "llvmpipe (LLVM 15.0.6, 256 bits)", 100.0,
                   QualityPreset::High, QualityPreset::High},
        ChoiceCase{"chosen_low_stays", Settings::Graphics::Low, "AMD Radeon RX 6600", 2.0, QualityPreset::Low,
                   QualityPreset::Low}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// A device whose frames take this long at each preset (low, medium, high), played for a while.
struct DeviceCase {
    const char* name;
    double lowMs, mediumMs, highMs;
    double seconds;
    QualityPreset settled;
    int mostChanges;
};

void PrintTo(const DeviceCase& c, std::ostream* os) {
    *os << c.name;
}

class QualityOverTime : public testing::TestWithParam<DeviceCase> {};

TEST_P(QualityOverTime, StepsUpWhenFramesKeepUpAndDoesNotFlipBetweenTwoPresets) {
    const DeviceCase& c = GetParam();
    QualityChooser chooser;
    chooser.start(Settings::Graphics::Automatic, "llvmpipe (LLVM 15.0.6, 256 bits)");
    int changes = 0;
    for (double t = 0; t < c.seconds * 1000.0;) {
        const QualityPreset p = chooser.preset();
        const double ms = p == QualityPreset::Low      ? c.lowMs
                          : p == QualityPreset::Medium ? c.mediumMs
                                                       : c.highMs;
        changes += chooser.frameDrawn(ms);
        t += ms;
    }
    EXPECT_EQ(chooser.preset(), c.settled);
    EXPECT_LE(changes, c.mostChanges);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QualityOverTime,
    testing::Values(
        // Fast everywhere: low, medium, high, one step each few seconds.
        DeviceCase{"fast_device_climbs_to_high", 5.0, 8.0, 12.0, 10.0, QualityPreset::High, 2},
        // Keeps up at medium only: high is tried, fails, and is tried less and less often
        // (10 s, 20 s, 40 s later): four tries in two minutes, where a fixed wait would make thirty.
        DeviceCase{"medium_device_settles_without_flipping", 10.0, 14.0, 30.0, 120.0, QualityPreset::Medium,
                   9},
        // Slow everywhere (software drawing at a phone's density): stays low.
        DeviceCase{"slow_device_stays_low", 26.0, 40.0, 80.0, 60.0, QualityPreset::Low, 0}),
    [](const testing::TestParamInfo<DeviceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app
