// Wires the engine and the game together: the world, the scenes, the save file, the engine
// systems, every registered type and the console commands. Both front ends run one of these.
#pragma once

#include <memory>
#include <string>

#include "app/BindingRouter.h"
#include "app/Options.h"
#include "app/Recorder.h"
#include "audio/AudioDevice.h"
#include "console/Console.h"
#include "core/World.h"
#include "platform/Settings.h"
#include "scene/SceneLibrary.h"
#include "store/IntStore.h"

namespace app {

class GameApp {
  public:
    explicit GameApp(const Options& options);
    ~GameApp();

    // Registers types, opens the store and the recording, reads the settings and the build list.
    // False with error set (exit 2).
    bool init(std::unique_ptr<engine::audio::AudioDevice> audio, std::string& error);
    // One frame: the world's, or, while a full-screen ad waits for the player, only the ad's clock
    // (the game behind it holds still, as on a phone).
    void frame(float dt);
    // The console's quit or the game's Exit button.
    bool quitting() const;
    // At the end of a run: the recording finished, and the exit status, 1 when a command failed
    // or the recording could not be written (`status` when it is already an error).
    int finish(int status);

    engine::World& world() { return *world_; }
    engine::Console& console() { return *console_; }
    engine::SceneLibrary& scenes() { return *scenes_; }
    // The save file, or the browser's storage in a page.
    const engine::IntStore& store() const { return *store_; }
    engine::IntStore& store() { return *store_; }
    struct Systems;
    Systems& systems() { return *systems_; }
    const Options& options() const { return options_; }

    // The player's settings (process-wide) and the keys and pad buttons through them onto the UI.
    engine::Settings& settings() { return engine::Settings::get(); }
    BindingRouter& bindings() { return *bindings_; }
    // Volumes to the sound device, and the file saved, when something changed since the last call.
    void applySettings();

    // Whether ads wait for the player (desktop play) or close by themselves (scripts, headless).
    void setAdsAutoPlay(bool on);
    bool adsAutoPlay() const { return adsAutoPlay_; }

    // Null unless --record was given.
    Recorder* recorder() { return recorder_.get(); }
    Recorder::SessionStart sessionStart() const;

    static std::string contentDir(const Options& o);
    static std::string generatedDir();

  private:
    // The console's `overlay covered`.
    std::string bannerCovers();

    Options options_;
    std::unique_ptr<engine::audio::AudioDevice> audio_;
    std::unique_ptr<engine::IntStore> store_;
    std::unique_ptr<engine::SceneLibrary> scenes_;
    std::unique_ptr<Systems> systems_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::Console> console_;
    std::unique_ptr<BindingRouter> bindings_;
    std::unique_ptr<Recorder> recorder_;
    std::uint64_t seed_ = 1;
    bool adsAutoPlay_ = false;
    std::uint32_t appliedSettings_ = 0;
    bool settingsApplied_ = false;
    std::string savedSettings_;  // the file's text as last read or written

    void registerCommands();
};

}  // namespace app
