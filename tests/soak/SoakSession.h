// One seeded soak session: a restless player on the game's console prompt. It answers the
// first-launch screens, clicks about the main menu (panels, the fighter carousel, purchases,
// reward and coins videos, watched, skipped or failed), plays levels through the cutscene and the
// loading screen, fights with the bot and random presses, pauses, and leaves by the next level,
// a restart or home, a few times over. It looks before it clicks, so every command it sends must
// succeed, and it checks the coin balance against the progress writes the game logs.
//
// Every command sent is written to WORK/soak_SEED.script: that file replays the session exactly
// (`brawler --headless --seed SEED --script WORK/soak_SEED.script` on a fresh store).
#pragma once

#include <cstdint>
#include <fstream>
#include <random>
#include <string>

#include "CoinLedger.h"
#include "GameProcess.h"

namespace soak {

struct SessionOptions {
    std::string brawler;
    std::string work;
    std::uint64_t seed = 1;
    int fights = 5;
};

class SoakSession {
  public:
    explicit SoakSession(SessionOptions options);
    // 0 when the session ran clean; 1 with the reason on standard error.
    int run();

  private:
    enum class Outcome { Won, Lost, TimedOut, LeftFromPause };

    void play();
    void answerGates();
    void visitMenu();
    void chooseLevel();
    void watchIntro();
    void waitForLoading();
    void fight();
    void leaveFight(Outcome outcome);
    void checkFinalStore();

    // Sends a command; throws on an error answer or a game that has gone.
    std::string ask(const std::string& command);
    // An action answered "ok", then the log read into the ledger.
    void act(const std::string& command);
    void readLog();
    void frames(int n);
    void runFor(double seconds);
    void handleAds();
    bool isTrue(const std::string& query) { return ask(query) == "true"; }
    bool clickable(const std::string& path);
    void click(const std::string& path) { act("click " + path); }
    // Clicks the first clickable path; false when none is.
    bool clickAny(std::initializer_list<std::string> paths);
    std::string scene() { return ask("scene"); }
    void setCoins(int value);

    int below(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    double between(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    std::string number(double v) const;

    SessionOptions o_;
    std::string base_;  // WORK/soak_SEED
    GameProcess game_;
    CoinLedger ledger_;
    std::mt19937_64 rng_;
    std::ofstream script_;
    std::ofstream transcript_;
    int fightsPlayed_ = 0;
    int won_ = 0, lost_ = 0, timedOut_ = 0;
    int menuClicks_ = 0, videos_ = 0;
};

}  // namespace soak
