// The windowed game: an SDL window with the OpenGL renderer, mixer sound, and mouse, touch,
// keyboard and gamepad on the same input layer the headless build scripts. The world always runs in
// frames of the fixed frame time (engine::FixedRateClock); with --script the window draws every
// frame of the script, or, with --display-hz, the pictures a display of that rate would show.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/AdOverlay.h"
#include "app/GameApp.h"
#include "app/Options.h"
#include "app/QualityChooser.h"
#include "app/QuitWait.h"
#include "app/SaveNotice.h"
#include "app/SceneCollector.h"
#include "core/FixedRateClock.h"
#include "render/Renderer.h"
#include "render/backend/Window.h"

namespace engine::ui {
class UiSystem;
}
namespace engine::fx {
class FxSystem;
}

namespace app {

class DesktopInput;
class DevConsole;

struct DesktopSettings {
    bool hidden = false;  // benchmarks and tests may draw without showing the window
    bool vsync = true;    // off for scripts: they run as fast as frames can be drawn
};

class DesktopFrontEnd {
  public:
    explicit DesktopFrontEnd(const Options& options);
    ~DesktopFrontEnd();

    // Opens the window, the renderer, the sound device (muted when there is none) and the game.
    // False with error set when there is no display or no usable OpenGL, or the game cannot start.
    bool init(std::string& error, const DesktopSettings& settings);
    // The exit status after a failed init: 2 when the game's files are unusable, 1 otherwise.
    int failureStatus() const { return failureStatus_; }

    // Plays until the window closes, the game's Exit button or the console's quit. Interactive play
    // starts at build index 0; a script starts wherever its commands take it. The exit status:
    // as headless (0, 1 for a failed command, 2 for an unreadable script).
    int run();

    // One world frame of `dt` seconds, then drawn.
    void frame(float dt);
    // Draws the world as it is now, without advancing it.
    void draw(bool withConsole = true);
    // Reads the window's events; false once the window was asked to close.
    bool pump();

    GameApp& game() { return *game_; }
    engine::render::Renderer& renderer() { return *renderer_; }
    engine::render::Window& window() { return *window_; }

#ifdef __EMSCRIPTEN__
    // In a page the browser drives the frames (app/web/WebFrontEnd.cpp): starts the game and returns
    // at once; each display frame then runs webFrame().
    void startPage();
    void webFrame();
    // The page covered the game (held upright): what is held lets go and a fight pauses, as when
    // the tab is hidden.
    void pagePause();
    // The page's safe area, in CSS pixels from each edge (left, top, right, bottom).
    void setPageSafeArea(float left, float top, float right, float bottom);
    // Whether the page is fullscreen now: the setting says what the browser did.
    void setPageFullscreen(bool on);
#endif

  private:
    void registerCommands();
    void setAdsAutoPlay(bool on);
    // The fullscreen setting to the window, and F11's toggle back to the setting.
    void syncFullscreen();
    // The graphics preset: the setting's, or the automatic choice as it measures the first second.
    void syncQuality(double lastFrameMs);
    void applyQuality();
    void routeInteractive(const engine::render::WindowEvent& e);
    void pauseOnFocusLoss();
    void applyCursor();
    void syncViewport();
    void applySafeArea();
    void applyTouchSizes(engine::Vec2 viewport);
    // On a touch screen, in CSS pixels: the least size of a control and of a text.
    static constexpr float kTouchControlSize = 46.f;
    static constexpr float kTouchTextSize = 12.5f;
    int runScript();
    void runInteractive();
    // At quit, while the save's last writes wait: the last picture, with the countdown over it, and
    // what could not be saved for a moment when the bound ran out.
    void waitForSave();
    // One world frame of a script; with --display-hz, paced by a display of that rate.
    void scriptFrame(float dt);

    Options options_;
    bool scripted_ = false;
    bool closed_ = false;
    bool cursorShown_ = true;
    bool windowFullscreen_ = false;
    std::uint32_t fullscreenRevision_ = 0;
    QualityChooser quality_;
    std::chrono::steady_clock::time_point lastDraw_{};
    engine::Settings::Graphics qualitySetting_ = engine::Settings::Graphics::Count;
    int failureStatus_ = 1;
    std::unique_ptr<engine::render::Window> window_;
    std::unique_ptr<engine::render::Renderer> renderer_;
    std::unique_ptr<GameApp> game_;
    engine::ui::UiSystem* ui_ = nullptr;
    engine::fx::FxSystem* fx_ = nullptr;
    SceneCollector collector_;
    AdOverlay ads_;
    SaveNotice saveNotice_;
    std::unique_ptr<QuitWait> quitWait_;  // set once the game quits
    std::unique_ptr<DesktopInput> input_;
    std::unique_ptr<DevConsole> devConsole_;
    std::vector<engine::render::WindowEvent> events_;
    engine::Vec2 viewport_{0.f};
    // The page's safe area insets in window (CSS) pixels; none on a desktop.
    engine::Vec2 safeMin_{0.f}, safeMax_{0.f};
    engine::FixedRateClock clock_;
    int dueFrames_ = 0;  // world frames the current picture still runs (scripts with --display-hz)
};

// What main() calls without --headless.
int runDesktop(const Options& options);

}  // namespace app
