// Runs one level inside the gameplay scene: restores the saved progress, switches on the chosen
// level and fighter, handles the pause/resume/restart/home/next/rate buttons and records a win.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/SoundSource.h"
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "reflect/Registry.h"

namespace game {

class GameManager : public engine::Component {
  public:
    static engine::Ref<GameManager> instance;

    engine::Ref<engine::GameObject> LevelCompleteScreen;
    engine::Ref<engine::GameObject> LevelFailedScreen;
    engine::Ref<engine::GameObject> PausePannel;
    engine::Ref<GameManager> _gameManager;
    engine::Ref<engine::audio::SoundSource> Gameplay_Music;
    engine::Ref<engine::audio::SoundSource> AhhSound;
    std::int32_t Cash = 0;
    std::vector<engine::Ref<engine::GameObject>> Players;
    std::vector<engine::Ref<engine::GameObject>> PlayerUI;
    std::vector<engine::Ref<engine::GameObject>> levels;
    // Shown on the level-complete screen the first time the last level is won.
    engine::Ref<engine::GameObject> ChampionBanner;

    void start() override;
    void Pause();
    void Resume();
    void Restart();
    void Home();
    void NextLevel();
    void RateUs();
    void AHH();
    void LevelComplete();
    void levelComplete();
    void levelFail();

    // The fight's one result: the first knockout decides it, and one that comes after changes
    // nothing. The enemy's knockout is a win only once the world frame it fell in is over without
    // the player falling too: both in one frame are the player's defeat. The win then completes
    // the level (LevelComplete) in the next frame's late update.
    void EnemyKnockedOut();
    // Whether the player's knockout decides the fight (false: the fight was already won).
    bool PlayerKnockedOut();
    bool fightLost() const { return result_ == Result::lost; }
    void lateUpdate() override;

    static void reflect(engine::TypeBuilder<GameManager>& t);

  private:
    enum class Result { open, winPending, won, lost };
    Result result_ = Result::open;
    std::uint64_t knockoutFrame_ = 0;
    std::int32_t selectedLevel = 0;
    std::int32_t levelsCounter = 0;
};

}  // namespace game
