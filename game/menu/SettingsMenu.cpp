/*
 * Shows the player's settings in two panels and changes them. The values stay in Settings, or in
 * ProgressStore for the ads consent: a handler writes the new value there, then Refresh reads
 * everything back into the labels. shownRevision_ and shownTouch_ remember what was last drawn,
 * and update compares them to catch changes made outside the handlers. A rebind is a capture held
 * by Settings, started by Rebind and cancelled when the player opens, closes or leaves the
 * settings panel.
 */
#include "menu/SettingsMenu.h"

#include <iterator>
#include <string>

#include "SceneSwitches.h"
#include "core/Log.h"
#include "level/ProgressStore.h"
#include "platform/Platform.h"
#include "platform/Settings.h"

namespace game {
namespace {

using engine::Settings;

constexpr const char* kLog = "menu";
constexpr const char* kWaiting = "press a key or button";
constexpr const char* kUnbound = "-";
constexpr const char* kCaptureHint = "Press the new key or pad button (Esc or Back cancels)";
constexpr const char* kIdleHint = "Choose a control to change it";
const engine::Vec3 kBindingColour{0.22f, 0.26f, 0.4f};
const engine::Vec3 kCapturingColour{0.96f, 0.55f, 0.15f};

// Key::Unknown and PadButton::Count both stand for "nothing bound" and print as a dash, so an
// action with a key but no pad button reads as the key's name, a slash and "-".
std::string bindingLabel(const Settings::Binding& b) {
    const std::string key(b.key == engine::input::Key::Unknown ? kUnbound : engine::input::keyName(b.key));
    const std::string pad(b.padButton == engine::input::PadButton::Count
                              ? kUnbound
                              : engine::input::padButtonName(b.padButton));
    return key + "  /  " + pad;
}

}  // namespace

void SettingsMenu::reflect(engine::TypeBuilder<SettingsMenu>& t) {
    t.field("SettingsPanel", &SettingsMenu::SettingsPanel);
    t.field("ReturnPanel", &SettingsMenu::ReturnPanel);
    t.field("MusicValue", &SettingsMenu::MusicValue);
    t.field("EffectsValue", &SettingsMenu::EffectsValue);
    t.field("FullscreenButton", &SettingsMenu::FullscreenButton);
    t.field("GraphicsButton", &SettingsMenu::GraphicsButton);
    t.field("ConsentButton", &SettingsMenu::ConsentButton);
    t.field("BindingButtons", &SettingsMenu::BindingButtons);
    t.field("Hint", &SettingsMenu::Hint);
    t.field("AccessPanel", &SettingsMenu::AccessPanel);
    t.field("AccessButtons", &SettingsMenu::AccessButtons);
    t.op("Open", &SettingsMenu::Open);
    t.op("Close", &SettingsMenu::Close);
    t.op("MusicUp", &SettingsMenu::MusicUp);
    t.op("MusicDown", &SettingsMenu::MusicDown);
    t.op("EffectsUp", &SettingsMenu::EffectsUp);
    t.op("EffectsDown", &SettingsMenu::EffectsDown);
    t.op("ToggleFullscreen", &SettingsMenu::ToggleFullscreen);
    t.op("CycleGraphics", &SettingsMenu::CycleGraphics);
    t.op("ToggleConsent", &SettingsMenu::ToggleConsent);
    t.op("Rebind", &SettingsMenu::Rebind);
    t.op("ResetControls", &SettingsMenu::ResetControls);
    t.op("Refresh", &SettingsMenu::Refresh);
    t.op("OpenAccess", &SettingsMenu::OpenAccess);
    t.op("CloseAccess", &SettingsMenu::CloseAccess);
    t.op("CycleShield", &SettingsMenu::CycleShield);
    t.op("CycleShake", &SettingsMenu::CycleShake);
    t.op("CycleFlash", &SettingsMenu::CycleFlash);
    t.op("CycleTextSize", &SettingsMenu::CycleTextSize);
    t.op("CycleSpeed", &SettingsMenu::CycleSpeed);
    t.op("ToggleHand", &SettingsMenu::ToggleHand);
    t.op("ToggleButtonSize", &SettingsMenu::ToggleButtonSize);
}

// The first draw also records both revisions, which gives update something to compare with.
void SettingsMenu::onLoaded() {
    Refresh();
}

void SettingsMenu::update() {
    // Comparing two counters avoids rewriting the labels every frame. Refresh stores both, so one
    // change leads to one redraw.
    if (Settings::get().revision() != shownRevision_ ||
        engine::Platform::get().touchRevision() != shownTouch_)
        Refresh();
}

void SettingsMenu::Open() {
    // Cancelled before Refresh, so that the rows are drawn with their bindings and not as waiting
    // for a key.
    Settings::get().cancelCapture();
    Refresh();
    setActive(ReturnPanel, false);
    setActive(SettingsPanel, true);
}

void SettingsMenu::Close() {
    // A rebind left waiting would take the next key pressed in the game.
    Settings::get().cancelCapture();
    setActive(SettingsPanel, false);
    setActive(AccessPanel, false);
    setActive(ReturnPanel, true);
}

// Swaps one panel for the other and leaves ReturnPanel alone: Open has hidden it and Close brings
// it back. A waiting capture is dropped because its row goes out of sight.
void SettingsMenu::OpenAccess() {
    Settings::get().cancelCapture();
    Refresh();
    setActive(SettingsPanel, false);
    setActive(AccessPanel, true);
}

void SettingsMenu::CloseAccess() {
    setActive(AccessPanel, false);
    setActive(SettingsPanel, true);
}

namespace {
// The choice after `current` in `values`, round to the first again.
template <class T, std::size_t N>
T after(const T (&values)[N], T current) {
    // The modulo wraps the last entry to the first: with N = 3, a match at k = 2 gives values[(2 +
    // 1) % 3], which is values[0].
    for (std::size_t k = 0; k < N; ++k)
        if (values[k] == current) return values[(k + 1) % N];
    // A current value missing from the list restarts the cycle at the first choice.
    return values[0];
}

// Needs an enum numbered from 0 without gaps and ended by Count. With Count at 3, value 2 gives (2
// + 1) % 3 = 0.
template <class Enum>
Enum nextOf(Enum e) {
    return static_cast<Enum>((static_cast<int>(e) + 1) % static_cast<int>(Enum::Count));
}
}  // namespace

void SettingsMenu::CycleShield() {
    Settings::get().setShieldMode(nextOf(Settings::get().shieldMode()));
    Refresh();
}

void SettingsMenu::CycleShake() {
    Settings::get().setCameraShake(nextOf(Settings::get().cameraShake()));
    Refresh();
}

void SettingsMenu::CycleFlash() {
    Settings::get().setHitFlash(nextOf(Settings::get().hitFlash()));
    Refresh();
}

void SettingsMenu::CycleTextSize() {
    // Text size and game speed are plain values from tables in Settings, so they step with after,
    // by matching the value, where the enums step with nextOf.
    Settings::get().setTextSize(after(Settings::kTextSizes, Settings::get().textSize()));
    Refresh();
}

void SettingsMenu::CycleSpeed() {
    Settings::get().setGameSpeed(after(Settings::kGameSpeeds, Settings::get().gameSpeed()));
    Refresh();
}

void SettingsMenu::ToggleHand() {
    Settings::get().setLeftHanded(!Settings::get().leftHanded());
    Refresh();
}

void SettingsMenu::ToggleButtonSize() {
    Settings::get().setLargeButtons(!Settings::get().largeButtons());
    Refresh();
}

void SettingsMenu::MusicUp() {
    // The step is not bounded here; a limit is for the setter to keep. Refresh then shows the
    // value read back from Settings, not the sum passed in. The other volume handlers work alike.
    Settings::get().setMusicVolume(Settings::get().musicVolume() + 1);
    Refresh();
}

void SettingsMenu::MusicDown() {
    Settings::get().setMusicVolume(Settings::get().musicVolume() - 1);
    Refresh();
}

void SettingsMenu::EffectsUp() {
    Settings::get().setEffectsVolume(Settings::get().effectsVolume() + 1);
    Refresh();
}

void SettingsMenu::EffectsDown() {
    Settings::get().setEffectsVolume(Settings::get().effectsVolume() - 1);
    Refresh();
}

void SettingsMenu::ToggleFullscreen() {
    Settings::get().setFullscreen(!Settings::get().fullscreen());
    Refresh();
}

void SettingsMenu::CycleGraphics() {
    const int next =
        (static_cast<int>(Settings::get().graphics()) + 1) % static_cast<int>(Settings::Graphics::Count);
    Settings::get().setGraphics(static_cast<Settings::Graphics>(next));
    Refresh();
}

// The same saved entry the first-launch screens write.
void SettingsMenu::ToggleConsent() {
    // Only 1 counts as allowed, here and in Refresh; with any other stored value the label says
    // "No" and the next press stores 1.
    const bool allowed = ProgressStore::get(SavedEntry::AdsConsent) == 1;
    ProgressStore::set(SavedEntry::AdsConsent, allowed ? 0 : 1);
    Refresh();
}

void SettingsMenu::Rebind(std::int32_t action) {
    Settings& s = Settings::get();
    // The action arrives as a plain integer, so it is checked against 0 to actionCount() - 1
    // before it is used as an Action.
    if (action < 0 || action >= s.actionCount()) {
        engine::logf(engine::LogLevel::Warning, kLog, "rebind of unknown action %d ignored", action);
        return;
    }
    const Settings::Action a = action;
    // Pressing the row that is already waiting cancels it; pressing a different row starts a
    // capture for that one.
    if (s.capturing() && s.captureAction() == a) {
        s.cancelCapture();
    } else {
        s.beginCapture(a);
    }
    Refresh();
}

void SettingsMenu::ResetControls() {
    // Comes first, so that a capture still waiting cannot replace one of the bindings just reset.
    Settings::get().cancelCapture();
    Settings::get().resetBindings();
    Refresh();
}

void SettingsMenu::showRebinding(bool shown) {
    // Rebinding is for keyboards and pads: on a touch screen the panel keeps sound, fullscreen,
    // personal ads, graphics and the on-screen controls' page (Accessibility), and leaves out the
    // rows of keys, their title, hint and reset.
    engine::GameObject* panel = SettingsPanel.get();
    if (!panel) return;
    // Touches an object only when its state differs, since Refresh calls this often. Null is
    // skipped, so findChild results can be passed straight in.
    auto show = [shown](engine::GameObject* o) {
        if (o && o->activeSelf() != shown) o->setActive(shown);
    };
    for (const auto& ref : BindingButtons) {
        auto* b = ref.get();
        if (!b) continue;
        show(&b->gameObject());
        const std::string& name = b->gameObject().name();
        // rfind from position 0 matches only a prefix, and substr(6) drops the six letters of
        // "Rebind": a button named "RebindJump" would take "LabelJump" with it.
        if (name.rfind("Rebind", 0) == 0) show(panel->findChild("Label" + name.substr(6)));
    }
    for (const char* name : {"ControlsTitle", "Hint", "ResetControls"}) show(panel->findChild(name));
}

void SettingsMenu::Refresh() {
    const Settings& s = Settings::get();
    // Without these two lines update would see a difference and refresh on every frame.
    shownRevision_ = s.revision();
    shownTouch_ = engine::Platform::get().touchRevision();
    if (auto* t = MusicValue.get()) t->text = std::to_string(s.musicVolume());
    if (auto* t = EffectsValue.get()) t->text = std::to_string(s.effectsVolume());
    if (auto* b = FullscreenButton.get()) b->label = s.fullscreen() ? "On" : "Off";
    if (auto* b = GraphicsButton.get()) {
        static constexpr const char* kGraphicsLabels[] = {"Automatic", "Low", "Medium", "High"};
        // The enum value is the index, so the labels must follow the order of Settings::Graphics,
        // and a value added there needs a label here.
        b->label = kGraphicsLabels[static_cast<int>(s.graphics())];
    }
    if (auto* b = ConsentButton.get())
        b->label = ProgressStore::get(SavedEntry::AdsConsent) == 1 ? "Yes" : "No";
    // Button k shows action k. The two bounds allow lists of unequal length: 10 buttons and 8
    // actions would fill rows 0 to 7.
    for (std::size_t k = 0; k < BindingButtons.size() && k < static_cast<std::size_t>(s.actionCount()); ++k) {
        auto* b = BindingButtons[k].get();
        if (!b) continue;
        const auto a = static_cast<Settings::Action>(k);
        const bool waiting = s.capturing() && s.captureAction() == a;
        b->label = waiting ? kWaiting : bindingLabel(s.binding(a));
        b->color = waiting ? kCapturingColour : kBindingColour;
    }
    if (auto* t = Hint.get()) t->text = s.capturing() ? kCaptureHint : kIdleHint;
    // Decided anew on each Refresh, which update triggers when touchRevision moves, so the rows
    // follow a change of touchScreen().
    showRebinding(!engine::Platform::get().touchScreen());
    // Shared by camera shake and hit flash, so both enums must run in this order from 0.
    static constexpr const char* kEffectLabels[] = {"Full", "Reduced", "Off"};
    // The position ties a text to its button: AccessButtons must list shield, shake, flash, text
    // size, speed, hand and button size in this order.
    const std::string labels[] = {
        s.shieldMode() == Settings::ShieldMode::Toggle ? "Toggle (press)" : "Hold",
        kEffectLabels[static_cast<int>(s.cameraShake())],
        kEffectLabels[static_cast<int>(s.hitFlash())],
        std::to_string(s.textSize()) + "%",
        std::to_string(s.gameSpeed()) + "%",
        s.leftHanded() ? "Left-handed" : "Right-handed",
        s.largeButtons() ? "Large" : "Normal",
    };
    for (std::size_t k = 0; k < AccessButtons.size() && k < std::size(labels); ++k)
        if (auto* b = AccessButtons[k].get()) b->label = labels[k];
}

}  // namespace game
