// The console commands of this application's own: settings, keys and pad buttons as the desktop
// routes them, the random seed, the look drag, the full-screen ad overlay and the memory figure.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/BindingRouter.h"
#include "app/GameApp.h"
#include "console/Console.h"
#include "core/ParseNumber.h"
#include "core/Random.h"
#include "core/World.h"
#include "input/Input.h"
#include "input/InputCodes.h"
#include "mediation/Agent.h"
#include "platform/Settings.h"
#include "ui/LookArea.h"
#include "ui/UiSystem.h"

namespace app {

namespace {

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

// The presentation settings by the names the file uses: read with one word, set with two.
std::string accessSetting(engine::Settings& s, const std::string& name, const std::string* value) {
    using engine::Settings;
    const auto percent = [](const std::string& text, int& out) {
        auto res = std::from_chars(text.data(), text.data() + text.size(), out);
        return res.ec == std::errc() && res.ptr == text.data() + text.size();
    };
    int n = 0;
    if (name == "shield") {
        if (!value) return std::string(Settings::shieldModeName(s.shieldMode()));
        const Settings::ShieldMode m = Settings::shieldModeFromName(*value);
        if (m == Settings::ShieldMode::Count) return "error: shield is hold or toggle";
        s.setShieldMode(m);
    } else if (name == "shake" || name == "flash") {
        const bool shake = name == "shake";
        if (!value) return std::string(Settings::effectName(shake ? s.cameraShake() : s.hitFlash()));
        const Settings::Effect e = Settings::effectFromName(*value);
        if (e == Settings::Effect::Count) return "error: " + name + " is full, reduced or off";
        shake ? s.setCameraShake(e) : s.setHitFlash(e);
    } else if (name == "textsize") {
        if (!value) return std::to_string(s.textSize());
        if (!percent(*value, n) || !s.setTextSize(n)) return "error: textsize is 100, 125 or 150";
    } else if (name == "speed") {
        if (!value) return std::to_string(s.gameSpeed());
        if (!percent(*value, n) || !s.setGameSpeed(n)) return "error: speed is 100, 85, 70 or 50";
    } else if (name == "hand") {
        if (!value) return s.leftHanded() ? "left" : "right";
        if (*value != "left" && *value != "right") return "error: hand is left or right";
        s.setLeftHanded(*value == "left");
    } else if (name == "buttons") {
        if (!value) return s.largeButtons() ? "large" : "normal";
        if (*value != "large" && *value != "normal") return "error: buttons is normal or large";
        s.setLargeButtons(*value == "large");
    } else {
        return {};
    }
    return "ok";
}

std::string settingsCommand(const engine::Console::Words& w) {
    using engine::Settings;
    Settings& s = Settings::get();
    const std::string usage =
        "error: usage: settings music|effects|fullscreen|graphics|capture|path|reload | settings key|pad "
        "ACTION | settings shield|shake|flash|textsize|speed|hand|buttons [VALUE]";
    if (w.size() == 2 || w.size() == 3)
        if (std::string out = accessSetting(s, w[1], w.size() == 3 ? &w[2] : nullptr); !out.empty())
            return out;
    if (w.size() == 2) {
        if (w[1] == "music") return std::to_string(s.musicVolume());
        if (w[1] == "effects") return std::to_string(s.effectsVolume());
        if (w[1] == "fullscreen") return s.fullscreen() ? "true" : "false";
        if (w[1] == "graphics") return std::string(Settings::graphicsName(s.graphics()));
        if (w[1] == "capture") return s.capturing() ? std::string(s.actionName(s.captureAction())) : "-";
        if (w[1] == "path") return s.path();
        if (w[1] == "reload") {
            s.load(s.path());
            return "ok";
        }
        return usage;
    }
    if (w.size() == 3 && (w[1] == "key" || w[1] == "pad")) {
        const Settings::Action a = s.actionFromName(w[2]);
        if (a == Settings::kNoAction) return "error: unknown action '" + w[2] + "'";
        const auto& b = s.binding(a);
        if (w[1] == "key")
            return b.key == engine::input::Key::Unknown ? "-" : std::string(engine::input::keyName(b.key));
        return b.padButton == engine::input::PadButton::Count
                   ? "-"
                   : std::string(engine::input::padButtonName(b.padButton));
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
        if (code == none)
            return "error: unknown " + std::string(w[0] == "key" ? "key" : "pad button") + " '" + w[1] + "'";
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
    console.addCommand("mem", [](const engine::Console::Words& w) -> std::string {
        if (w.size() != 1) return "error: usage: mem";
        return peakResidentMegabytes();
    });
    console.addCommand("settings", settingsCommand);
    // Whether every value written is in the save file; otherwise what the player is told.
    console.addCommand("save", [this](const engine::Console::Words& w) -> std::string {
        if (w.size() != 1) return "error: usage: save";
        store_->settle();
        const engine::IntStore& s = store();
        if (!s.persistent())
            return "not saved: " + (s.notice().empty() ? std::string("no save file") : s.notice());
        if (s.unsaved() > 0) return std::to_string(s.unsaved()) + " unsaved: " + s.notice();
        return "saved";
    });
    // Script frames (headless or in the window) read no keyboard, so nothing turns the held move
    // keys into the move axes each frame: a key or pad button given here sets them at once, and they
    // hold until the next change (the window's own frames set them again from the same bindings).
    auto heldMoveToAxes = [this](engine::Console::Handler routed) -> engine::Console::Handler {
        return [this, routed](const engine::Console::Words& w) -> std::string {
            std::string out = routed(w);
            if (out == "ok") {
                const engine::Vec2 move = bindings_->heldMove();
                auto& input = engine::input::Input::get();
                input.setHardwareAxis(engine::input::kMoveXAxis, move.x);
                input.setHardwareAxis(engine::input::kMoveYAxis, move.y);
            }
            return out;
        };
    };
    console.addCommand("key", heldMoveToAxes(deviceCommand<engine::input::Key>(
                                  *bindings_, &engine::input::keyFromName, engine::input::Key::Unknown,
                                  &BindingRouter::keyDown, &BindingRouter::keyUp)));
    console.addCommand("pad",
                       heldMoveToAxes(deviceCommand<engine::input::PadButton>(
                           *bindings_, &engine::input::padButtonFromName, engine::input::PadButton::Count,
                           &BindingRouter::padDown, &BindingRouter::padUp)));
    // The menu keys' focus, as the keyboard and the pad move it (`key Down`, `pad DpadDown`).
    console.addCommand("focus", [this](const engine::Console::Words& w) -> std::string {
        auto& nav = bindings_->ui().focus();
        auto paths = [](const std::vector<engine::ui::Button*>& buttons) -> std::string {
            std::string out;
            for (const engine::ui::Button* b : buttons)
                out += (out.empty() ? "" : " ") + b->gameObject().path();
            return out.empty() ? "-" : out;
        };
        if (w.size() == 1) {
            const engine::ui::Button* b = nav.focused();
            return b ? b->gameObject().path() : "-";
        }
        if (w.size() == 2 && w[1] == "unreachable") return paths(nav.unreachable());
        if (w.size() == 2 && w[1] == "buttons") {
            std::vector<engine::ui::Button*> all;
            bindings_->ui().pressableButtons(all);
            return paths(all);
        }
        if (w.size() == 2 && w[1] == "ring") return nav.ringVisible() ? "true" : "false";
        return "error: usage: focus [unreachable|buttons|ring]";
    });
    // The random choices from here on as after --seed N: a recorded session starts with this.
    console.addCommand("seed", [this](const engine::Console::Words& w) -> std::string {
        std::uint64_t n = 0;
        if (w.size() != 2) return "error: usage: seed N";
        if (!engine::parseNumber(w[1], n)) return "error: bad seed '" + w[1] + "'";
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
            if (!engine::parseNumber(word, v[k])) return "error: '" + word + "' is not a number";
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
        if (w.size() != 2 || w[1] != "close")
            return "error: usage: overlay [close | covered | autoplay on|off]";
        if (!agent.covering()) return "error: no ad on screen";
        if (agent.overlay().kind == engine::mediation::Agent::Overlay::Interstitial &&
            !agent.overlay().closeEnabled)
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

}  // namespace app
