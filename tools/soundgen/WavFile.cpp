#include "WavFile.h"

#include <fstream>

#include "Wave.h"

namespace soundgen {
namespace {

// WAV is little-endian whatever the host is, so write bytes explicitly.
void put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xffu));
}

}  // namespace

bool writeWav(const std::filesystem::path& path, const std::vector<std::int16_t>& pcm, std::string& error) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    put(bytes, 36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    put(bytes, 16, 4);               // fmt chunk size
    put(bytes, 1, 2);                // PCM
    put(bytes, 1, 2);                // mono
    put(bytes, kSampleRate, 4);      // frames per second
    put(bytes, kSampleRate * 2, 4);  // bytes per second
    put(bytes, 2, 2);                // bytes per frame
    put(bytes, 16, 2);               // bits per sample
    bytes += "data";
    put(bytes, dataBytes, 4);
    for (std::int16_t s : pcm) put(bytes, static_cast<std::uint16_t>(s), 2);

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = "cannot open " + path.string() + " for writing";
        return false;
    }
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        error = "could not write all of " + path.string();
        return false;
    }
    return true;
}

}  // namespace soundgen
