// The loading bar's fill and stage text for other stage durations, long frames and missing parts.
#include <gtest/gtest.h>

#include "FlowWorld.h"
#include "flow/LoadingProgressBar.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace flowtest {
namespace {

constexpr const char* kSceneText = "scene text";

struct BarCase {
    float stageDuration;
    float dt;
    int frames;
    float fill;
    const char* text;
};

class LoadingBarTest : public ::testing::TestWithParam<BarCase> {};

TEST_P(LoadingBarTest, FillsAndNamesTheStageReached) {
    const BarCase& c = GetParam();
    FlowWorld f;
    engine::ui::Image* bar = f.make<engine::ui::Image>("Bar");
    bar->setFillAmount(0.f);
    engine::ui::Text* label = f.make<engine::ui::Text>("Label");
    label->text = kSceneText;
    game::LoadingProgressBar* loading = f.make<game::LoadingProgressBar>("Loader");
    loading->progressBar = bar;
    loading->progressText = label;
    const engine::FieldInfo* duration = loading->type()->findField("stageDuration");
    ASSERT_NE(duration, nullptr);
    ASSERT_TRUE(duration->set(*loading, engine::Value::ofFloat(c.stageDuration)));

    for (int k = 0; k < c.frames; ++k) f.world.frame(c.dt);
    EXPECT_NEAR(bar->fillAmount(), c.fill, 1e-4f);
    EXPECT_EQ(label->text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Stages, LoadingBarTest,
    ::testing::Values(BarCase{1.f, 1.f, 1, 0.33f, "Loading arena..."},   // a stage is reached at exactly 0.33
                      BarCase{1.f, 4.f, 1, 1.f, "Ready!"},               // one long frame: full at once
                      BarCase{2.f, 1.f, 1, 0.165f, kSceneText},          // slower stages
                      BarCase{2.f, 1.f, 3, 0.495f, "Loading arena..."},  //
                      BarCase{0.5f, 1.f, 2, 1.f, "Ready!"},              // faster, capped at full
                      BarCase{0.f, 1.f, 1, 0.33f, "Loading arena..."},   // no duration: 1 s a stage
                      BarCase{-1.f, 1.5f, 1, 0.495f, "Loading arena..."}));

TEST(LoadingBarMissingParts, ABarWithoutLabelStillFills) {
    FlowWorld f;
    engine::ui::Image* bar = f.make<engine::ui::Image>("Bar");
    bar->setFillAmount(0.f);
    game::LoadingProgressBar* loading = f.make<game::LoadingProgressBar>("Loader");
    loading->progressBar = bar;
    f.world.frame(1.f);
    EXPECT_NEAR(bar->fillAmount(), 0.33f, 1e-6f);
    // and without a bar nothing is written at all
    engine::ui::Text* label = f.make<engine::ui::Text>("Label");
    label->text = kSceneText;
    loading->progressBar.reset();
    loading->progressText = label;
    f.world.frame(4.f);
    EXPECT_EQ(label->text, kSceneText);
}

}  // namespace
}  // namespace flowtest
