// The user's home folder, the one root of every per-user file (saves, settings, caches), so that
// they all land in one place whatever the environment holds.
#pragma once

#include <string>

namespace engine {

// $HOME when it is set and not empty, else the account's home from the user database, else ".".
std::string homeFolder();

}  // namespace engine
