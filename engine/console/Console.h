// The script console: one command per line, one line of output per command. Tests, benchmarks,
// bug reports and the in-game developer console all drive the game through it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;
class Component;
class GameObject;

class Console {
  public:
    using Words = std::vector<std::string>;
    // A command gets its words (the command name first) and returns its one line of output.
    using Handler = std::function<std::string(const Words&)>;

    explicit Console(World& world);

    // How frames advance: the front end runs one frame of `dt` seconds (and draws, on the desktop).
    void setFrameRunner(std::function<void(float dt)> runFrame) { runFrame_ = std::move(runFrame); }
    void setFrameTime(float dt) { dt_ = dt; }
    float frameTime() const { return dt_; }
    // Saved-entry names to the store's keys; the game owns the table.
    void setStoreEntries(std::function<const char*(std::string_view entry)> keyOf) {
        keyOf_ = std::move(keyOf);
    }

    // Adds or replaces a command (modules that land later add theirs: joystick, ads, the game's own).
    void addCommand(const std::string& name, Handler handler);
    bool hasCommand(std::string_view name) const { return commands_.find(name) != commands_.end(); }
    std::vector<std::string> commandNames() const;
    // The most frames one `step` or `run` may ask for (about two days at 1/60).
    static constexpr long long kMaxFrames = 10'000'000;

    // Runs one line. Returns false for a blank or comment line (nothing printed); otherwise sets
    // `output` to the line(s) to print.
    bool execute(std::string_view line, std::string& output);
    bool failed() const { return failed_; }  // any command printed an error or an expect failed
    bool quitRequested() const { return quit_; }

    // Splits a line into words; a word in double quotes may hold spaces. False on an open quote.
    static bool split(std::string_view line, Words& out, std::string& error);

    // Finds a target: an object path, or @Type. Null with error set when absent.
    GameObject* findTarget(std::string_view target, std::string& error) const;
    Component* findComponentOn(GameObject& o, std::string_view type) const;
    // The same for a command: null with `line` set to the error line to print.
    GameObject* targetOrFail(std::string_view target, std::string& line) const;

  private:
    struct Builtins;  // one function per built-in command (Console.cpp)

    std::string run(const Words& w);
    void addBuiltins();
    void runFrames(long long frames);

    World& world_;
    std::map<std::string, Handler, std::less<>> commands_;
    std::function<void(float)> runFrame_;
    std::function<const char*(std::string_view)> keyOf_;
    float dt_ = 1.f / 60.f;
    bool failed_ = false;
    bool quit_ = false;
};

}  // namespace engine
