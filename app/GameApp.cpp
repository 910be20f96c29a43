#include "app/GameApp.h"

#include "app/AdOverlay.h"
#include "app/CameraFraming.h"
#include "app/CameraSweep.h"
#include "app/Registration.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FightActions.h"
#include "GameConsole.h"
#include "GameTypes.h"
#include "anim/AnimSystem.h"
#include "anim/AnimatorComponent.h"
#include "audio/AudioService.h"
#include "audio/SoundSource.h"
#include "combat/BotPlayer.h"
#include "core/Log.h"
#include "core/Random.h"
#include "fx/FxSystem.h"
#include "fx/ParticleEffectComponent.h"
#include "input/Input.h"
#include "input/InputCodes.h"
#include "level/ProgressStore.h"
#include "mediation/Agent.h"
#include "mediation/MediationConsole.h"
#include "nav/NavComponents.h"
#include "nav/NavSystem.h"
#include "physics/PhysicsComponents.h"
#include "physics/PhysicsConsole.h"
#include "physics/PhysicsSystem.h"
#include "platform/Platform.h"
#include "render/MeshRenderer.h"
#include "render/SkinnedMesh.h"
#include "store/BrowserStorage.h"
#include "store/BrowserStore.h"
#include "store/Store.h"
#include "ui/Button.h"
#include "ui/LookArea.h"
#include "ui/Text.h"
#include "ui/UiConsole.h"
#include "ui/UiSystem.h"
#include "ui/UiTypes.h"

namespace app {
namespace {

// The ad stand-in runs on the unscaled frame time: an ad on screen while the game is paused
// still counts down.
class MediationSystem : public engine::System {
  public:
    void frameStart(float unscaledDt) override { engine::mediation::Agent::get().update(unscaledDt); }
};

}  // namespace

// The order here is the order systems act within each phase of a frame: bodies step before agents
// read them, agents move before animations pose the fighters.
struct GameApp::Systems {
    explicit Systems(engine::World& world) : anim(world), ui(world) {
        // Rects are made when asked for: by input, and by the window right before it paints.
        ui.setLayoutEachFrame(false);
    }
    MediationSystem mediation;
    engine::physics::PhysicsSystem physics;
    engine::nav::NavSystem nav;
    engine::anim::AnimSystem anim;
    engine::fx::FxSystem fx;
    engine::ui::UiSystem ui;
};

GameApp::GameApp(const Options& options) : options_(options) {}

GameApp::~GameApp() {
    if (recorder_) {
        recorder_->finish();
        if (world_) world_->removeSystem(recorder_.get());
    }
    if (world_) applySettings();
    // The world goes first: its objects' destroy callbacks still reach the systems and the store.
    console_.reset();
    world_.reset();
    systems_.reset();
    game::BotPlayer::get().setEnabled(false);
    engine::audio::AudioService::install(nullptr, "");
}

std::string GameApp::contentDir(const Options& o) {
    return app::contentDir(o);
}

std::string GameApp::generatedDir() {
    return app::generatedDir();
}

bool GameApp::init(std::unique_ptr<engine::audio::AudioDevice> audio, std::string& error) {
    registerAllTypes();
    seed_ = options_.seed;
    engine::Random::seed(seed_);
    {
        engine::mediation::Agent::Pacing pacing;
        pacing.minSeconds = options_.adPacing;
        engine::mediation::Agent::get().setPacing(
            options_.adPacing > 0 ? pacing : engine::mediation::Agent::Pacing::off());
    }
    // The game's own actions, before the file that binds them is read.
    engine::Settings::get().setActions(game::fightActions());
    engine::Settings::get().load(options_.settings.empty() ? engine::Settings::defaultPath()
                                                           : options_.settings);

    scenes_ = std::make_unique<engine::SceneLibrary>(contentDir(options_));
    if (!scenes_->loadBuildList(error)) return false;

    std::string storePath;
    if (options_.store.empty() && engine::BrowserStorage::available()) {
        // A page has no files that outlast it; its progress lives in the browser's storage.
        store_ = std::make_unique<engine::BrowserStore>(engine::BrowserStorage::get(), "brawler.progress");
    } else {
        storePath = options_.store.empty() ? engine::Store::defaultPath() : options_.store;
        // A restored backup is told in the game's words.
        engine::Store::setBackupSummary(game::ProgressStore::describe);
        store_ = engine::Store::open(storePath);
    }

    audio_ = std::move(audio);
    engine::audio::AudioService::install(audio_.get(), generatedDir() + "/sounds");
    // Every button click is heard; the sound is loaded on the first click.
    engine::ui::Button::clickFeedback = [] {
        if (auto* device = engine::audio::AudioService::device())
            device->play(engine::audio::AudioService::sound("click"), 0.6f);
    };

    world_ = std::make_unique<engine::World>();
    world_->makeCurrent();
    world_->setStore(store_.get());
    world_->setSceneSource(scenes_.get());
    systems_ = std::make_unique<Systems>(*world_);
    systems_->nav.setNavDir(generatedDir() + "/nav");
    engine::render::SkinnedMeshLibrary::get().setDirectory(generatedDir() + "/meshes");
    systems_->anim.setContentDir(contentDir(options_));
    world_->addSystem(&systems_->mediation);
    world_->addSystem(&game::BotPlayer::get());
    world_->addSystem(&systems_->physics);
    world_->addSystem(&systems_->nav);
    world_->addSystem(&systems_->anim);
    world_->addSystem(&systems_->fx);
    world_->addSystem(&systems_->ui);
    bindings_ = std::make_unique<BindingRouter>(systems_->ui, engine::Settings::get());
    if (!options_.record.empty()) {
        recorder_ = std::make_unique<Recorder>(*world_, options_.record);
        if (!recorder_->open(error, storePath)) return false;
        // Last, so that it reads the axes after the UI latched this frame's look drag.
        world_->addSystem(recorder_.get());
    }
    applySettings();

    console_ = std::make_unique<engine::Console>(*world_);
    console_->setFrameTime(options_.dt);
    console_->setFrameRunner([this](float dt) { frame(dt); });
    console_->setStoreEntries(
        [](std::string_view name) { return game::ProgressStore::keyOfEntryName(name); });
    engine::ui::registerUiConsoleCommands(*console_);
    engine::mediation::registerMediationConsoleCommands(*console_);
    engine::physics::registerPhysicsConsoleCommands(*console_, *world_);
    game::registerGameConsoleCommands(*console_);
    registerCameraSweepCommand(*console_, *world_);
    registerCameraFramingCommand(*console_);
    registerCommands();
    return true;
}

void GameApp::frame(float dt) {
    applySettings();
    if (recorder_) recorder_->frameBegins();
    auto& agent = engine::mediation::Agent::get();
    if (adsAutoPlay_ && agent.covering()) {
        agent.update(dt);
    } else {
        world_->frame(dt);
    }
    if (recorder_) recorder_->frameEnds(dt);
}

void GameApp::setAdsAutoPlay(bool on) {
    adsAutoPlay_ = on;
    engine::mediation::Agent::get().setAutoPlay(on);
}

Recorder::SessionStart GameApp::sessionStart() const {
    return {seed_, console_ ? console_->frameTime() : options_.dt, adsAutoPlay_};
}

void GameApp::applySettings() {
    const engine::Settings& s = engine::Settings::get();
    if (settingsApplied_ && s.revision() == appliedSettings_) return;
    const bool first = !settingsApplied_;
    settingsApplied_ = true;
    appliedSettings_ = s.revision();
    engine::ui::setTextScale(static_cast<float>(s.textSize()) / 100.f);
    const float full = static_cast<float>(engine::Settings::kMaxVolume);
    if (audio_) {
        audio_->setMusicVolume(static_cast<float>(s.musicVolume()) / full);
        audio_->setEffectsVolume(static_cast<float>(s.effectsVolume()) / full);
    }
    // Only what the player changed is written: a capture started and cancelled changes nothing.
    std::string text = s.toJson();
    if (first) {
        savedSettings_ = std::move(text);
    } else if (text != savedSettings_ && s.save()) {
        savedSettings_ = std::move(text);
    }
}

// The buttons on screen that the banner strip lies over, laid out for the current window. A button
// that a screen's blocker makes inert for now still counts: the player sees it covered.
std::string GameApp::bannerCovers() {
    engine::ui::UiSystem& ui = systems_->ui;
    const engine::ui::UiRect strip = AdOverlay::banner(ui.viewport());
    if (strip.size().x <= 0.f) return "error: no banner on screen";
    ui.layout();
    std::string covered;
    for (const auto& o : world_->objects()) {
        if (!o->activeInHierarchy()) continue;
        auto* b = o->getComponent<engine::ui::Button>();
        if (!b || !b->enabled()) continue;
        const engine::ui::UiRect& r = b->rect();
        const bool overlaps =
            r.min.x < strip.max.x && strip.min.x < r.max.x && r.min.y < strip.max.y && strip.min.y < r.max.y;
        if (!overlaps) continue;
        covered += (covered.empty() ? "" : " ") + o->path();
    }
    return covered.empty() ? "-" : covered;
}

bool GameApp::quitting() const {
    return console_->quitRequested() || engine::Platform::get().quitRequested();
}

}  // namespace app
