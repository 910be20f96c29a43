/*
 * Turns the words of an `ads` command into calls on the shared agent and returns the reply as
 * text: "ok", a value, or a message starting with "error:". Subcommands with arguments are handled
 * first, each checking its own word count; the rest share one check and one chain of comparisons.
 * Events caused here are only queued, so handlers run at the agent's next update, not while the
 * command executes.
 */
#include "mediation/MediationConsole.h"

#include <string>

#include "console/Console.h"
#include "core/ParseNumber.h"
#include "mediation/Agent.h"
#include "reflect/ValueText.h"

namespace engine::mediation {
namespace {

constexpr const char* kUsage =
    "error: usage: ads fill interstitial|rewarded|banner on|off | ads watch|skip|fail|calls|screen|banner | "
    "ads destroyfails on|off | ads pacing [on|off|SECONDS]";

// Leaves `on` untouched when the word is neither of the two, so the caller must check the result
// before using it.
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

// "off", or the seconds between interstitials (after the milestone).
std::string pacingText(const Agent::Pacing& pacing) {
    if (!pacing.on()) return "off";
    return formatFloat(pacing.minSeconds);
}

std::string runAds(const Console::Words& w) {
    Agent& agent = Agent::get();
    // The command's own name is the first word, so a subcommand needs at least two, and "ads fill
    // banner off" counts as four.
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
    if (sub == "pacing") {
        if (w.size() == 2) return pacingText(agent.pacing());
        if (w.size() != 3) return kUsage;
        Agent::Pacing pacing;  // "on": the default rule
        float seconds = 0;
        if (w[2] == "off") {
            pacing = Agent::Pacing::off();
        } else if (w[2] != "on") {
            if (!parseNumber(w[2], seconds) || seconds < 0)
                return "error: expected on, off or seconds, got '" + w[2] + "'";
            // Keeps the milestone requirement from the default rule: "ads pacing 30" means 30
            // seconds between interstitials once the milestone is reached.
            pacing.minSeconds = seconds;
            // An interval of 0 alone would still hold interstitials back until the milestone, so
            // zero switches both rules off.
            if (seconds == 0) pacing = Agent::Pacing::off();
        }
        agent.setPacing(pacing);
        return "ok";
    }
    if (sub == "destroyfails") {
        bool on = false;
        if (w.size() != 3) return kUsage;
        if (!parseSwitch(w[2], on)) return "error: expected on or off, got '" + w[2] + "'";
        agent.setDestroyBannerFails(on);
        return "ok";
    }
    // From here on no subcommand takes arguments. This check precedes the name lookup, so a
    // misspelt subcommand with extra words gets the usage text instead of the unknown-command
    // error.
    if (w.size() != 2) return kUsage;
    // These three have an effect only while a rewarded video is on screen, but answer "ok" either
    // way. Of the queries, "calls" empties the log as it reads it.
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
