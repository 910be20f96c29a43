#include "platform/Platform.h"

#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/Log.h"

#ifdef __EMSCRIPTEN__
// A page opens addresses in a new tab (Platform.js).
extern "C" int brawlerOpenInNewTab(const char* url);

#else
extern char** environ;
#endif

namespace engine {
namespace {

// Schemes the opener may see. Anything else could name a local file or program, and the address
// may come from outside (an ad, a server reply).
constexpr std::string_view kAllowedSchemes[] = {"http://", "https://", "market://"};

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// Why the address may not be opened, or nullptr when it may.
const char* refusal(std::string_view url) {
    auto scheme = std::find_if(std::begin(kAllowedSchemes), std::end(kAllowedSchemes),
                               [&](std::string_view s) { return startsWithIgnoringCase(url, s); });
    if (scheme == std::end(kAllowedSchemes)) return "only http, https and market addresses are opened";
    if (url.size() == scheme->size()) return "nothing follows the scheme";
    // No real address holds spaces or control characters; they only serve to confuse the opener.
    bool odd = std::any_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
    return odd ? "it holds spaces or control characters" : nullptr;
}

}  // namespace

Platform& Platform::get() {
    static Platform platform;
    return platform;
}

Platform::~Platform() {
    reapOpeners();
}

#ifdef __EMSCRIPTEN__
void Platform::reapOpeners() {}
#else
void Platform::reapOpeners() {
    std::erase_if(openers_, [this](const Opener& o) {
        int status = 0;
        const pid_t done = waitpid(o.pid, &status, WNOHANG);
        if (done == 0) return false;  // still running
        if (done == o.pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            logf(LogLevel::Warning, "platform", "could not open url %s (the opener gave up)", o.url.c_str());
            failedOpens_.push_back(o.url);
        }
        return true;
    });
}
#endif

bool Platform::takeOpenFailure(std::string& url) {
    if (!openers_.empty()) reapOpeners();
    if (failedOpens_.empty()) return false;
    url = std::move(failedOpens_.front());
    failedOpens_.erase(failedOpens_.begin());
    return true;
}

bool Platform::openUrl(std::string_view url) {
    if (const char* why = refusal(url)) {
        logf(LogLevel::Warning, "platform", "refused to open url %.*s (%s)", static_cast<int>(url.size()),
             url.data(), why);
        return false;
    }
    lastOpenedUrl_.assign(url);
    if (!urlOpenerEnabled_) {
        logf(LogLevel::Info, "platform", "open url %s", lastOpenedUrl_.c_str());
        return true;
    }
#ifdef __EMSCRIPTEN__
    // With "noopener" a browser returns no tab even when it opened one: only the log can tell.
    brawlerOpenInNewTab(lastOpenedUrl_.c_str());
    logf(LogLevel::Info, "platform", "open url %s", lastOpenedUrl_.c_str());
    return true;
#else
    reapOpeners();
    char program[] = "xdg-open";
    char* argv[] = {program, lastOpenedUrl_.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
    if (rc != 0) {
        logf(LogLevel::Error, "platform", "cannot start xdg-open for %s (%s)", lastOpenedUrl_.c_str(),
             std::strerror(rc));
        return false;
    }
    openers_.push_back({pid, lastOpenedUrl_});
    logf(LogLevel::Info, "platform", "open url %s", lastOpenedUrl_.c_str());
    return true;
#endif
}

}  // namespace engine
