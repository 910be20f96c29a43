#include "mediation/MediationConsole.h"

#include <string>

#include "console/Console.h"
#include "mediation/Agent.h"

namespace engine::mediation {
namespace {

constexpr const char* kUsage =
    "error: usage: ads fill interstitial|rewarded|banner on|off | ads watch|skip|fail|calls|screen|banner | "
    "ads destroyfails on|off";

bool parseSwitch(const std::string& word, bool& on) {
    if (word != "on" && word != "off") return false;
    on = word == "on";
    return true;
}

bool parseFormat(const std::string& word, Format& format) {
    if (word == "interstitial")
        format = Format::Interstitial;
    else if (word == "rewarded")
        format = Format::Rewarded;
    else if (word == "banner")
        format = Format::Banner;
    else
        return false;
    return true;
}

const char* screenWord(Agent::Overlay::Kind kind) {
    switch (kind) {
        case Agent::Overlay::Interstitial:
            return "interstitial";
        case Agent::Overlay::Rewarded:
            return "rewarded";
        case Agent::Overlay::None:
            break;
    }
    return "none";
}

std::string runAds(const Console::Words& w) {
    Agent& agent = Agent::get();
    if (w.size() < 2) return kUsage;
    const std::string& sub = w[1];
    if (sub == "fill") {
        Format format{};
        bool on = false;
        if (w.size() != 4) return kUsage;
        if (!parseFormat(w[2], format)) return "error: unknown ad format '" + w[2] + "'";
        if (!parseSwitch(w[3], on)) return "error: expected on or off, got '" + w[3] + "'";
        agent.setFill(format, on);
        return "ok";
    }
    if (sub == "destroyfails") {
        bool on = false;
        if (w.size() != 3) return kUsage;
        if (!parseSwitch(w[2], on)) return "error: expected on or off, got '" + w[2] + "'";
        agent.setDestroyBannerFails(on);
        return "ok";
    }
    if (w.size() != 2) return kUsage;
    if (sub == "watch")
        agent.watch();
    else if (sub == "skip")
        agent.skip();
    else if (sub == "fail")
        agent.fail();
    else if (sub == "calls")
        return agent.takeCalls();
    else if (sub == "screen")
        return screenWord(agent.overlay().kind);
    else if (sub == "banner")
        return agent.overlay().bannerVisible ? "true" : "false";
    else
        return "error: unknown ads command '" + sub + "'";
    return "ok";
}

}  // namespace

void registerMediationConsoleCommands(Console& console) {
    console.addCommand("ads", runAds);
}

}  // namespace engine::mediation
