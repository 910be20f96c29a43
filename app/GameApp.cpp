#include "app/GameApp.h"

#include "app/Registration.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameTypes.h"
#include "anim/AnimSystem.h"
#include "anim/AnimatorComponent.h"
#include "combat/BotPlayer.h"
#include "fx/FxSystem.h"
#include "fx/ParticleEffectComponent.h"
#include "input/Input.h"
#include "nav/NavComponents.h"
#include "nav/NavSystem.h"
#include "physics/PhysicsComponents.h"
#include "physics/PhysicsSystem.h"
#include "render/RigModel.h"
#include "ui/UiConsole.h"
#include "ui/UiSystem.h"
#include "ui/UiTypes.h"
#include "audio/AudioService.h"
#include "audio/SoundSource.h"
#include "core/Log.h"
#include "core/Random.h"
#include "level/ProgressStore.h"
#include "mediation/Agent.h"
#include "mediation/MediationConsole.h"
#include "platform/Platform.h"
#include "render/MeshRenderer.h"

namespace app {
namespace {

// The ad stand-in runs on the unscaled frame time: an ad on screen while the game is paused
// still counts down.
class MediationSystem : public engine::System {
public:
    void frameStart(float unscaledDt) override { engine::mediation::Agent::get().update(unscaledDt); }
};

// The peak resident set of this process in MB, one decimal (Linux: VmHWM of /proc/self/status).
std::string peakResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) != 0) continue;
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", std::atof(line.c_str() + 6) / 1024.0);
        return text;
    }
    return "error: the peak resident set is not available here";
}

}  // namespace

// The order here is the order systems act within each phase of a frame: bodies step before agents
// read them, agents move before animations pose the fighters.
struct GameApp::Systems {
    explicit Systems(engine::World& world) : anim(world), ui(world) {}
    MediationSystem mediation;
    engine::physics::PhysicsSystem physics;
    engine::nav::NavSystem nav;
    engine::anim::AnimSystem anim;
    engine::fx::FxSystem fx;
    engine::ui::UiSystem ui;
};

GameApp::GameApp(const Options& options) : options_(options) {}

GameApp::~GameApp() {
    // The world goes first: its objects' destroy callbacks still reach the systems and the store.
    console_.reset();
    world_.reset();
    systems_.reset();
    game::BotPlayer::get().setEnabled(false);
    engine::audio::AudioService::install(nullptr, "");
}

std::string GameApp::contentDir(const Options& o) {
    if (!o.content.empty()) return o.content;
    if (const char* env = std::getenv("BRAWLER_CONTENT"); env && *env) return env;
    return BRAWLER_CONTENT_DIR;
}

std::string GameApp::generatedDir() {
    if (const char* env = std::getenv("BRAWLER_GENERATED"); env && *env) return env;
    return BRAWLER_GENERATED_DIR;
}

bool GameApp::init(std::unique_ptr<engine::audio::AudioDevice> audio, std::string& error) {
    registerAllTypes();
    engine::Random::seed(options_.seed);

    scenes_ = std::make_unique<engine::SceneLibrary>(contentDir(options_));
    if (!scenes_->loadBuildList(error)) return false;

    std::string storePath = options_.store.empty() ? engine::Store::defaultPath() : options_.store;
    store_ = std::make_unique<SaveStore>(engine::Store::open(storePath));

    audio_ = std::move(audio);
    engine::audio::AudioService::install(audio_.get(), generatedDir() + "/sounds");

    world_ = std::make_unique<engine::World>();
    world_->makeCurrent();
    world_->setStore(store_.get());
    world_->setSceneSource(scenes_.get());
    systems_ = std::make_unique<Systems>(*world_);
    systems_->nav.setNavDir(generatedDir() + "/nav");
    systems_->anim.setContentDir(contentDir(options_));
    world_->addSystem(&systems_->mediation);
    world_->addSystem(&game::BotPlayer::get());
    world_->addSystem(&systems_->physics);
    world_->addSystem(&systems_->nav);
    world_->addSystem(&systems_->anim);
    world_->addSystem(&systems_->fx);
    world_->addSystem(&systems_->ui);

    console_ = std::make_unique<engine::Console>(*world_);
    console_->setFrameTime(options_.dt);
    console_->setFrameRunner([this](float dt) { frame(dt); });
    console_->setStoreEntries([](std::string_view name) { return game::ProgressStore::keyOfEntryName(name); });
    console_->addCommand("net", [](const engine::Console::Words& w) -> std::string {
        if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) return "error: usage: net on|off";
        engine::Platform::get().setNetworkReachable(w[1] == "on");
        return "ok";
    });
    console_->addCommand("bot", [](const engine::Console::Words& w) -> std::string {
        if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) return "error: usage: bot on|off";
        game::BotPlayer::get().setEnabled(w[1] == "on");
        return "ok";
    });
    console_->addCommand("mem", [](const engine::Console::Words&) { return peakResidentMegabytes(); });
    engine::ui::registerUiConsoleCommands(*console_);
    engine::mediation::registerMediationConsoleCommands(*console_);
    return true;
}

void GameApp::frame(float dt) { world_->frame(dt); }

bool GameApp::quitting() const { return console_->quitRequested() || engine::Platform::get().quitRequested(); }

}  // namespace app
