// The console's `ads` command over the mediation agent: fill switches, the rewarded video's
// outcome, and the record of SDK calls.
#pragma once

namespace engine {
class Console;
}

namespace engine::mediation {

// Adds `ads fill FORMAT on|off`, `ads watch|skip|fail`, `ads calls`, `ads destroyfails on|off`,
// `ads screen` (none|interstitial|rewarded), `ads banner` (whether a banner is on screen) and
// `ads pacing [on|off|SECONDS]` (the interstitials' pacing: prints "off" or the seconds between
// them; "on" is the default rule, SECONDS the same rule with another interval, 0 or "off" none).
void registerMediationConsoleCommands(Console& console);

}  // namespace engine::mediation
