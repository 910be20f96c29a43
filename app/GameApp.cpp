#include "app/GameApp.h"

#include "app/AdOverlay.h"
#include "app/Registration.h"
#include "app/CameraSweep.h"

#include <charconv>
#include <cmath>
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
#include "physics/PhysicsConsole.h"
#include "physics/PhysicsSystem.h"
#include "render/SkinnedMesh.h"
#include "ui/Button.h"
#include "ui/UiConsole.h"
#include "ui/UiSystem.h"
#include "ui/UiTypes.h"
#include "audio/AudioService.h"
#include "audio/SoundSource.h"
#include "core/BrowserStorage.h"
#include "core/Log.h"
#include "core/Random.h"
#include "level/ProgressStore.h"
#include "mediation/Agent.h"
#include "mediation/MediationConsole.h"
#include "platform/Platform.h"
#include "store/BrowserStore.h"
#include "render/InputCodes.h"
#include "render/MeshRenderer.h"
#include "ui/LookArea.h"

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
    seed_ = options_.seed;
    engine::Random::seed(seed_);
    engine::Settings::setNameChecks(
        [](std::string_view name) { return engine::render::keyFromName(name) != engine::render::Key::Unknown; },
        [](std::string_view name) {
            return engine::render::padButtonFromName(name) != engine::render::PadButton::Count;
        });
    engine::Settings::get().load(options_.settings.empty() ? engine::Settings::defaultPath() : options_.settings);

    scenes_ = std::make_unique<engine::SceneLibrary>(contentDir(options_));
    if (!scenes_->loadBuildList(error)) return false;

    if (options_.store.empty() && engine::BrowserStorage::available()) {
        // A page has no files that outlast it; its progress lives in the browser's storage.
        store_ = std::make_unique<engine::BrowserStore>(engine::BrowserStorage::get(), "brawler.progress");
    } else {
        std::string storePath = options_.store.empty() ? engine::Store::defaultPath() : options_.store;
        auto file = std::make_unique<SaveStore>(engine::Store::open(storePath));
        saveFile_ = file.get();
        store_ = std::move(file);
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
        if (!recorder_->open(error)) return false;
        // Last, so that it reads the axes after the UI latched this frame's look drag.
        world_->addSystem(recorder_.get());
    }
    applySettings();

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
        if (w.size() != 2 || (w[1] != "on" && w[1] != "off" && w[1] != "careful"))
            return "error: usage: bot on|off|careful";
        game::BotPlayer::get().setEnabled(w[1] != "off", w[1] == "careful");
        return "ok";
    });
    console_->addCommand("mem", [](const engine::Console::Words& w) -> std::string {
        if (w.size() != 1) return "error: usage: mem";
        return peakResidentMegabytes();
    });
    engine::ui::registerUiConsoleCommands(*console_);
    engine::mediation::registerMediationConsoleCommands(*console_);
    engine::physics::registerPhysicsConsoleCommands(*console_, *world_);
    registerCameraSweepCommand(*console_, *world_);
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

namespace {

std::string settingsCommand(const engine::Console::Words& w) {
    using engine::Settings;
    Settings& s = Settings::get();
    const std::string usage =
        "error: usage: settings music|effects|fullscreen|graphics|capture|path|reload | settings key|pad ACTION";
    if (w.size() == 2) {
        if (w[1] == "music") return std::to_string(s.musicVolume());
        if (w[1] == "effects") return std::to_string(s.effectsVolume());
        if (w[1] == "fullscreen") return s.fullscreen() ? "true" : "false";
        if (w[1] == "graphics") return std::string(Settings::graphicsName(s.graphics()));
        if (w[1] == "capture") return s.capturing() ? std::string(Settings::actionName(s.captureAction())) : "-";
        if (w[1] == "path") return s.path();
        if (w[1] == "reload") {
            s.load(s.path());
            return "ok";
        }
        return usage;
    }
    if (w.size() == 3 && (w[1] == "key" || w[1] == "pad")) {
        const Settings::Action a = Settings::actionFromName(w[2]);
        if (a == Settings::Action::Count) return "error: unknown action '" + w[2] + "'";
        const std::string& name = w[1] == "key" ? s.binding(a).key : s.binding(a).padButton;
        return name.empty() ? "-" : name;
    }
    return usage;
}

// `key NAME [down|up]` and `pad NAME [down|up]`: a key or pad button as the desktop's input layer
// routes it (a tap when neither is given).
template <class Code>
engine::Console::Handler deviceCommand(BindingRouter& router, Code (*fromName)(std::string_view), Code none,
                                       bool (BindingRouter::*down)(Code), void (BindingRouter::*up)(Code)) {
    return [&router, fromName, none, down, up](const engine::Console::Words& w) -> std::string {
        if (w.size() < 2 || w.size() > 3 || (w.size() == 3 && w[2] != "down" && w[2] != "up"))
            return "error: usage: " + w[0] + " NAME [down|up]";
        const Code code = fromName(w[1]);
        if (code == none) return "error: unknown " + std::string(w[0] == "key" ? "key" : "pad button") + " '" + w[1] + "'";
        const bool tap = w.size() == 2;
        bool taken = false;
        if (tap || w[2] == "down") taken = (router.*down)(code);
        if ((tap && !taken) || (!tap && w[2] == "up")) (router.*up)(code);
        return "ok";
    };
}

}  // namespace

void GameApp::registerCommands() {
    engine::Console& console = *console_;
    console.addCommand("settings", settingsCommand);
    // Whether every value written is in the save file; otherwise what the player is told.
    console.addCommand("save", [this](const engine::Console::Words& w) -> std::string {
        if (w.size() != 1) return "error: usage: save";
        if (!store()) return "saved";  // the browser's storage keeps a write when it returns
        const engine::Store& s = *store();
        if (!s.persistent()) return "not saved: " + (s.notice().empty() ? std::string("no save file") : s.notice());
        if (s.unsaved() > 0) return std::to_string(s.unsaved()) + " unsaved: " + s.notice();
        return "saved";
    });
    console.addCommand("key", deviceCommand<engine::render::Key>(*bindings_, &engine::render::keyFromName,
                                                                 engine::render::Key::Unknown, &BindingRouter::keyDown,
                                                                 &BindingRouter::keyUp));
    console.addCommand("pad", deviceCommand<engine::render::PadButton>(
                                  *bindings_, &engine::render::padButtonFromName, engine::render::PadButton::Count,
                                  &BindingRouter::padDown, &BindingRouter::padUp));
    // The random choices from here on as after --seed N: a recorded session starts with this.
    console.addCommand("seed", [this](const engine::Console::Words& w) -> std::string {
        std::uint64_t n = 0;
        if (w.size() != 2) return "error: usage: seed N";
        auto res = std::from_chars(w[1].data(), w[1].data() + w[1].size(), n);
        if (res.ec != std::errc() || res.ptr != w[1].data() + w[1].size()) return "error: bad seed '" + w[1] + "'";
        seed_ = n;
        engine::Random::seed(n);
        return "ok";
    });
    // The look control's output as a mouse or finger drag gives it: any amount, not only -1..1.
    console.addCommand("lookdrag", [](const engine::Console::Words& w) -> std::string {
        if (w.size() != 3) return "error: usage: lookdrag X Y";
        float v[2] = {0.f, 0.f};
        for (int k = 0; k < 2; ++k) {
            const std::string& word = w[static_cast<std::size_t>(k) + 1];
            auto res = std::from_chars(word.data(), word.data() + word.size(), v[k]);
            if (res.ec != std::errc() || res.ptr != word.data() + word.size() || !std::isfinite(v[k]))
                return "error: '" + word + "' is not a number";
        }
        engine::ui::LookArea::setScripted(engine::Vec2(v[0], v[1]));
        return "ok";
    });
    // Whether the window would draw the world as it stands now: not a scene just loaded whose first
    // frame has not set it up yet (the window keeps its last picture then).
    console.addCommand("view", [this](const engine::Console::Words&) -> std::string {
        return world_->sceneStarted() ? "drawn" : "skipped";
    });
    // The full-screen test ad as the player sees it, its close button, and whether ads wait for
    // the player (scripts and headless start with them closing by themselves).
    console.addCommand("overlay", [this](const engine::Console::Words& w) -> std::string {
        auto& agent = engine::mediation::Agent::get();
        if (w.size() == 1) {
            switch (agent.overlay().kind) {
                case engine::mediation::Agent::Overlay::Interstitial:
                    return "interstitial";
                case engine::mediation::Agent::Overlay::Rewarded:
                    return "rewarded";
                default:
                    return "none";
            }
        }
        if (w.size() == 2 && w[1] == "covered") return bannerCovers();
        if (w.size() == 3 && w[1] == "autoplay" && (w[2] == "on" || w[2] == "off")) {
            setAdsAutoPlay(w[2] == "on");
            return "ok";
        }
        if (w.size() != 2 || w[1] != "close") return "error: usage: overlay [close | covered | autoplay on|off]";
        if (!agent.covering()) return "error: no ad on screen";
        if (agent.overlay().kind == engine::mediation::Agent::Overlay::Interstitial && !agent.overlay().closeEnabled)
            return "error: the close button is not enabled yet";
        agent.closeOverlay();
        return "ok";
    });
}

int GameApp::finish(int status) {
    if (recorder_) recorder_->finish();
    if (status != 0) return status;
    return console_->failed() || (recorder_ && recorder_->failed()) ? 1 : 0;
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
        const bool overlaps = r.min.x < strip.max.x && strip.min.x < r.max.x && r.min.y < strip.max.y &&
                              strip.min.y < r.max.y;
        if (!overlaps) continue;
        covered += (covered.empty() ? "" : " ") + o->path();
    }
    return covered.empty() ? "-" : covered;
}

bool GameApp::quitting() const { return console_->quitRequested() || engine::Platform::get().quitRequested(); }

}  // namespace app
