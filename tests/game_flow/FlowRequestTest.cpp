// The ad requests and scene loads of the cutscene, the loading screen and the dialog: how many,
// in which order, and when.
#include <gtest/gtest.h>

#include "FlowWorld.h"
#include "flow/CutScene.h"
#include "flow/LoadingScript.h"
#include "flow/contestDialog.h"
#include "level/ProgressStore.h"
#include "ui/Button.h"

namespace flowtest {
namespace {

using Messages = std::vector<std::string>;
const Messages kLoadAds{"LoadAd", "LoadAd_Rewards"};

// The ad load follows the interstitial request at once, since the scene is gone before a first
// frame of the component could run; the first frame sends it no second time.
TEST(CutSceneTest, ActiveAtLoadRequestsTheInterstitialBeforeLoadingAds) {
    FlowWorld f;
    f.make<game::CutScene>("CutScene");
    EXPECT_EQ(adMessages(), (Messages{"ShowAd", "LoadAd", "LoadAd_Rewards"}));
    f.world.frame(1.f / 60);
    EXPECT_EQ(adMessages(), (Messages{"ShowAd", "LoadAd", "LoadAd_Rewards"}));
    EXPECT_EQ(f.scenes.loaded, Messages{"Loading"});
}

TEST(CutSceneTest, ActsEveryTimeItIsEnabled) {
    FlowWorld f;
    game::CutScene* cut = f.make<game::CutScene>("CutScene", false);
    f.world.frame(1.f / 60);
    EXPECT_TRUE(adMessages().empty());
    EXPECT_TRUE(f.scenes.loaded.empty());
    engine::GameObject& o = cut->gameObject();
    o.setActive(true);
    o.setActive(false);
    o.setActive(true);
    EXPECT_EQ(adMessages(), (Messages{"ShowAd", "LoadAd", "LoadAd_Rewards", "ShowAd"}));
    f.world.frame(1.f / 60);
    // The second request replaces the first: one load.
    EXPECT_EQ(f.scenes.loaded, Messages{"Loading"});
}

TEST(CutSceneTest, SkipOnAnInactiveObjectStillMovesOn) {
    FlowWorld f;
    game::CutScene* cut = f.make<game::CutScene>("CutScene", false);
    cut->NextScene();
    EXPECT_EQ(adMessages(), Messages{"ShowAd"});
    f.world.frame(1.f / 60);
    EXPECT_EQ(f.scenes.loaded, Messages{"Loading"});
}

TEST(LoadingScriptTest, MovesOnOnceTenSecondsAfterItsFirstFrame) {
    FlowWorld f;
    f.make<game::LoadingScript>("Loader");
    f.world.frame(0.25f);
    EXPECT_EQ(adMessages(), kLoadAds);
    f.run(9.75f, 0.25f);  // one frame short of due
    EXPECT_EQ(adMessages(), kLoadAds);
    EXPECT_TRUE(f.scenes.loaded.empty());
    f.world.frame(0.25f);
    EXPECT_EQ(adMessages(), (Messages{"LoadAd", "LoadAd_Rewards", "ShowAd"}));
    EXPECT_EQ(f.scenes.loaded, Messages{"Gameplay"});
    f.run(20.f, 0.25f);
    EXPECT_EQ(f.scenes.loaded, Messages{"Gameplay"});
}

TEST(LoadingScriptTest, PausedTimeHoldsTheWait) {
    FlowWorld f;
    f.make<game::LoadingScript>("Loader");
    f.world.frame(0.5f);
    f.world.setTimeScale(0.f);
    f.run(30.f, 0.5f);
    EXPECT_TRUE(f.scenes.loaded.empty());
    f.world.setTimeScale(1.f);
    f.run(10.5f, 0.5f);
    EXPECT_EQ(f.scenes.loaded, Messages{"Gameplay"});
}

TEST(ContestDialogTest, AButtonThatOutlivesTheDialogDoesNothing) {
    FlowWorld f;
    engine::ui::Button* okay = f.make<engine::ui::Button>("OK");
    game::contestDialog* dialog = f.make<game::contestDialog>("Dialog");
    dialog->okay = okay;
    f.world.frame(1.f / 60);
    ASSERT_EQ(okay->onClick.listenerCount(), 1u);
    f.world.destroy(&dialog->gameObject());
    f.world.frame(1.f / 60);
    okay->click();
    f.world.frame(1.f / 60);
    EXPECT_EQ(game::ProgressStore::get(game::SavedEntry::DialogAnswered), 0);
    EXPECT_TRUE(f.scenes.loaded.empty());
}

}  // namespace
}  // namespace flowtest
