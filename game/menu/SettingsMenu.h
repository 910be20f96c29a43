// The settings screen, reached from the title panel and from the pause panel: music and effects
// volume, fullscreen, graphics quality, and a rebind button per fight action showing its key and pad button;
// its second page holds the accessibility settings (shield, shake, flash, text size, game speed, touch
// layout). It edits the process-wide engine::Settings; the front ends apply and save what changed, and the
// input layer completes a rebind with the next key or pad button pressed.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "reflect/Registry.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace game {

class SettingsMenu : public engine::Component {
  public:
    engine::Ref<engine::GameObject> SettingsPanel;
    // The panel the settings were opened from, shown again by Close.
    engine::Ref<engine::GameObject> ReturnPanel;
    engine::Ref<engine::ui::Text> MusicValue;
    engine::Ref<engine::ui::Text> EffectsValue;
    engine::Ref<engine::ui::Button> FullscreenButton;
    // Shows the graphics quality; a click steps automatic, low, medium, high and round again.
    engine::Ref<engine::ui::Button> GraphicsButton;
    // The answer to the first-launch question on personalised ads; kept with the progress.
    engine::Ref<engine::ui::Button> ConsentButton;
    // One per action, in the order of the settings' action table (game::FightAction).
    std::vector<engine::Ref<engine::ui::Button>> BindingButtons;
    engine::Ref<engine::ui::Text> Hint;
    // The second page: how the game is shown and answers. Its buttons, in order: shield, camera
    // shake, hit flash, text size, game speed, the touch controls' hand, their size.
    engine::Ref<engine::GameObject> AccessPanel;
    std::vector<engine::Ref<engine::ui::Button>> AccessButtons;

    void onLoaded() override;
    // Labels follow changes made outside this screen too: a rebind completes in the input layer.
    void update() override;

    void Open();
    void Close();
    void MusicUp();
    void MusicDown();
    void EffectsUp();
    void EffectsDown();
    void ToggleFullscreen();
    void CycleGraphics();
    void ToggleConsent();
    // `action` is an index into the settings' action table; the same one again cancels.
    void Rebind(std::int32_t action);
    void ResetControls();
    void OpenAccess();
    void CloseAccess();
    void CycleShield();
    void CycleShake();
    void CycleFlash();
    void CycleTextSize();
    void CycleSpeed();
    void ToggleHand();
    void ToggleButtonSize();
    // Shows the settings as they are now.
    void Refresh();

    static void reflect(engine::TypeBuilder<SettingsMenu>& t);

  private:
    // The key and pad rows, shown or left out (a touch screen).
    void showRebinding(bool shown);
    std::uint32_t shownRevision_ = 0;
    unsigned shownTouch_ = 0;
};

}  // namespace game
