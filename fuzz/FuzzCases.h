// One input of each fuzz target, shared by the fuzzers and by the regression test that replays
// every input a fuzzer ever broke the game with. Each returns normally, or aborts with a message
// when the game broke one of its own promises (a crash under the sanitizers counts the same).
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzzcase {

// The bytes as a scene file and as a template: parsed, checked, and when the check passes,
// loaded into a running game for a few frames.
void sceneFile(const std::uint8_t* data, std::size_t size);
// The bytes as console lines against a freshly started headless game with its own save file.
void consoleLines(const std::uint8_t* data, std::size_t size);
// The bytes as the save file (a first byte of 0xFF puts part of them in its WAL).
void storeFile(const std::uint8_t* data, std::size_t size);

}  // namespace fuzzcase
