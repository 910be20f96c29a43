/*
 * Plays one seeded session against the game and reports whether it held up. run starts the game,
 * lets play go from scene to scene until enough fights are done, compares the final store with the
 * ledger, and then ends the game and reads its error output. Commands go through ask, and those
 * that change something go through act, which also feeds the game's log to the ledger. A check
 * that fails throws Failure, which run turns into the report. Random choices draw from one seeded
 * generator, so adding, dropping or reordering a draw changes the rest of the session for a given
 * seed.
 */
#include "SoakSession.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace soak {
namespace {

// Ends the session from any depth: it is thrown by the checks and caught in run, where its text
// becomes the reported reason.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The menu's buttons, from content/scenes/MainMenu.json, weighted by how often a restless player
// would reach for them. Exit ends the game and the level buttons leave the menu: those are not
// clicked at random.
struct Weighted {
    const char* path;
    int weight;
};
constexpr Weighted kMenuButtons[] = {
    {"Canvas/MainMenuPanel/Sidebar/Play", 4},         {"Canvas/MainMenuPanel/Sidebar/Rate", 1},
    {"Canvas/MainMenuPanel/CoinsVideo", 3},           {"Canvas/MainMenuPanel/BonusVideo1", 1},
    {"Canvas/MainMenuPanel/BonusVideo2", 1},          {"Canvas/PlayerSelectionPanel/Back", 1},
    {"Canvas/PlayerSelectionPanel/Previous", 3},      {"Canvas/PlayerSelectionPanel/Next", 4},
    {"Canvas/PlayerSelectionPanel/Select", 1},        {"Canvas/PlayerSelectionPanel/BuyButton1", 3},
    {"Canvas/PlayerSelectionPanel/BuyButton2", 3},    {"Canvas/PlayerSelectionPanel/BuyButton3", 3},
    {"Canvas/PlayerSelectionPanel/RewardButton1", 2}, {"Canvas/PlayerSelectionPanel/RewardButton2", 2},
    {"Canvas/PlayerSelectionPanel/RewardButton3", 2}, {"Canvas/LevelSelectionPanel/Back", 1},
};
// Must match the table's entry letter for letter, as visitMenu compares the two to know when a
// coins video is asked for.
constexpr const char* kCoinsVideo = "Canvas/MainMenuPanel/CoinsVideo";
constexpr const char* kCoinLabel = "Canvas/MainMenuPanel/CoinPanel/CoinText";
constexpr const char* kExit = "Canvas/MainMenuPanel/Sidebar/Exit";
constexpr int kLevelButtons = 10;
// A scene that has not moved on after this much game time is stuck.
constexpr double kSceneDeadline = 40.0;

// Cuts the one-line answer to `log` into its entries: "a | b" gives "a" and "b", and a lone "-"
// stands for an empty log. The last piece runs to the end of the text, because substr clips the
// oversized length that npos gives.
std::vector<std::string> splitLog(const std::string& text) {
    std::vector<std::string> lines;
    if (text == "-") return lines;
    std::size_t from = 0;
    for (;;) {
        const std::size_t bar = text.find(" | ", from);
        lines.push_back(text.substr(from, bar - from));
        if (bar == std::string::npos) return lines;
        from = bar + 3;
    }
}

}  // namespace

// The members are initialised in their declared order, so o_ must stay declared ahead of base_ and
// rng_, which read it.
SoakSession::SoakSession(SessionOptions options)
    : o_(std::move(options)), base_(o_.work + "/soak_" + std::to_string(o_.seed)), rng_(o_.seed) {}

std::string SoakSession::number(double v) const {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", v);
    return text;
}

std::string SoakSession::ask(const std::string& command) {
    // Recorded before it is sent, so a command that hangs or ends the game is still part of the
    // replay.
    script_ << command << '\n';
    std::string answer;
    const bool answered = game_.ask(command, answer);
    transcript_ << command << "  =>  " << (answered ? answer : "(no answer: the game has ended or hung)")
                << '\n';
    if (!answered) throw Failure("the game ended or hung at '" + command + "'");
    // Only an answer that begins with "error:" counts; the same word further in is ordinary text.
    if (answer.rfind("error:", 0) == 0) throw Failure("'" + command + "' answered " + answer);
    return answer;
}

// Reading the log after every action keeps the writes of one command together in one batch, which
// the ledger's "just before" rules rely on. It also means a broken rule is reported right after
// the command that caused it.
void SoakSession::act(const std::string& command) {
    const std::string answer = ask(command);
    if (answer != "ok") throw Failure("'" + command + "' answered " + answer + " instead of ok");
    readLog();
}

void SoakSession::readLog() {
    std::string problem;
    // Clears the remembered entry first, so the opening line of this batch cannot be explained by
    // a write from the last one.
    ledger_.newBatch();
    for (const std::string& line : splitLog(ask("log")))
        if (!ledger_.onLogLine(line, problem)) throw Failure("coin balance: " + problem);
}

void SoakSession::frames(int n) {
    act(n == 1 ? std::string("step") : "step " + std::to_string(n));
    handleAds();
}

void SoakSession::runFor(double seconds) {
    act("run " + number(seconds));
    handleAds();
}

// A rewarded video on screen is watched, closed early or fails; an interstitial closes by itself
// headless within a frame.
void SoakSession::handleAds() {
    // Looks at the screen again after each ad, for three rounds at most, so a run of ads cannot
    // hold the session here.
    for (int k = 0; k < 3; ++k) {
        const std::string on = ask("ads screen");
        if (on == "none") return;
        if (on == "rewarded") {
            ++videos_;
            // Of ten values, 0 to 5 watch the video to its end, 6 to 8 skip it and 9 makes it
            // fail.
            const int pick = below(10);
            if (pick < 6) {
                act("ads watch");
                // Opened after the log of `ads watch` has been read and shut after that of the
                // next step, so a coins credit passes only if that one step logs it.
                ledger_.setRewardWindow(true);
                act("step");
                ledger_.setRewardWindow(false);
                continue;
            }
            act(pick < 9 ? "ads skip" : "ads fail");
        }
        act("step");
    }
}

bool SoakSession::clickable(const std::string& path) {
    // The button is asked about only when its object is active; otherwise the first answer settles
    // it.
    return isTrue("active " + path) && isTrue("get " + path + " Button.interactable");
}

// The order of the paths is the order of preference, and at most one is clicked.
bool SoakSession::clickAny(std::initializer_list<std::string> paths) {
    for (const std::string& p : paths)
        if (clickable(p)) {
            click(p);
            return true;
        }
    return false;
}

void SoakSession::setCoins(int value) {
    act("store set SavedCoins " + std::to_string(value));
    // Told after act, whose log reading still measures changes from the old balance. From here on
    // the ledger counts from the new one.
    ledger_.sessionSetCoins(value);
}

int SoakSession::run() {
    namespace fs = std::filesystem;
    fs::create_directories(o_.work);
    const std::string store = base_ + ".db";
    // The companion files go too, so that nothing of an earlier run with this seed lies beside the
    // new store.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(store + suffix);
    script_.open(base_ + ".script");
    transcript_.open(base_ + ".out");
    script_ << "# soak session " << o_.seed << ": brawler --headless --seed " << o_.seed
            << " --script THIS --store FRESH.db\n";

    std::string error;
    if (!game_.start(o_.brawler,
                     {"--headless", "--ad-pacing", "0", "--seed", std::to_string(o_.seed), "--store", store},
                     base_ + ".err", error)) {
        std::fprintf(stderr, "soak %llu: %s\n", static_cast<unsigned long long>(o_.seed), error.c_str());
        return 1;
    }
    std::string failure;
    try {
        play();
        // Has to come before the game is told to end, since it puts its questions to the running
        // game.
        checkFinalStore();
        // Some sessions end as a player would, by the menu's Exit: the game ends after its answer.
        if (scene() == "MainMenu" && chance(0.3) && clickable(kExit))
            ask(std::string("click ") + kExit);
        else
            ask("quit");
    } catch (const Failure& f) {
        failure = f.what();
    }
    // The transcript is read back below for the report, and the script must be whole on disk for a
    // replay.
    script_.flush();
    transcript_.flush();
    const int status = game_.finish();
    // An earlier failure is kept, since it says more than the exit status that follows from it: a
    // game killed for hanging would merely show 137.
    if (failure.empty() && status != 0) failure = "the game exited with status " + std::to_string(status);

    // Whatever the status, a sanitizer report fails the session.
    std::ifstream err(base_ + ".err");
    std::string line, tail;
    std::vector<std::string> last;
    while (std::getline(err, line)) {
        // The first matching line becomes the reason; later ones can still appear among the 40
        // lines kept.
        if (failure.empty() &&
            (line.find("Sanitizer") != std::string::npos || line.find("runtime error:") != std::string::npos))
            failure = "sanitizer report: " + line;
        last.push_back(line);
        if (last.size() > 40) last.erase(last.begin());
    }

    if (failure.empty()) {
        // The last figure is what wins, spending and credits leave unexplained. With 500 coins, 3
        // wins, 200 spent and 1 credit they make 300 - 200 + 100 = 200, so the session's own part
        // is +300.
        std::printf(
            "soak %llu: ok: %d fights (%d won, %d lost, %d left), %d menu clicks, %d videos; coins %d = "
            "100 x %d wins - %d spent + 100 x %d credits + the session's own %+d\n",
            static_cast<unsigned long long>(o_.seed), fightsPlayed_, won_, lost_, timedOut_, menuClicks_,
            videos_, ledger_.coins(), ledger_.completions(), ledger_.purchases(), ledger_.credits(),
            ledger_.coins() - (100 * ledger_.completions() - ledger_.purchases() + 100 * ledger_.credits()));
        if (ledger_.repeatPurchases())
            std::printf("soak %llu: note: %d charge(s) for a fighter already owned\n",
                        static_cast<unsigned long long>(o_.seed), ledger_.repeatPurchases());
        return 0;
    }
    std::printf("soak %llu: FAILED: %s\n", static_cast<unsigned long long>(o_.seed), failure.c_str());
    std::printf(
        "replay: %s --headless --ad-pacing 0 --seed %llu --script %s.script --store /tmp/replay.db (a fresh "
        "file)\n",
        o_.brawler.c_str(), static_cast<unsigned long long>(o_.seed), base_.c_str());
    std::printf("--- the game's log (last lines of %s.err) ---\n", base_.c_str());
    for (const std::string& l : last) std::printf("%s\n", l.c_str());
    std::printf("--- last commands (%s.out) ---\n", base_.c_str());
    std::ifstream out(base_ + ".out");
    std::vector<std::string> commands;
    while (std::getline(out, line)) {
        commands.push_back(line);
        // Drops the oldest line, so the report ends with the 25 lines leading up to the failure.
        if (commands.size() > 25) commands.erase(commands.begin());
    }
    for (const std::string& l : commands) std::printf("%s\n", l.c_str());
    return 1;
}

// Leads the session by asking for the current scene and handing over to the method that handles
// it. Each of these returns once it has done its part, and the next round looks again, so no fixed
// order of scenes is assumed.
void SoakSession::play() {
    // A few sessions run at half the frame rate: the same game with half the frames.
    if (chance(0.4)) act("dt 0.0333");
    // Gives 100 to 600 coins before launch, so some sessions can afford a fighter from the start.
    if (chance(0.4)) setCoins(100 * (1 + below(6)));
    answerGates();
    int guard = 0;
    while (fightsPlayed_ < o_.fights) {
        // Only fight raises fightsPlayed_, so scenes that never reach one would loop forever. With
        // 5 fights the 61st round gives up.
        if (++guard > 10 * o_.fights + 10) throw Failure("the session is going round in circles");
        const std::string s = scene();
        if (s == "MainMenu")
            visitMenu();
        else if (s == "Intro")
            watchIntro();
        else if (s == "Loading")
            waitForLoading();
        else if (s == "Gameplay")
            fight();
        else
            throw Failure("unexpected scene " + s);
    }
}

void SoakSession::answerGates() {
    // Some launches find the screens answered by an earlier one.
    const int answered = below(4);
    if (answered >= 2) act("store set SavedConsentAnswered 1");
    if (answered == 3) act("store set SavedDialogAnswered 2");
    act("launch");
    // Steps one frame at a time and clicks only when the scene's screen is active. A scene that is
    // there before its screen simply gets another frame, up to twelve in all.
    for (int k = 0; k < 12; ++k) {
        frames(1);
        const std::string s = scene();
        if (s == "MainMenu") return;
        if (s == "Consent" && isTrue("active Canvas/ConsentScreen"))
            click(chance(0.5) ? "Canvas/ConsentScreen/Accept" : "Canvas/ConsentScreen/Decline");
        else if (s == "Dialog" && isTrue("active Canvas/DialogPanel"))
            click(chance(0.5) ? "Canvas/DialogPanel/OK" : "Canvas/DialogPanel/Cancel");
    }
    throw Failure("the first-launch screens did not lead to the main menu");
}

// Checks the balance, clicks about at random and then goes on to a level. The ledger, the store
// and the label must agree on arrival, before any click of this visit can change them.
void SoakSession::visitMenu() {
    frames(1);
    // The menu shows the saved balance, and the balance is what the writes add up to.
    const std::string balance = std::to_string(ledger_.coins());
    if (ask("store get SavedCoins") != balance)
        throw Failure("store holds " + ask("store get SavedCoins") + " coins, the writes add up to " +
                      balance);
    if (ask("get " + std::string(kCoinLabel) + " Text.text") != balance)
        throw Failure("the menu's coin label does not show the saved " + balance);

    const bool offline = chance(0.15);
    if (offline) act("net off");
    // Now and then the network has no video to give.
    const bool noFill = chance(0.1);
    if (noFill) act("ads fill rewarded off");
    int total = 0;
    for (const Weighted& b : kMenuButtons) total += b.weight;
    const int attempts = 8 + below(30);
    for (int k = 0; k < attempts; ++k) {
        // Walks the table taking off weights until the number fits. The weights add up to 35; a
        // pick of 6 loses 4 for Play and 1 for Rate, and the remaining 1 is below 3, so it lands
        // on CoinsVideo.
        int pick = below(total);
        const Weighted* b = kMenuButtons;
        while (pick >= b->weight) pick -= (b++)->weight;
        // A button that cannot be clicked now uses up the attempt without letting any game time
        // pass.
        if (!clickable(b->path)) continue;
        // Announced before the click, because the click and the frames after it already read the
        // log, and a credit found there needs the request on record.
        if (std::string(b->path) == kCoinsVideo) ledger_.coinsVideoAsked();
        click(b->path);
        ++menuClicks_;
        // Sometimes a moment passes: the videos take half a second to arrive.
        frames(chance(0.5) ? 1 : 1 + below(40));
        if (offline && chance(0.2)) act("net on");
    }
    // Sent even if the connection came back during the loop, so the visit never ends offline.
    if (offline) act("net on");
    // Put back so that the lack of videos stays within this visit.
    if (noFill) act("ads fill rewarded on");
    chooseLevel();
}

void SoakSession::chooseLevel() {
    // Each round makes one move towards a level: Play from the main panel, Select or Previous from
    // the fighter choice, and finally a level button. The panels are asked about again every time,
    // since the random clicks may have left any of them open.
    for (int k = 0; k < 12; ++k) {
        if (isTrue("active Canvas/LevelSelectionPanel")) {
            std::vector<int> open;
            for (int level = 0; level < kLevelButtons; ++level)
                if (clickable("Canvas/LevelSelectionPanel/Level" + std::to_string(level)))
                    open.push_back(level);
            if (open.empty()) throw Failure("no level button is open");
            // Mostly the furthest level reached, as a player moving on would pick.
            const int level = chance(0.6)
                                  ? open.back()
                                  : open[static_cast<std::size_t>(below(static_cast<int>(open.size())))];
            click("Canvas/LevelSelectionPanel/Level" + std::to_string(level));
            frames(1);
            // Comes after the frame's log has been read, so a credit logged in that frame is still
            // judged as paid in the menu. After this a pending video no longer counts.
            ledger_.menuLeft();
            if (scene() != "Intro") throw Failure("a level button did not lead to the cutscene");
            return;
        }
        if (isTrue("active Canvas/PlayerSelectionPanel")) {
            // Back along the carousel to a fighter that can be picked: the free one at worst.
            if (!clickAny({"Canvas/PlayerSelectionPanel/Select", "Canvas/PlayerSelectionPanel/Previous"}))
                throw Failure("the fighter choice offers neither select nor previous");
        } else if (!clickAny({"Canvas/MainMenuPanel/Sidebar/Play"})) {
            throw Failure("the main menu offers no way to play");
        }
        frames(1);
    }
    throw Failure("no way from the menu to a level");
}

void SoakSession::watchIntro() {
    // Six times in ten it tries to skip, after 1 to 40 frames. The scene is asked for again
    // because the cutscene may have ended by itself meanwhile.
    if (chance(0.6)) {
        frames(1 + below(40));
        if (scene() == "Intro" && clickable("Canvas/Skip")) click("Canvas/Skip");
    }
    // Moves in half-second runs, so 80 of them make up the deadline.
    for (double t = 0; t < kSceneDeadline; t += 0.5) {
        if (scene() != "Intro") return;
        runFor(0.5);
    }
    throw Failure("the cutscene never ended");
}

void SoakSession::waitForLoading() {
    // No menu or fight holds a copy of the balance here: the one safe moment to change it.
    if (chance(0.3)) setCoins(100 * below(7));
    for (double t = 0; t < kSceneDeadline; t += 1.0) {
        if (scene() != "Loading") return;
        runFor(1.0);
    }
    throw Failure("the loading screen never moved on");
}

// Plays one level with random input until a result screen shows, the time limit of 20 to 40
// seconds runs out or the player leaves from the pause. It then lets go of the controls, checks
// the win count and passes the outcome to leaveFight.
void SoakSession::fight() {
    ++fightsPlayed_;
    frames(2);
    const std::string fighter = ask("static MenuManager.SelectedPlayer");
    if (!isTrue("active Fighters/Fighter" + fighter))
        throw Failure("the chosen fighter " + fighter + " is not on");
    const std::string controls = "Canvas/Controls" + fighter + "/";
    // Kept to tell this fight's win from those before it.
    const int winsBefore = ledger_.completions();
    const bool bot = chance(0.85);
    if (bot) act("bot on");
    bool shield = false;
    Outcome outcome = Outcome::TimedOut;
    const double limit = 20 + between(0, 20);
    for (double t = 0; t < limit;) {
        const double chunk = between(0.2, 1.2);
        runFor(chunk);
        // Only the time run here counts towards the limit; frames stepped during a pause do not.
        t += chunk;
        if (isTrue("active Canvas/LevelCompleteScreen")) {
            outcome = Outcome::Won;
            break;
        }
        if (isTrue("active Canvas/LevelFailedScreen")) {
            outcome = Outcome::Lost;
            break;
        }
        // Attacks take two values in eight, and shield, joystick, look and pause one each. The
        // remaining two do nothing, which leaves the fight to run on.
        switch (below(8)) {
            case 0:
            case 1: {
                static const char* kButtons[] = {"Punch1", "Punch2", "Combo"};
                const std::string b = controls + kButtons[below(3)];
                if (clickable(b)) click(b);
                break;
            }
            case 2:
                if (isTrue("active " + controls + "Shield")) {
                    act((shield ? "release " : "press ") + controls + "Shield");
                    // Remembers whether the button is held: one visit to this case presses it and
                    // a later one releases it, so the shield can stay up over several rounds.
                    shield = !shield;
                }
                break;
            case 3:
                act(chance(0.3) ? std::string("joystick 0 0")
                                : "joystick " + number(between(-1, 1)) + " " + number(between(-1, 1)));
                break;
            case 4:
                act("look " + number(between(-1, 1)) + " " + number(between(-0.3, 0.3)));
                break;
            case 5:
                if (!clickable("Canvas/HUD/Pause")) break;
                click("Canvas/HUD/Pause");
                frames(1 + below(20));
                if (ask("timescale") != "0") throw Failure("the pause did not stop time");
                if (chance(0.15)) {
                    outcome = Outcome::LeftFromPause;
                    // The break below leaves only the switch, so the time is set to the limit to
                    // end the loop as well. The game stays paused, as leaveFight expects for this
                    // outcome.
                    t = limit;
                    break;
                }
                click("Canvas/PausePanel/Resume");
                break;
            default:
                break;
        }
    }
    // Input still held would outlast the loop, so the shield, both sticks and the bot are let go
    // before leaving.
    if (shield && isTrue("active " + controls + "Shield")) act("release " + controls + "Shield");
    act("joystick 0 0");
    act("look 0 0");
    if (bot) act("bot off");

    const int wins = ledger_.completions() - winsBefore;
    // The level-complete screen must go with exactly one logged win, and any other outcome with
    // none. This catches a win paid twice or not at all, which the ledger's check of single writes
    // would let through.
    if (wins != (outcome == Outcome::Won ? 1 : 0))
        throw Failure("a fight ended with the level-complete screen " +
                      std::string(outcome == Outcome::Won ? "on" : "off") + " and " + std::to_string(wins) +
                      " completions logged");
    leaveFight(outcome);
}

void SoakSession::leaveFight(Outcome outcome) {
    switch (outcome) {
        case Outcome::Won: {
            ++won_;
            if (chance(0.5)) runFor(between(0, 6));  // the enemy's body goes after five seconds
            if (chance(0.2)) click("Canvas/LevelCompleteScreen/Rate");
            // NextLevel stands twice, so it is taken half the time and the other two a quarter
            // each.
            const char* choices[] = {"NextLevel", "NextLevel", "Restart", "Home"};
            const std::string choice = "Canvas/LevelCompleteScreen/" + std::string(choices[below(4)]);
            if (!clickable(choice)) throw Failure(choice + " is not clickable after a win");
            click(choice);
            break;
        }
        case Outcome::Lost: {
            ++lost_;
            const std::string choice =
                chance(0.5) ? "Canvas/LevelFailedScreen/Restart" : "Canvas/LevelFailedScreen/Home";
            if (!clickable(choice)) throw Failure(choice + " is not clickable after a loss");
            click(choice);
            break;
        }
        case Outcome::TimedOut:
            // The fight is still running here, so it is paused first and then left by the same
            // buttons as a fight already paused.
            if (!clickable("Canvas/HUD/Pause")) throw Failure("no pause button to leave a long fight");
            click("Canvas/HUD/Pause");
            frames(1);
            [[fallthrough]];
        case Outcome::LeftFromPause:
            // Counts both ways of leaving unfinished, and is printed as "left" in the summary.
            ++timedOut_;
            click(chance(0.5) ? "Canvas/PausePanel/Restart" : "Canvas/PausePanel/Home");
            break;
    }
    frames(1);
    // The pause stops time, so a scene left through it must have set time going again.
    if (ask("timescale") != "1") throw Failure("time still stopped after leaving a fight");
}

void SoakSession::checkFinalStore() {
    const int stored = std::stoi(ask("store get SavedCoins"));
    // Two separate checks: the store must hold the last balance written, and that balance must
    // also equal the sum rebuilt from wins, purchases, credits and session changes.
    if (stored != ledger_.coins() || stored != ledger_.expectedCoins())
        throw Failure("store holds " + std::to_string(stored) + " coins; the writes add up to " +
                      std::to_string(ledger_.coins()) + ", 100 x wins - spent + credits to " +
                      std::to_string(ledger_.expectedCoins()));
    for (int f = 1; f <= 3; ++f) {
        const std::string owned = ask("store get SavedFighterOwned" + std::to_string(f));
        // A fighter without an ownership write must read "0", so ownership that was stored but
        // never logged fails too.
        if (owned != (ledger_.owned(f) ? "1" : "0"))
            throw Failure("fighter " + std::to_string(f) + " ownership in the store (" + owned +
                          ") differs from its writes");
    }
}

}  // namespace soak
