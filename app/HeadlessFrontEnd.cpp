/*
 * Plays a script or typed commands through the console and turns the run into an exit status.
 * runHeadless loads a named script into a ScriptRunner and steps it until it ends or the game asks
 * to quit; with no script it reads standard input line by line. Both routes wait on the store
 * before finish gives the status.
 */
#include "app/HeadlessFrontEnd.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>

#include "app/QuitWait.h"
#include "core/Log.h"

namespace app {

// Reads the whole script up front, so a script on standard input is used up before its first
// command runs.
bool ScriptRunner::open(const std::string& path, std::string& error) {
    std::istream* in = &std::cin;
    std::ifstream file;
    if (path != "-") {
        file.open(path);
        if (!file) {
            error = "cannot read script '" + path + "'";
            return false;
        }
        in = &file;
    }
    std::string line;
    while (std::getline(*in, line)) lines_.push_back(line);
    // A failed read ends the loop just as the end of the file does; bad() tells the two apart, so
    // a half-read script is refused, not run.
    if (file.is_open() && file.bad()) {
        error = "cannot read script '" + path + "'";
        return false;
    }
    return true;
}

bool ScriptRunner::step() {
    if (next_ >= lines_.size() || app_.quitting()) return false;
    const std::string& line = lines_[next_++];
    Recorder* recorder = app_.recorder();
    if (recorder) recorder->beforeCommand(line, app_.sessionStart());
    std::string out;
    const bool printed = app_.console().execute(line, out);
    if (recorder && printed) recorder->afterCommand(line, out);
    if (printed) {
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    return true;
}

namespace {

// The window's countdown, as log lines: one for each second of the wait.
void waitForSave(GameApp& app) {
    QuitWait wait(app.store());
    std::string said;
    while (wait.waiting()) {
        // Polled every 50 ms, about twenty times a second, but logged only when the text differs
        // from the last one logged.
        if (const std::string text = wait.text(); text != said) {
            engine::logInfo("app", text.c_str());
            said = text;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (const std::string text = wait.text(); !text.empty())
        engine::logf(engine::LogLevel::Error, "app", "%s", text.c_str());
}

}  // namespace

int runHeadless(GameApp& app) {
    const Options& o = app.options();
    if (!o.script.empty()) {
        ScriptRunner runner(app);
        std::string error;
        if (!runner.open(o.script, error)) {
            std::fprintf(stderr, "brawler: %s\n", error.c_str());
            return 2;
        }
        while (runner.step()) {
        }
        waitForSave(app);
        return app.finish(0);
    }
    // An interactive prompt: the same commands, typed.
    bool tty = isatty(STDIN_FILENO);
    std::string line, out;
    while (!app.quitting()) {
        if (tty) std::fputs("> ", stdout), std::fflush(stdout);
        // End of input leaves the loop as quit does, so the wait for the save still runs.
        if (!std::getline(std::cin, line)) break;
        // Flushed per answer: a program driving the prompt through a pipe waits for each line.
        if (app.console().execute(line, out)) std::printf("%s\n", out.c_str()), std::fflush(stdout);
    }
    waitForSave(app);
    return app.finish(0);
}

}  // namespace app
