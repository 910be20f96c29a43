// The main menu: coin balance, level buttons, the three panels, the fighter carousel, the fighter
// purchases and the level choice.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/SoundSource.h"
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "reflect/Registry.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace game {

class MenuManager : public engine::Component {
  public:
    // The carousel index chosen with SelectPlayer; lives for the process, never saved.
    static std::int32_t SelectedPlayer;

    engine::Ref<engine::audio::SoundSource> MainMenuAudio;
    engine::Ref<engine::audio::SoundSource> PurchaseAudio;  // the chime of an unlock (optional)
    // One fighter display per carousel index; after a carousel step only the one at `i` is active.
    std::vector<engine::Ref<engine::GameObject>> Players;
    engine::Ref<engine::GameObject> MainMenuPanel;
    engine::Ref<engine::GameObject> playerSelectionpanel;
    engine::Ref<engine::GameObject> LevelSelectionpanel;
    // The menu's working copy of the coin balance; purchases deduct from it and store it back.
    std::int32_t Points = 0;
    engine::Ref<engine::ui::Text> CoinText;
    engine::Ref<engine::GameObject> SelectButton;
    // Entry k belongs to fighter k+1, as do the entries of rewardBtn.
    std::vector<engine::Ref<engine::GameObject>> BuyButton;
    engine::Ref<engine::ui::Button> NextArrowButton;
    engine::Ref<engine::ui::Button> PreviousArrowButton;
    // Only feeds the select-button rule; the prices charged are the purchases' own.
    std::vector<std::int32_t> PlayerPrice;
    std::int32_t i = 0;
    std::int32_t unlockLevels = 0;
    std::vector<engine::Ref<engine::GameObject>> locks;
    std::vector<engine::Ref<engine::ui::Button>> levelButtons;
    std::vector<engine::Ref<engine::GameObject>> rewardBtn;

    void start() override;

    void Play_Button();
    void Back();
    void SelectPlayer();
    void Back2();
    void Exit();
    void RateUs();
    void Next();
    void Previous();
    void UpdatePlayer();
    void UpdateButtons();

    void Buy();
    void Buy1();
    void Buy2();
    void levelsController(std::int32_t choice);

    static void reflect(engine::TypeBuilder<MenuManager>& t);

  private:
    // Unlocks `fighter` (1..3) for `price` coins when it is on show and paid for, or for free when
    // its reward video was asked for.
    void purchase(std::int32_t fighter, std::int32_t price, bool rewardVideoAsked, const char* videoLog);
    // Shows or hides buy button k and reward button k together.
    void showPair(std::size_t k, bool shown);
};

}  // namespace game
