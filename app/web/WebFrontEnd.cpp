// The windowed game in a page: the same front end as the desktop, with the browser calling each
// frame instead of a loop of its own (a page that loops never draws).
#include "app/DesktopFrontEnd.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/AdOverlay.h"
#include "app/DesktopInput.h"
#include "app/TextFit.h"
#include "console/Console.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "platform/Platform.h"
#include "platform/Settings.h"
#include "ui/UiElement.h"
#include "ui/UiSystem.h"

namespace {

app::DesktopFrontEnd* page = nullptr;
// A tick later than this (a hidden tab coming back, a stall) counts as this long.
constexpr double kMaxTickSeconds = 0.1;

}  // namespace

// The page's own parts (app/web/shell.html) hear of what the game cannot show itself (page.js).
extern "C" void brawlerPageEvent(const char* what, const char* detail);

// The developer console from the page (the tests' way in, and a player's through the browser's
// own console): runs one command, returns its output.
extern "C" EMSCRIPTEN_KEEPALIVE const char* brawler_console(const char* line) {
    static std::string out;
    out.clear();
    if (!page) return "error: the game has not started";
    page->game().console().execute(line, out);
    return out.c_str();
}

// The page's portrait prompt covers the game.
extern "C" EMSCRIPTEN_KEEPALIVE void brawler_pause() {
    if (page) page->pagePause();
}

// The page's env(safe-area-inset-*), in CSS pixels.
extern "C" EMSCRIPTEN_KEEPALIVE void brawler_safe_area(float left, float top, float right, float bottom) {
    if (page) page->setPageSafeArea(left, top, right, bottom);
}

// The page went in or out of fullscreen (or was refused).
extern "C" EMSCRIPTEN_KEEPALIVE void brawler_fullscreen(int on) {
    if (page) page->setPageFullscreen(on != 0);
}

// Whether the page is on a touch screen (its main pointer is a finger).
extern "C" EMSCRIPTEN_KEEPALIVE void brawler_touch_screen(int touch) {
    engine::Platform::get().setTouchScreen(touch != 0);
}

namespace app {

void DesktopFrontEnd::setPageFullscreen(bool on) {
    engine::Settings& settings = game_->settings();
    if (settings.fullscreen() != on) settings.setFullscreen(on);
}

void DesktopFrontEnd::pagePause() {
    input_->releaseAll();
    pauseOnFocusLoss();
}

void DesktopFrontEnd::setPageSafeArea(float left, float top, float right, float bottom) {
    safeMin_ = engine::Vec2(left, top);
    safeMax_ = engine::Vec2(right, bottom);
    syncViewport();
    applySafeArea();
}

void DesktopFrontEnd::startPage() {
    page = this;
    // Where a control is on the page, in CSS pixels from the top left: what a test needs to touch it.
    // `rect overlay` is the close button of the full-screen ad in front, `rect banner` the banner ad;
    // `rect text`, the smallest text seen, its height in CSS pixels and its path.
    game_->console().addCommand("rect", [this](const engine::Console::Words& w) -> std::string {
        if (w.size() != 2) return "error: usage: rect TARGET|overlay|banner|text";
        auto pageRect = [this](const engine::ui::UiRect& r) {
            const engine::Vec2 scale = window_->size() / viewport_;
            char text[96];
            std::snprintf(text, sizeof text, "%.1f %.1f %.1f %.1f", r.min.x * scale.x, r.min.y * scale.y,
                          r.size().x * scale.x, r.size().y * scale.y);
            return std::string(text);
        };
        if (w[1] == "text") {
            ui_->layout();
            const SmallestText smallest = smallestText(game_->world(), renderer_->ui());
            if (smallest.path.empty()) return "-";
            char text[32];
            std::snprintf(text, sizeof text, "%.1f ", smallest.pixelSize * window_->size().y / viewport_.y);
            return text + smallest.path;
        }
        if (w[1] == "banner") {
            const engine::ui::UiRect banner = AdOverlay::banner(viewport_);
            if (banner.size().x <= 0.f) return "error: no banner is up";
            return pageRect(banner);
        }
        if (w[1] == "overlay") {
            const engine::ui::UiRect close = AdOverlay::closeButton(viewport_);
            if (close.size().x <= 0.f) return "error: no full-screen ad is up";
            return pageRect(close);
        }
        std::string error;
        engine::GameObject* o = game_->console().findTarget(w[1], error);
        if (!o) return "error: " + error;
        for (const auto& c : o->components()) {
            if (auto* element = dynamic_cast<engine::ui::UiElement*>(c.get())) {
                ui_->layout();
                return pageRect(element->rect());
            }
        }
        return "error: " + w[1] + " is not a UI element";
    });
    if (Recorder* recorder = game_->recorder()) recorder->begin(game_->sessionStart());
    std::string out;
    game_->console().execute("launch", out);
    if (out != "ok") engine::logf(engine::LogLevel::Error, "app", "launch: %s", out.c_str());
    emscripten_set_main_loop_arg([](void* self) { static_cast<DesktopFrontEnd*>(self)->webFrame(); }, this, 0,
                                 0);
}

void DesktopFrontEnd::webFrame() {
    if (!pump() || game_->quitting()) {
        // A page cannot close itself: it says goodbye instead of freezing on its last frame.
        emscripten_cancel_main_loop();
        engine::logInfo("app", "the game has ended");
        brawlerPageEvent("ended", "");
        return;
    }
    // As on the desktop: the world advances by the fixed frame time, as many frames as the time
    // since the browser's last tick calls for (one per tick on a 60 Hz screen); the first tick runs
    // one, so the first screen is there at once.
    static double last = -1.0;
    const double now = emscripten_get_now() / 1000.0;
    const double elapsed = options_.displayHz > 0 ? 1.0 / options_.displayHz
                                                  : std::min(last < 0 ? 0.0 : now - last, kMaxTickSeconds);
    const bool first = last < 0;
    last = now;
    const float dt = game_->console().frameTime();
    clock_.setStep(dt);
    clock_.setSpeed(game_->settings().gameSpeed() / 100.0);
    const int frames = first ? 1 : clock_.advance(elapsed);
    for (int k = 0; k < frames && !game_->quitting(); ++k) {
        input_->updateAxes(dt);
        applyCursor();
        game_->frame(dt);
    }
    draw();
    if (first) brawlerPageEvent("first-frame", "");
}

int runDesktop(const Options& options) {
    // The page outlives main(): the browser calls its frames until the tab closes.
    auto* desktop = new DesktopFrontEnd(options);
    std::string error;
    if (!desktop->init(error, DesktopSettings{})) {
        std::fprintf(stderr, "brawler: %s\n", error.c_str());
        brawlerPageEvent("failed", error.c_str());
        return desktop->failureStatus();
    }
    desktop->startPage();
    return 0;
}

}  // namespace app
