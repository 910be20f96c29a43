// What the game asks of the machine it runs on: opening a web address, who it is, whether the
// network is there, quitting and the mouse cursor. One process-wide object; the front ends apply
// what it holds (the desktop shows or hides the cursor, the loop stops on quit).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace engine {

class Platform {
  public:
    static Platform& get();

    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // A setting; "com.brawler.game" unless changed.
    const std::string& applicationIdentifier() const { return applicationIdentifier_; }
    void setApplicationIdentifier(std::string id) { applicationIdentifier_ = std::move(id); }

    // True at start; tests and the console switch it off to play without a network.
    bool networkReachable() const { return networkReachable_; }
    void setNetworkReachable(bool reachable) { networkReachable_ = reachable; }

    // Only http://, https:// and market:// addresses are opened; anything else (a local file, a
    // command) is refused with a warning and not recorded. With the opener enabled (the desktop
    // front end does this) the address goes to xdg-open as a single argument, never through a
    // shell; otherwise (headless, the default) it is only logged. lastOpenedUrl() is the last
    // address accepted either way. False when the address was refused or no opener could start.
    bool openUrl(std::string_view url);
    // An address whose opener started but then gave up (xdg-open found nothing to open it with),
    // one per call, oldest first; false when there is none.
    bool takeOpenFailure(std::string& url);
    void setUrlOpenerEnabled(bool enabled) { urlOpenerEnabled_ = enabled; }
    bool urlOpenerEnabled() const { return urlOpenerEnabled_; }
    const std::string& lastOpenedUrl() const { return lastOpenedUrl_; }

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    void clearQuit() { quitRequested_ = false; }

    void setCursorVisible(bool visible) { cursorVisible_ = visible; }
    bool cursorVisible() const { return cursorVisible_; }

    // Whether the game is played on a touch screen (a phone's page says so): buttons then show no
    // keys, and the settings leave out what only keyboards and pads use. The revision counts changes.
    void setTouchScreen(bool touch) {
        if (touch != touchScreen_) ++touchRevision_;
        touchScreen_ = touch;
    }
    bool touchScreen() const { return touchScreen_; }
    unsigned touchRevision() const { return touchRevision_; }

  private:
    Platform() = default;
    ~Platform();
    // Collects openers that have finished so they do not linger as zombies.
    void reapOpeners();

    std::string applicationIdentifier_ = "com.brawler.game";
    std::string lastOpenedUrl_;
    struct Opener {
        pid_t pid;
        std::string url;
    };
    std::vector<Opener> openers_;
    std::vector<std::string> failedOpens_;
    bool networkReachable_ = true;
    bool urlOpenerEnabled_ = false;
    bool quitRequested_ = false;
    bool cursorVisible_ = true;
    bool touchScreen_ = false;
    unsigned touchRevision_ = 0;
};

}  // namespace engine
