// --record FILE: writes what the player did as a console script that replays the session exactly
// when run with `brawler --headless --script FILE`.
//
//   [Header]  the seed, the frame time, how ads are paced, every saved entry, then `launch`
//   [Inputs]  buttons as `click` / `press` / `release PATH` (caught on the buttons' own events, so a
//             pointer, a hotkey and a script's click all write the same line), the movement and look
//             axes as `joystick` / `look` whenever the values the game reads change, ads the
//             player closed, the frame time when it changes
//   [Frames]  `step N` for the frames in between; `quit` at the end
//
// Only what happens between frames is an input: a button the game presses itself inside a frame
// does so again in the replay.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/Math.h"
#include "core/Ref.h"
#include "core/System.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine
namespace engine::ui {
class Button;
}

namespace app {

class Recorder : public engine::System {
  public:
    struct SessionStart {
        std::uint64_t seed = 1;
        float dt = 1.f / 60.f;
        bool adsAutoPlay = false;
    };

    Recorder(engine::World& world, std::string path);
    ~Recorder() override;

    // Creates (or empties) the file. False with error set when it cannot be written, or when it is
    // the save file or one of its companions (`savePath`, "" when there is none): emptying that
    // would destroy the player's progress.
    bool open(std::string& error, const std::string& savePath = {});
    // [Header] written, `launch` included: what follows is recorded.
    void begin(const SessionStart& start);
    bool started() const { return started_; }

    // Around a line of a script (or the desktop's own launch): the session begins at the first
    // `launch`; the commands that shape a session but are no button or axis (ads and overlay
    // closes, network, ad fill, seed, a scene loaded from the console, another launch) are written as they
    // were typed once they ran.
    void beforeCommand(std::string_view line, const SessionStart& start);
    void afterCommand(std::string_view line, std::string_view output);

    // A player's action that is no button (an ad closed, the pause on focus loss): written after
    // the frames before it.
    void action(std::string_view line);
    // Before inputs are routed: every button in the world reports its events.
    void sync();

    // GameApp::frame around every frame, whether the world ran or an ad held it.
    void frameBegins() { inFrame_ = true; }
    void frameEnds(float dt);
    // The axes as this frame reads them: after the UI latched the look drag.
    void frameStart(float unscaledDt) override;

    // The frames left and `quit`; nothing is written after it.
    void finish();
    // A line could not be written (a full disk): the file does not replay the session.
    bool failed() const { return failed_; }

  private:
    enum class ButtonEvent { Click, Press, Release };
    void hook(engine::ui::Button& button);
    void buttonEvent(engine::ui::Button& button, ButtonEvent event);
    void flushSteps();
    void write(std::string_view line);
    void writeFailed();
    std::string pathOf(const engine::GameObject& object) const;

    engine::World& world_;
    std::string path_;
    std::ofstream out_;
    bool started_ = false;
    bool finished_ = false;
    bool failed_ = false;
    bool inFrame_ = false;
    bool launchPending_ = false;
    float dt_ = 1.f / 60.f;
    std::int64_t pendingSteps_ = 0;
    engine::Vec2 move_{0.f};
    engine::Vec2 look_{0.f};
    std::unordered_map<const engine::ui::Button*, engine::Ref<engine::ui::Button>> hooked_;
};

}  // namespace app
