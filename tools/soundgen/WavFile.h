// Writes 16-bit mono PCM WAV files at the tool's sample rate.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace soundgen {

// False with `error` set when the file cannot be written completely.
bool writeWav(const std::filesystem::path& path, const std::vector<std::int16_t>& pcm, std::string& error);

}  // namespace soundgen
