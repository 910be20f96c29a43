// The fight scene played headless through the console, for what a script cannot assert: how far
// a blow knocks a fighter (a range, not a value) and where the camera sits against a wall.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "audio/AudioDevice.h"
#include "core/Math.h"

namespace {

class FightTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app::Options options;
        options.headless = true;
        // Names of this process's own: two runs of the suite at once must not share a save.
        const std::string prefix = ::testing::TempDir() + "combat_fight_test_" + std::to_string(::getpid());
        options.store = prefix + ".db";
        options.settings = prefix + ".settings.json";
        std::remove(options.store.c_str());
        std::remove(options.settings.c_str());
        game_ = std::make_unique<app::GameApp>(options);
        std::string error;
        ASSERT_TRUE(game_->init(engine::audio::createSilentAudio(), error)) << error;
        run("store set SavedSelectedLevel 0");
        run("load Gameplay");
        run("step 2");
    }

    std::string run(const std::string& line) {
        std::string out;
        game_->console().execute(line, out);
        EXPECT_EQ(out.rfind("error", 0), std::string::npos) << line << " => " << out;
        return out;
    }

    engine::Vec3 vec(const std::string& line) {
        std::istringstream in(run(line));
        engine::Vec3 v(0.f);
        in >> v.x >> v.y >> v.z;
        return v;
    }

    std::unique_ptr<app::GameApp> game_;
};

// One blow each way keeps the struck fighter on the floor and near: the player is knocked a
// visible step back, the heavy enemy stands its ground (pushed into the player it would take its
// guard fist into the player's body).
TEST_F(FightTest, OneBlowKnocksEachFighterBackAShortWay) {
    // The enemy's first blow lands on a player who stands still in its reach (16 on level 0).
    run("move Fighters/Fighter0 0 0 0.5");
    engine::Vec3 start = vec("pos Fighters/Fighter0");
    for (int k = 0; k < 120 && run("get Fighters/Fighter0 HealthScript.HitPoints") == "100"; ++k) run("step");
    ASSERT_EQ(run("get Fighters/Fighter0 HealthScript.HitPoints"), "84");
    // The shield keeps the enemy's next blows off (it pushes nothing), so this one plays out.
    run("press Canvas/Controls0/Shield");
    float highest = 0.f;
    for (int k = 0; k < 40; ++k) {
        run("step");
        highest = std::max(highest, vec("pos Fighters/Fighter0").y);
    }
    engine::Vec3 knocked = vec("pos Fighters/Fighter0");
    float moved = glm::length(knocked - start);
    EXPECT_GT(moved, 0.3f);
    EXPECT_LT(moved, 2.f);
    EXPECT_LT(highest, 0.1f);
    EXPECT_EQ(run("get Fighters/Fighter0 HealthScript.HitPoints"), "84");

    // The player's punch on an enemy in reach.
    run("set Enemy NavAgent.speed 0");  // it stands: what moves it is the blow
    run("move Enemy 0 0 -0.5");
    run("move Fighters/Fighter0 0 0 -1.7");
    run("release Canvas/Controls0/Shield");  // a punch is thrown from the guard, not the shield
    run("step 10");
    start = vec("pos Enemy");
    run("call Fighters/Fighter0 CharacterController.Punch1");
    run("step 20");
    ASSERT_EQ(run("get Enemy HealthScript.HitPoints"), "90");  // 110 on level 0, 20 a punch
    highest = 0.f;
    for (int k = 0; k < 40; ++k) {
        run("step");
        highest = std::max(highest, vec("pos Enemy").y);
    }
    moved = glm::length(vec("pos Enemy") - start);
    EXPECT_LT(moved, 0.2f);
    EXPECT_LT(highest, 0.1f);
    // Short of the player: the knockback does not shove the enemy into it.
    EXPECT_GT(glm::length(vec("pos Enemy") - vec("pos Fighters/Fighter0")), 0.8f);
}

// A wall on a line-of-sight layer between the fighter and the camera pulls the camera in front of
// it in the same frame; without the layer in the mask, or without the wall, it sits behind.
TEST_F(FightTest, AMaskedWallPullsTheCameraIn) {
    run("press Canvas/Controls0/Shield");
    // The back wall's inner face is at z = -11 and its top at 3; the camera rests about 5 units
    // behind the pivot and looks down at 15 degrees, so from here its line of sight meets the wall.
    run("move Enemy 0 0 -3");
    run("move Fighters/Fighter0 0 0 -9.5");
    run("step 120");
    const float inner = -11.f;
    engine::Vec3 cam = vec("pos MainCamera");
    EXPECT_GT(cam.z, inner);
    EXPECT_LT(cam.z, -9.5f);

    run("set MainCamera PlayerCamera.lineOfSightMask 0");
    run("step");
    EXPECT_LT(vec("pos MainCamera").z, inner - 0.5f);

    run("set MainCamera PlayerCamera.lineOfSightMask 256");
    run("step");
    EXPECT_GT(vec("pos MainCamera").z, inner);
    // The wall goes: the camera is back at its damped distance at once.
    run("move Levels/Level0/Wall1 0 -50 0");
    run("step");
    EXPECT_LT(vec("pos MainCamera").z, inner - 0.5f);
}

}  // namespace

namespace {

// While time stands still the enemy in range keeps attacking, but its waiting strikes do not pile
// up (they would all end at the same moment), and they end one second after time runs again.
TEST_F(FightTest, StrikesDoNotPileUpWhileTimeStandsStill) {
    run("set Enemy EnemyAi._attackDistance 3");  // its own default: in range from 2 away
    run("move Enemy 0 0 0");
    run("move Fighters/Fighter0 0 0 -2");
    run("press Canvas/Controls0/Shield");
    run("step 5");
    ASSERT_EQ(run("get Enemy EnemyAi.CurrentState"), "attack");
    run("call GameManager GameManager.Pause");
    run("step 10");
    const std::size_t waiting = game_->world().routineCount();
    run("step 600");
    EXPECT_EQ(game_->world().routineCount(), waiting);
    EXPECT_EQ(run("active Enemy/DamageCube2"), "true");
    run("call GameManager GameManager.Resume");
    run("run 1.05");
    run("release Canvas/Controls0/Shield");
    EXPECT_EQ(run("get Enemy EnemyAi.CurrentState"), "attack");
}

// Damage numbers in the air at once never cover one another: blows in quick succession on one
// fighter, and on both, stack their numbers while they rise and fade.
TEST_F(FightTest, DamageNumbersNeverOverlap) {
    run("set Enemy NavAgent.speed 0");
    run("set Enemy EnemyAi._attackDistance 0");
    for (int blow = 0; blow < 5; ++blow) {
        run("call @EnemyAi HealthScript.TakeDamage 5");
        if (blow % 2 == 0) run("call Fighters/Fighter0 HealthScript.TakeDamage 1");
        for (int frame = 0; frame < 8; ++frame) {
            run("step");
            std::vector<std::pair<engine::Vec3, engine::Vec3>> boxes;
            for (int k = 0; k < 6; ++k) {
                const std::string label = "Canvas/HUD/Number" + std::to_string(k);
                if (run("active " + label) != "true") continue;
                boxes.emplace_back(vec("get " + label + " Text.offsetMin"),
                                   vec("get " + label + " Text.offsetMax"));
            }
            for (std::size_t a = 0; a < boxes.size(); ++a)
                for (std::size_t b = a + 1; b < boxes.size(); ++b) {
                    const bool apart = boxes[a].second.x <= boxes[b].first.x + 0.5f ||
                                       boxes[b].second.x <= boxes[a].first.x + 0.5f ||
                                       boxes[a].second.y <= boxes[b].first.y + 0.5f ||
                                       boxes[b].second.y <= boxes[a].first.y + 0.5f;
                    EXPECT_TRUE(apart)
                        << "blow " << blow << " frame " << frame << ": numbers " << a << " and " << b;
                }
            if (blow == 4 && frame == 0) {
                EXPECT_GE(boxes.size(), 3u);
            }
        }
    }
}

}  // namespace
