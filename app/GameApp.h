// Wires the engine and the game together: the world, the scenes, the save file, the engine
// systems, every registered type and the console commands. Both front ends run one of these.
#pragma once

#include <memory>
#include <string>

#include "app/Options.h"
#include "app/SaveStore.h"
#include "audio/AudioDevice.h"
#include "console/Console.h"
#include "core/World.h"
#include "scene/SceneLibrary.h"

namespace app {

class GameApp {
public:
    explicit GameApp(const Options& options);
    ~GameApp();

    // Registers types, opens the store, reads the build list. False with error set (exit 2).
    bool init(std::unique_ptr<engine::audio::AudioDevice> audio, std::string& error);
    void frame(float dt);
    // The console's quit or the game's Exit button.
    bool quitting() const;

    engine::World& world() { return *world_; }
    engine::Console& console() { return *console_; }
    engine::SceneLibrary& scenes() { return *scenes_; }
    struct Systems;
    Systems& systems() { return *systems_; }
    const Options& options() const { return options_; }

    static std::string contentDir(const Options& o);
    static std::string generatedDir();

private:
    Options options_;
    std::unique_ptr<engine::audio::AudioDevice> audio_;
    std::unique_ptr<SaveStore> store_;
    std::unique_ptr<engine::SceneLibrary> scenes_;
    std::unique_ptr<Systems> systems_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::Console> console_;
};

}  // namespace app
