// The main menu: coin balance, level buttons, the three panels, the fighter carousel, the fighter
// purchases and the level choice.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/SoundSource.h"
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "menu/Notice.h"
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
    // The same balance on the carousel, where the prices are.
    engine::Ref<engine::ui::Text> CarouselCoinText;
    // Says why a click on a buy button did nothing.
    engine::Ref<Notice> ShopNotice;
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

    // A watched reward video of fighter 1..3: that fighter is owned, free of charge.
    void unlockByVideo(std::int32_t fighter);
    // A credit made to the stored balance during this visit: the working copy and labels follow.
    void credit(std::int32_t coins);
    // The balance labels and the look of the buy buttons, from `Points`.
    void refreshBalance();

    static void reflect(engine::TypeBuilder<MenuManager>& t);

  private:
    struct BuyLook {
        std::string label;
        engine::Vec3 color{1.f};
        engine::Vec3 labelColor{1.f};
    };
    // Unlocks the offer's fighter for its price when it is on show and paid for, or for free when
    // its reward video was asked for; an owned fighter is left alone.
    void purchase(std::int32_t fighter, bool rewardVideoAsked);
    void unlocked(std::int32_t fighter, const char* how);
    // Shows or hides buy button k and reward button k together.
    void showPair(std::size_t k, bool shown);

    // The buy buttons' own label and colour, as the scene made them.
    std::vector<BuyLook> buyLooks_;
};

}  // namespace game
