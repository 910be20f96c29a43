#include "app/DesktopFrontEnd.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "app/DesktopInput.h"
#include "app/DevConsole.h"
#include "app/HeadlessFrontEnd.h"
#include "app/SystemCursor.h"
#include "app/TextFit.h"
#include "audio/AudioDevice.h"
#include "console/Console.h"
#include "core/Log.h"
#include "core/ParseNumber.h"
#include "core/World.h"
#include "fx/FxSystem.h"
#include "input/InputCodes.h"
#include "level/GameManager.h"
#include "mediation/Agent.h"
#include "platform/Platform.h"
#include "render/backend/GlRenderer.h"
#include "ui/Text.h"
#include "ui/TouchLayout.h"
#include "ui/UiElement.h"
#include "ui/UiSystem.h"

namespace app {
namespace {

using engine::input::Key;
using engine::render::WindowEvent;
using Clock = std::chrono::steady_clock;

constexpr const char* kModule = "app";
constexpr const char* kTitle = "Brawler";
constexpr const char* kFightScene = "Gameplay";
// A displayed frame longer than this (a stall, a breakpoint) counts as this long: the world then
// runs the clock's handful of frames and drops the rest, so nothing jumps.
constexpr double kMaxFrameSeconds = 0.1;
// Where vsync does nothing (some virtual displays) frames are still not drawn faster than this.
constexpr auto kMinFrameTime = std::chrono::microseconds(4000);

}  // namespace

#ifdef __EMSCRIPTEN__
// The page hears of each preset and draws the canvas at that preset's pixel ratio (app/web/page.js).
extern "C" void brawlerPageEvent(const char* what, const char* detail);
#endif

DesktopFrontEnd::DesktopFrontEnd(const Options& options)
    : options_(options), scripted_(!options.script.empty()) {
    // A burst of mouse motion fits without the buffer growing mid-game.
    events_.reserve(256);
}

DesktopFrontEnd::~DesktopFrontEnd() {
    // The game's objects go before the renderer and the window they were drawn with.
    devConsole_.reset();
    input_.reset();
    game_.reset();
    renderer_.reset();
    window_.reset();
}

bool DesktopFrontEnd::init(std::string& error, const DesktopSettings& settings) {
    engine::render::WindowOptions windowOptions;
    windowOptions.hidden = settings.hidden;
    windowOptions.vsync = settings.vsync;
    window_ = engine::render::Window::create(kTitle, options_.width, options_.height, error, windowOptions);
    if (!window_) return false;
    renderer_ = engine::render::createGlRenderer(*window_);
    if (!renderer_) {
        error = "the OpenGL renderer could not start (see the log)";
        return false;
    }

    std::string audioError;
    std::unique_ptr<engine::audio::AudioDevice> audio = engine::audio::createMixerAudio(audioError);
    if (!audio) {
        engine::logf(engine::LogLevel::Warning, kModule, "no sound device (%s): running muted",
                     audioError.c_str());
        audio = engine::audio::createSilentAudio();
    }

    game_ = std::make_unique<GameApp>(options_);
    if (!game_->init(std::move(audio), error)) {
        failureStatus_ = 2;
        return false;
    }
    ui_ = game_->world().system<engine::ui::UiSystem>();
    fx_ = game_->world().system<engine::fx::FxSystem>();
    if (!ui_) {
        error = "the game has no UI system";
        return false;
    }
    input_ = std::make_unique<DesktopInput>(*ui_, ads_, &game_->bindings());
    devConsole_ = std::make_unique<DevConsole>(game_->console());
    registerCommands();
    game_->console().setFrameRunner([this](float dt) { scriptFrame(dt); });

    // On a desktop somebody is there to watch an ad and press its close button; a script plays
    // ads as headless does, so the same script gives the same session in both.
    setAdsAutoPlay(!scripted_);
    // A script may press "Rate us"; only a player gets a browser opened.
    engine::Platform::get().setUrlOpenerEnabled(!scripted_);
    // A script's frames are the size it asked for; the player's window opens as they left it.
#ifndef __EMSCRIPTEN__
    if (!scripted_ && game_->settings().fullscreen()) window_->setFullscreen(true);
#endif
    windowFullscreen_ = window_->fullscreen();
    fullscreenRevision_ = game_->settings().revision();
    syncQuality(0.0);
    syncViewport();
    applyCursor();
    return true;
}

void DesktopFrontEnd::registerCommands() {
    engine::Console& console = game_->console();
    console.addCommand("screenshot", [this](const engine::Console::Words& w) -> std::string {
        if (w.size() != 2) return "error: usage: screenshot FILE";
        // The picture is the world as it stands, without the developer console over it.
        renderer_->keepNextFrame();
        draw(false);
        if (!renderer_->screenshot(w[1])) return "error: cannot write screenshot '" + w[1] + "'";
        return "ok";
    });
    // Pictures as a player's display shows them, paced by the window's clock (the display's rate,
    // 60 a second by default): each runs the world frames its time adds up to, none while a
    // hit-stop holds the picture. Prints the world frames run.
    console.addCommand("pictures", [this](const engine::Console::Words& w) -> std::string {
        std::int32_t count = 0;
        if (w.size() != 2 || !engine::parseNumber(w[1], count) || count < 1)
            return "error: usage: pictures N (N at least 1)";
        const double hz = options_.displayHz > 0 ? options_.displayHz : 60.0;
        const float dt = game_->console().frameTime();
        clock_.setStep(dt);
        int ran = 0;
        for (int k = 0; k < count && !closed_; ++k) {
            const engine::World::PresentationHold hold = game_->world().takePresentationHold();
            clock_.hold(hold.frames, hold.slowSeconds, hold.slowSpeed);
            for (int due = clock_.advance(1.0 / hz); due > 0; --due, ++ran) game_->frame(dt);
            draw();
        }
        return std::to_string(ran);
    });
    // Measured with the window's own font, as the screen stands now.
    console.addCommand("textfit", [this](const engine::Console::Words& w) -> std::string {
        if (w.size() != 1) return "error: usage: textfit";
        ui_->layout();
        return textFitProblems(game_->world(), renderer_->ui(), AdOverlay::banner(ui_->viewport()));
    });
}

void DesktopFrontEnd::setAdsAutoPlay(bool on) {
    game_->setAdsAutoPlay(on);
}

void DesktopFrontEnd::syncFullscreen() {
#ifdef __EMSCRIPTEN__
    // A page may go fullscreen only inside the tap that asks for it: the page does that itself
    // (shell.html) and tells the setting what the browser did (setPageFullscreen).
    return;
#endif
    engine::Settings& settings = game_->settings();
    if (window_->fullscreen() != windowFullscreen_) {
        // F11 is the window's own: the setting follows it, so the next start opens the same way.
        windowFullscreen_ = window_->fullscreen();
        settings.setFullscreen(windowFullscreen_);
        fullscreenRevision_ = settings.revision();
        return;
    }
    if (settings.revision() == fullscreenRevision_) return;
    fullscreenRevision_ = settings.revision();
    if (settings.fullscreen() != windowFullscreen_) {
        window_->setFullscreen(settings.fullscreen());
        windowFullscreen_ = window_->fullscreen();
    }
}

void DesktopFrontEnd::syncQuality(double lastFrameMs) {
    const engine::Settings::Graphics setting = game_->settings().graphics();
    if (setting != qualitySetting_) {
        qualitySetting_ = setting;
        quality_.start(setting, renderer_->deviceName());
        applyQuality();
        return;
    }
    // A script's pictures are compared with each other: after the first measure its preset stays,
    // while a player's follows the device's speed as it changes.
    if (lastFrameMs > 0.0 && (quality_.trying() || !scripted_) && quality_.frameDrawn(lastFrameMs))
        applyQuality();
}

void DesktopFrontEnd::applyQuality() {
    const engine::render::QualityPreset preset = quality_.preset();
    engine::render::RenderQuality quality = engine::render::RenderQuality::of(preset);
#ifdef __EMSCRIPTEN__
    // A phone's screen has up to nine times the pixels of its points: low and medium draw the scene
    // at fewer and stretch it, while the interface keeps every pixel.
    if (preset == engine::render::QualityPreset::Low) quality.scenePixelRatio = 1.f;
    if (preset == engine::render::QualityPreset::Medium) quality.scenePixelRatio = 1.5f;
#endif
    renderer_->setQuality(quality);
    collector_.setBlobShadows(renderer_->quality().shadow == engine::render::ShadowQuality::Blob);
    engine::logf(
        engine::LogLevel::Info, kModule, "graphics quality %s%s", engine::render::presetName(preset),
        quality_.automatic() ? (quality_.trying() ? " (automatic, measuring)" : " (automatic)") : "");
#ifdef __EMSCRIPTEN__
    brawlerPageEvent("quality", engine::render::presetName(preset));
#endif
}

void DesktopFrontEnd::syncViewport() {
    const engine::Vec2 size = renderer_->viewportSize();
    applyTouchSizes(size);
    if (size == viewport_) return;
    viewport_ = size;
    ui_->setViewport(size);
    applySafeArea();
}

void DesktopFrontEnd::applyTouchSizes(engine::Vec2 viewport) {
    // A finger needs 44 CSS pixels (a little more, so rounding never takes a control below), and
    // small print is unreadable held at arm's length; a mouse keeps the layout as it was made.
    const engine::Vec2 window = window_->size();
    const bool touch = engine::Platform::get().touchScreen() && window.y > 0.f;
    const float perWindowPixel = touch ? viewport.y / window.y : 0.f;
    engine::ui::UiElement::setMinControlSize(kTouchControlSize * perWindowPixel);
    engine::ui::setMinTextPixels(kTouchTextSize * perWindowPixel);
    engine::ui::TouchLayout::setUsed(touch);
}

void DesktopFrontEnd::applySafeArea() {
    const engine::Vec2 window = window_->size();
    if (window.x <= 0.f || window.y <= 0.f) return;
    const engine::Vec2 perWindowPixel = viewport_ / window;
    ui_->setSafeInsets(safeMin_ * perWindowPixel, safeMax_ * perWindowPixel);
}

void DesktopFrontEnd::applyCursor() {
    const bool want = engine::Platform::get().cursorVisible();
    if (want == cursorShown_) return;
    cursorShown_ = want;
    setSystemCursorVisible(want);
}

void DesktopFrontEnd::frame(float dt) {
    game_->frame(dt);
    if (!closed_) draw();
}

void DesktopFrontEnd::draw(bool withConsole) {
    // A scene just loaded, before its first frame set it up, is not shown: the window keeps the
    // last picture for that frame (a restarted fight would show no arena and no fighter).
    if (!game_->world().sceneStarted()) {
        // The world waits behind a full-screen ad, so a scene loaded as the ad opened (the loading
        // screen after the intro) does not start until it closes: the ad is drawn on its own then,
        // or the player would never see it nor its Close button.
        if (!engine::mediation::Agent::get().covering()) return;
        syncViewport();
        renderer_->beginFrame();
        ads_.paint(renderer_->ui(), viewport_, ui_->focus().ringVisible());
        renderer_->endFrame();
        return;
    }
    // The time from one picture to the next is what the automatic quality measures.
    const Clock::time_point now = Clock::now();
    syncQuality(lastDraw_ == Clock::time_point{}
                    ? 0.0
                    : std::chrono::duration<double, std::milli>(now - lastDraw_).count());
    lastDraw_ = now;
    game_->bindings().labelButtons(game_->world());
    syncViewport();
    renderer_->beginFrame();
    renderer_->drawScene(collector_.collect(game_->world(), fx_));
    engine::render::UiPainter& painter = renderer_->ui();
    // The one layout of a drawn frame: the world's frame does none.
    ui_->layout();
    ui_->paint(painter);
    ads_.paint(painter, viewport_, ui_->focus().ringVisible());
    const double seconds = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
    if (quitWait_) {
        SaveNotice::paintCentred(painter, viewport_, quitWait_->text(), quitWait_->waiting());
    } else {
        saveNotice_.paint(painter, viewport_, game_->store(), seconds);
    }
    if (withConsole && devConsole_->isOpen()) devConsole_->paint(painter, viewport_, seconds);
    renderer_->endFrame();
}

bool DesktopFrontEnd::pump() {
    // Every button reports to the recording before the player's input reaches it.
    if (Recorder* recorder = game_->recorder(); recorder && !scripted_) recorder->sync();
    window_->pollEvents(events_);
    for (const WindowEvent& e : events_) {
        if (e.type == WindowEvent::Quit) {
            closed_ = true;
        } else if (e.type == WindowEvent::Resized) {
            syncViewport();
        } else if (!scripted_) {
            routeInteractive(e);
        }
    }
    syncFullscreen();
    return !closed_;
}

void DesktopFrontEnd::routeInteractive(const WindowEvent& e) {
    if (e.type == WindowEvent::FocusLost) {
        input_->releaseAll();
        pauseOnFocusLoss();
        return;
    }
    const bool keyDown = e.type == WindowEvent::KeyDown && !e.repeat;
    if (keyDown && e.key == static_cast<int>(Key::Backquote) && !devConsole_->isOpen()) {
        // What the game was holding lets go: the console takes the keyboard.
        input_->releaseAll();
        devConsole_->setOpen(true);
        window_->setTextInput(true);
        return;
    }
    if (devConsole_->isOpen()) {
        if (e.type == WindowEvent::TextInput) {
            devConsole_->type(e.text);
            return;
        }
        if (e.type == WindowEvent::KeyDown) {
            if (!devConsole_->key(static_cast<Key>(e.key))) window_->setTextInput(false);
            return;
        }
        if (e.type == WindowEvent::KeyUp) return;
    }
    // An ad the player closed is theirs to replay; one that ends by itself does so again.
    auto& agent = engine::mediation::Agent::get();
    const auto shown = agent.overlay().kind;
    input_->handle(e, viewport_);
    Recorder* recorder = game_->recorder();
    if (recorder && shown != engine::mediation::Agent::Overlay::None && !agent.covering())
        recorder->action(shown == engine::mediation::Agent::Overlay::Rewarded ? "ads skip" : "overlay close");
}

void DesktopFrontEnd::pauseOnFocusLoss() {
    engine::World& world = game_->world();
    game::GameManager* manager = game::GameManager::instance.get();
    if (world.activeSceneName() != kFightScene || !manager || world.timeScale() != 1.f) return;
    if (engine::GameObject* panel = manager->PausePannel.get(); panel && panel->activeInHierarchy()) return;
    engine::logInfo(kModule, "window lost focus: the fight pauses");
    if (Recorder* recorder = game_->recorder()) recorder->action("call @GameManager GameManager.Pause");
    manager->Pause();
}

int DesktopFrontEnd::run() {
    const int status = scripted_ ? runScript() : (runInteractive(), 0);
    waitForSave();
    return game_->finish(status);
}

void DesktopFrontEnd::waitForSave() {
    quitWait_ = std::make_unique<QuitWait>(game_->store());
    if (!quitWait_->waiting()) return;
    engine::logf(engine::LogLevel::Warning, kModule, "quitting: %s", quitWait_->text().c_str());
    // The window keeps answering (its events go nowhere: the game has ended) and is drawn a few
    // times a second.
    auto showWhile = [this](const std::function<bool()>& more) {
        while (more()) {
            window_->pollEvents(events_);
            draw(false);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    };
    showWhile([this] { return quitWait_->waiting(); });
    const std::string lost = quitWait_->text();
    if (lost.empty()) return;
    engine::logf(engine::LogLevel::Error, kModule, "%s", lost.c_str());
    const auto until = Clock::now() + std::chrono::seconds(3);
    showWhile([&until] { return Clock::now() < until; });
}

int DesktopFrontEnd::runScript() {
    ScriptRunner runner(*game_);
    std::string error;
    if (!runner.open(options_.script, error)) {
        std::fprintf(stderr, "brawler: %s\n", error.c_str());
        return 2;
    }
    while (pump() && runner.step()) {
    }
    // A window closed before the script ended leaves commands that never ran.
    return closed_ ? 1 : 0;
}

void DesktopFrontEnd::scriptFrame(float dt) {
    if (options_.displayHz <= 0) {
        // A script's frames keep the window alive; the player's input plays no part in them.
        if (scripted_) pump();
        frame(dt);
        return;
    }
    // Paced as a player's session is: each picture of a display at the given rate runs the world
    // frames its time adds up to (none on some pictures of a fast display, which then show the
    // same state again); the script's commands fall between world frames as they were recorded.
    clock_.setStep(dt);
    const engine::World::PresentationHold hold = game_->world().takePresentationHold();
    clock_.hold(hold.frames, hold.slowSeconds, hold.slowSpeed);
    while (dueFrames_ == 0) {
        if (scripted_) pump();
        dueFrames_ = clock_.advance(1.0 / options_.displayHz);
        if (dueFrames_ == 0 && !closed_) draw();
    }
    --dueFrames_;
    game_->frame(dt);
    if (dueFrames_ == 0 && !closed_) draw();
}

void DesktopFrontEnd::runInteractive() {
    std::string out;
    Recorder* recorder = game_->recorder();
    if (recorder) recorder->begin(game_->sessionStart());
    game_->console().execute("launch", out);
    if (out != "ok") engine::logf(engine::LogLevel::Error, kModule, "launch: %s", out.c_str());
    // The world always advances by the fixed frame time, as many frames as real time calls for,
    // so a fight plays out the same at 30, 60 or 144 pictures per second; the picture shows the
    // latest state. The very first picture runs one frame, so the menu is there at once.
    auto last = Clock::now();
    bool first = true;
    while (pump() && !game_->quitting()) {
        const auto now = Clock::now();
        const double elapsed =
            options_.displayHz > 0
                ? 1.0 / options_.displayHz
                : std::min(std::chrono::duration<double>(now - last).count(), kMaxFrameSeconds);
        last = now;
        const float dt = game_->console().frameTime();
        clock_.setStep(dt);
        clock_.setSpeed(game_->settings().gameSpeed() / 100.0);
        const engine::World::PresentationHold hold = game_->world().takePresentationHold();
        clock_.hold(hold.frames, hold.slowSeconds, hold.slowSpeed);
        const int frames = first ? 1 : clock_.advance(elapsed);
        first = false;
        for (int k = 0; k < frames && !game_->quitting(); ++k) {
            input_->updateAxes(dt);
            applyCursor();
            game_->frame(dt);
        }
        if (!closed_) draw();
        // A forced rate is kept by the clock on the wall as well, so a player sees it.
        const auto minimum = options_.displayHz > 0
                                 ? std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(1.0 / options_.displayHz))
                                 : Clock::duration(kMinFrameTime);
        const auto spent = Clock::now() - now;
        if (spent < minimum) std::this_thread::sleep_for(minimum - spent);
    }
}

#ifndef __EMSCRIPTEN__
int runDesktop(const Options& options) {
    DesktopFrontEnd desktop(options);
    std::string error;
    DesktopSettings settings;
    // A forced display rate is paced by the loop, not by the monitor.
    settings.vsync = options.script.empty() && options.displayHz == 0;
    if (!desktop.init(error, settings)) {
        std::fprintf(stderr, "brawler: %s\n", error.c_str());
        return desktop.failureStatus();
    }
    return desktop.run();
}
#endif

}  // namespace app
