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

    static void reflect(engine::TypeBuilder<GameManager>& t);

  private:
    std::int32_t selectedLevel = 0;
    std::int32_t levelsCounter = 0;
};

}  // namespace game
