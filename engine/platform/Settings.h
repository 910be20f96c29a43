// The player's settings: sound volumes, fullscreen, and which key and pad button does each of the
// game's actions. Kept apart from the saved progress, in a small JSON file in the user's config
// directory, so that wiping progress never loses someone's controls.
//
//   [Values]   music and effects volume 0..10, fullscreen, graphics quality
//   [Access]   how the game is presented and answers: shield hold or toggle, camera shake, hit
//              flash, text size, game speed, the on-screen controls' hand and size
//   [Actions]  the game's table of actions, given once at start: name, default key and pad button
//   [Bindings] one key and one pad button per action, as input codes; the file spells them by name
//   [Capture]  a rebind in progress: the next key or pad button offered becomes the binding
//   [File]     load (a missing or damaged file logs a warning and leaves the defaults), atomic save
//
// One process-wide object (get()); front ends poll revision() to apply what changed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "input/InputCodes.h"

namespace engine {

class Settings {
  public:
    // An action a player can rebind. Its name is its key in the file and the UI hotkey of the
    // buttons it presses; the defaults are a key and a pad button never shared with another
    // action. A held action may push a hardware axis one way (`axis` null when it pushes none).
    struct ActionDef {
        const char* name;
        input::Key key;
        input::PadButton padButton;
        const char* axis = nullptr;
        float direction = 0.f;  // +1 or -1 along `axis`
    };
    // An index into the action table; kNoAction for none.
    using Action = int;
    static constexpr Action kNoAction = -1;
    static constexpr int kMaxVolume = 10;
    static constexpr int kDefaultMusicVolume = 8;
    static constexpr int kDefaultEffectsVolume = 10;
    // Automatic picks a preset by the device that draws and the first second of play.
    enum class Graphics : int { Automatic, Low, Medium, High, Count };

    struct Binding {
        input::Key key = input::Key::Unknown;                  // Unknown when unbound
        input::PadButton padButton = input::PadButton::Count;  // Count when unbound
    };

    static Settings& get();
    explicit Settings(std::span<const ActionDef> actions = {});

    // [Values] Volumes are clamped to 0..kMaxVolume.
    int musicVolume() const { return musicVolume_; }
    int effectsVolume() const { return effectsVolume_; }
    bool fullscreen() const { return fullscreen_; }
    void setMusicVolume(int volume);
    void setEffectsVolume(int volume);
    void setFullscreen(bool on);
    Graphics graphics() const { return graphics_; }
    void setGraphics(Graphics g);
    static std::string_view graphicsName(Graphics g);         // "automatic", "low", "medium", "high"
    static Graphics graphicsFromName(std::string_view name);  // Count when none

    // [Access] None of these changes what happens in a fight, only how it is shown and felt: the
    // game speed stretches the real time a world frame takes, never the world's own time.
    enum class ShieldMode : int { Hold, Toggle, Count };
    // Camera shake and hit flash: as designed, toned down, or not at all.
    enum class Effect : int { Full, Reduced, Off, Count };
    static constexpr int kTextSizes[] = {100, 125, 150};     // percent
    static constexpr int kGameSpeeds[] = {100, 85, 70, 50};  // percent of real time
    ShieldMode shieldMode() const { return shieldMode_; }
    Effect cameraShake() const { return cameraShake_; }
    Effect hitFlash() const { return hitFlash_; }
    int textSize() const { return textSize_; }
    int gameSpeed() const { return gameSpeed_; }
    // The on-screen controls for touch: mirrored for the left hand, and larger buttons.
    bool leftHanded() const { return leftHanded_; }
    bool largeButtons() const { return largeButtons_; }
    void setShieldMode(ShieldMode m);
    void setCameraShake(Effect e);
    void setHitFlash(Effect e);
    // False (nothing changed) for a size or speed not in the lists above.
    bool setTextSize(int percent);
    bool setGameSpeed(int percent);
    void setLeftHanded(bool on);
    void setLargeButtons(bool on);
    static std::string_view shieldModeName(ShieldMode m);         // "hold", "toggle"
    static ShieldMode shieldModeFromName(std::string_view name);  // Count when none
    static std::string_view effectName(Effect e);                 // "full", "reduced", "off"
    static Effect effectFromName(std::string_view name);          // Count when none

    // [Actions] Replaces the table (the names point at storage that outlives these settings) and
    // puts every binding on its default; a capture in progress ends.
    void setActions(std::span<const ActionDef> actions);
    int actionCount() const { return static_cast<int>(actions_.size()); }
    // The table's entry; an empty one (null names) for an index outside it.
    const ActionDef& action(Action a) const;
    std::string_view actionName(Action a) const;         // "" outside the table
    Action actionFromName(std::string_view name) const;  // case-insensitive; kNoAction when none
    Binding defaultBinding(Action a) const;

    // [Bindings]
    const Binding& binding(Action a) const;
    // A key (or pad button) does one action: taking one from another action hands that action
    // this one's old key, so nothing is left unbound by a rebind. False for no key (or button).
    bool setKey(Action a, input::Key key);
    bool setPadButton(Action a, input::PadButton button);
    // The action the key or pad button does, or kNoAction.
    Action actionForKey(input::Key key) const;
    Action actionForPadButton(input::PadButton button) const;
    void resetBindings();

    // [Capture] Escape (as a key) and Back (as a pad button) cancel a capture; any other key or pad
    // button becomes the capturing action's binding. offer* return true when the capture took the input.
    void beginCapture(Action a);
    void cancelCapture();
    bool capturing() const { return capture_ != kNoAction; }
    Action captureAction() const { return capture_; }
    bool offerKey(input::Key key);
    bool offerPadButton(input::PadButton button);

    // [File] $XDG_CONFIG_HOME/brawler/settings.json, else ~/.config/brawler/settings.json (a relative
    // XDG_CONFIG_HOME is ignored, as its rules say).
    static std::string defaultPath();
    // Reads the file at `path` and remembers it for save(). False (defaults kept, warning logged)
    // when it is missing, a folder or damaged; a damaged file is left for the next save to replace.
    // A binding that names no key, an unknown one, or one that another action has too is logged and
    // that action keeps its default.
    bool load(const std::string& path);
    // Writes a temporary file beside the target and renames it over, so a crash mid-write never
    // leaves half a file. False (and a log line) when it cannot be written.
    bool save() const;
    const std::string& path() const { return path_; }
    // Everything back to the defaults (the path stays).
    void reset();

    // Goes up by one on every change of a value, a binding or the capture.
    std::uint32_t revision() const { return revision_; }

    // The file's text for these settings, and the reverse; parse() leaves *this untouched and
    // sets `error` when the text is damaged. Bindings it replaced by their defaults are described
    // in `warnings`, one sentence each.
    std::string toJson() const;
    bool parse(std::string_view text, std::string& error, std::vector<std::string>* warnings = nullptr);

  private:
    void changed() { ++revision_; }
    bool loadFromBrowser();
    static int clampVolume(int v);
    bool known(Action a) const { return a >= 0 && a < actionCount(); }

    int musicVolume_ = kDefaultMusicVolume;
    int effectsVolume_ = kDefaultEffectsVolume;
    bool fullscreen_ = false;
    Graphics graphics_ = Graphics::Automatic;
    ShieldMode shieldMode_ = ShieldMode::Hold;
    Effect cameraShake_ = Effect::Full;
    Effect hitFlash_ = Effect::Full;
    int textSize_ = 100;
    int gameSpeed_ = 100;
    bool leftHanded_ = false;
    bool largeButtons_ = false;
    std::vector<ActionDef> actions_;
    std::vector<Binding> bindings_;  // one per action, in the table's order
    Action capture_ = kNoAction;
    std::string path_;
    std::uint32_t revision_ = 0;
};

}  // namespace engine
