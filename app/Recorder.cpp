#include "app/Recorder.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "console/Console.h"
#include "core/Log.h"
#include "core/World.h"
#include "input/Input.h"
#include "level/ProgressStore.h"
#include "mediation/Agent.h"
#include "platform/Settings.h"
#include "ui/Button.h"

namespace app {
namespace {

constexpr const char* kModule = "record";

// The shortest text that reads back as the same float: the replay sees the very same value.
std::string number(float v) {
    char text[32];
    auto res = std::to_chars(text, text + sizeof text, v);
    return std::string(text, res.ptr);
}

bool isOneOf(std::string_view word, std::initializer_list<std::string_view> words) {
    for (std::string_view w : words)
        if (word == w) return true;
    return false;
}

// The commands written through as typed: they change the session without being a button or an axis.
bool shapesSession(const engine::Console::Words& w) {
    if (w.empty()) return false;
    if (w[0] == "launch" || w[0] == "seed" || w[0] == "net" || w[0] == "load") return true;
    if (w[0] == "ads")
        return (w.size() >= 2 && isOneOf(w[1], {"watch", "skip", "fail", "fill"})) ||
               (w.size() == 3 && w[1] == "pacing");
    if (w[0] == "overlay") return w.size() >= 2 && isOneOf(w[1], {"close", "autoplay"});
    return false;
}

}  // namespace

Recorder::Recorder(engine::World& world, std::string path) : world_(world), path_(std::move(path)) {}

Recorder::~Recorder() {
    finish();
}

bool Recorder::open(std::string& error, const std::string& savePath) {
    // By the file itself, not its name: a link or another spelling of the path reaches it too.
    struct stat target {};
    if (!savePath.empty() && ::stat(path_.c_str(), &target) == 0) {
        for (const char* suffix : {"", "-wal", "-shm", "-journal", ".lock"}) {
            struct stat save {};
            if (::stat((savePath + suffix).c_str(), &save) == 0 && save.st_dev == target.st_dev &&
                save.st_ino == target.st_ino) {
                error = "--record: '" + path_ + "' is the save file" +
                        (*suffix ? std::string(" companion ") + (savePath + suffix) : std::string()) +
                        "; record to another file";
                return false;
            }
        }
    }
    out_.open(path_, std::ios::trunc);
    if (!out_) {
        error = "--record: cannot write '" + path_ + "'";
        return false;
    }
    return true;
}

void Recorder::write(std::string_view line) {
    if (failed_) return;
    errno = 0;
    out_ << line << '\n';
    // Line by line: a session that ends in a crash still leaves what was played.
    out_.flush();
    if (!out_) writeFailed();
}

void Recorder::writeFailed() {
    // A recording with a hole replays another session: say so once, and the exit status says it too.
    if (failed_) return;
    failed_ = true;
    engine::logf(engine::LogLevel::Error, kModule, "cannot write the recording %s (%s); it is incomplete",
                 path_.c_str(), errno ? std::strerror(errno) : "the write failed");
}

void Recorder::flushSteps() {
    if (pendingSteps_ == 0) return;
    write("step " + std::to_string(pendingSteps_));
    pendingSteps_ = 0;
}

void Recorder::begin(const SessionStart& start) {
    if (started_ || finished_) return;
    started_ = true;
    dt_ = start.dt;
    write("# A recorded session: brawler --headless --script THIS_FILE plays it again exactly.");
    write("# seed " + std::to_string(start.seed));
    write("seed " + std::to_string(start.seed));
    write("dt " + number(start.dt));
    write(std::string("overlay autoplay ") + (start.adsAutoPlay ? "on" : "off"));
    // A press of the shield means on, or on-or-off, by this setting: the replay answers the same.
    write("settings shield " +
          std::string(engine::Settings::shieldModeName(engine::Settings::get().shieldMode())));
    // Interstitials are held back by real time since the last one: the replay paces them alike.
    const auto& pacing = engine::mediation::Agent::get().pacing();
    write(pacing.on() ? "ads pacing " + number(pacing.minSeconds) : std::string("ads pacing off"));
    // The progress the session started from, so the replay does not hang on the save file it meets.
    for (int k = 0; k < static_cast<int>(game::SavedEntry::Count); ++k) {
        const auto e = static_cast<game::SavedEntry>(k);
        write(std::string("store set ") + game::ProgressStore::entryName(e) + " " +
              std::to_string(game::ProgressStore::get(e)));
    }
    write("launch");
    engine::logf(engine::LogLevel::Info, kModule, "recording the session to %s", path_.c_str());
}

void Recorder::beforeCommand(std::string_view line, const SessionStart& start) {
    sync();
    engine::Console::Words w;
    std::string error;
    if (!engine::Console::split(line, w, error) || w.empty()) return;
    if (!started_ && w[0] == "launch") {
        begin(start);
        launchPending_ = true;  // the header holds it already
    }
}

void Recorder::afterCommand(std::string_view line, std::string_view output) {
    if (launchPending_) {
        launchPending_ = false;
        sync();
        return;
    }
    engine::Console::Words w;
    std::string error;
    if (started_ && output.substr(0, 6) != "error:" && engine::Console::split(line, w, error) &&
        shapesSession(w)) {
        std::string text;
        for (const std::string& word : w) text += (text.empty() ? "" : " ") + word;
        action(text);
    }
    sync();
}

void Recorder::action(std::string_view line) {
    if (!started_ || finished_) return;
    flushSteps();
    write(line);
}

void Recorder::sync() {
    if (!started_ || finished_) return;
    for (const auto& o : world_.objects())
        for (const auto& c : o->components())
            if (auto* b = dynamic_cast<engine::ui::Button*>(c.get())) hook(*b);
}

void Recorder::hook(engine::ui::Button& button) {
    auto it = hooked_.find(&button);
    if (it != hooked_.end() && it->second.get() == &button) return;
    hooked_[&button] = &button;
    // Press and release only for held buttons (the shield): for the rest the click says it all.
    const bool held = button.onPress.listenerCount() > 0 || button.onRelease.listenerCount() > 0;
    engine::ui::Button* b = &button;
    button.onClick.addListener([this, b] { buttonEvent(*b, ButtonEvent::Click); });
    if (!held) return;
    button.onPress.addListener([this, b] { buttonEvent(*b, ButtonEvent::Press); });
    button.onRelease.addListener([this, b] { buttonEvent(*b, ButtonEvent::Release); });
}

std::string Recorder::pathOf(const engine::GameObject& object) const {
    std::string path = object.name();
    for (const engine::GameObject* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

void Recorder::buttonEvent(engine::ui::Button& button, ButtonEvent event) {
    if (!started_ || finished_ || inFrame_) return;
    const std::string path = pathOf(button.gameObject());
    if (world_.findByPath(path) != &button.gameObject())
        engine::logf(engine::LogLevel::Warning, kModule,
                     "%s names another object first; the replay may differ", path.c_str());
    const char* verb = event == ButtonEvent::Click   ? "click "
                       : event == ButtonEvent::Press ? "press "
                                                     : "release ";
    action(verb + path);
}

void Recorder::frameStart(float) {
    if (!started_ || finished_) return;
    const auto& input = engine::input::Input::get();
    const engine::Vec2 move(input.axis(engine::input::kMoveXAxis), input.axis(engine::input::kMoveYAxis));
    if (move != move_) {
        move_ = move;
        action("joystick " + number(move.x) + " " + number(move.y));
    }
    const engine::Vec2 look(input.axis(engine::input::kLookXAxis), input.axis(engine::input::kLookYAxis));
    if (look != look_) {
        look_ = look;
        // A quick mouse drag reads beyond the look control's -1..1; lookdrag takes any amount.
        const bool inRange = std::abs(look.x) <= 1.f && std::abs(look.y) <= 1.f;
        action((inRange ? "look " : "lookdrag ") + number(look.x) + " " + number(look.y));
    }
}

void Recorder::frameEnds(float dt) {
    inFrame_ = false;
    if (!started_ || finished_) return;
    if (dt != dt_) {
        // The frame that just ran had this time: the line goes before its step.
        flushSteps();
        write("dt " + number(dt));
        dt_ = dt;
    }
    ++pendingSteps_;
    sync();
}

void Recorder::finish() {
    if (!started_ || finished_) {
        if (!started_ && !finished_ && out_.is_open())
            engine::logf(engine::LogLevel::Warning, kModule,
                         "nothing recorded to %s: the session never launched", path_.c_str());
        finished_ = true;
        return;
    }
    flushSteps();
    write("quit");
    finished_ = true;
    errno = 0;
    out_.close();
    if (!out_) writeFailed();
}

}  // namespace app
