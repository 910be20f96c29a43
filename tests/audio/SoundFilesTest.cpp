// The files soundgen wrote at build time: what the mixer will be handed in the shipped game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The integers hold header fields as read, so the test can judge them; a file that was refused
// leaves them at zero and samples empty.
struct Pcm {
    int channels = 0, rate = 0, bits = 0, format = 0;
    std::vector<float> samples;  // -1..1
};

// Reads a little-endian number by starting at its last byte: 0x44 0xAC gives 0xAC, then 0xAC44,
// which is 44100. The caller makes sure the bytes exist, and more than four would not fit the
// result.
std::uint32_t le(const std::vector<unsigned char>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + i];
    return v;
}

// Reads the canonical 44-byte-header layout soundgen writes; anything else fails the test.
Pcm readWav(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Pcm pcm;
    // The size test comes first, so the comparisons never read past a short buffer. A file that
    // could not be opened arrives here empty and is refused too.
    if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVEfmt ", 8) ||
        std::memcmp(b.data() + 36, "data", 4)) {
        ADD_FAILURE() << path << ": not a canonical WAV file";
        return pcm;
    }
    // The RIFF size leaves out the first eight bytes, the tag and the size field itself.
    EXPECT_EQ(le(b, 4, 4), b.size() - 8) << path;
    pcm.format = static_cast<int>(le(b, 20, 2));
    pcm.channels = static_cast<int>(le(b, 22, 2));
    pcm.rate = static_cast<int>(le(b, 24, 4));
    pcm.bits = static_cast<int>(le(b, 34, 2));
    const std::size_t dataBytes = le(b, 40, 4);
    // The samples must fill the rest of the file, with no further chunk after them.
    EXPECT_EQ(dataBytes, b.size() - 44) << path;
    for (std::size_t at = 44; at + 1 < b.size(); at += 2) {
        // The cast to a signed 16-bit value restores the sign: 0xFFFF becomes -1, not 65535.
        // Dividing by 32768 then maps the lowest sample to exactly -1.
        pcm.samples.push_back(static_cast<std::int16_t>(le(b, at, 2)) / 32768.f);
    }
    return pcm;
}

// Both length limits are inclusive; loops adds the checks on the last sample.
struct SoundCase {
    const char* file;
    float minSeconds, maxSeconds;
    bool loops;
};

void PrintTo(const SoundCase& c, std::ostream* os) {
    *os << c.file;
}

class SoundFileTest : public testing::TestWithParam<SoundCase> {};

TEST_P(SoundFileTest, IsAudibleMonoPcmOfTheRightLength) {
    const SoundCase c = GetParam();
    const Pcm pcm = readWav(std::string(BRAWLER_TEST_SOUND_DIR) + "/" + c.file);
    // Format 1 in a WAV header is uncompressed PCM.
    EXPECT_EQ(pcm.format, 1);
    EXPECT_EQ(pcm.channels, 1);
    EXPECT_EQ(pcm.rate, 44100);
    EXPECT_EQ(pcm.bits, 16);
    // Fatal, unlike the checks above, because the code below divides by the sample count and reads
    // the first and last sample.
    ASSERT_FALSE(pcm.samples.empty());

    const float seconds = pcm.samples.size() / 44100.f;
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);

    double energy = 0.0;
    float peak = 0.f;
    for (float s : pcm.samples) {
        energy += s * s;
        peak = std::max(peak, std::fabs(s));
    }
    // This is the root mean square, so a lone loud click in a quiet file does not pass: a steady
    // sine needs a peak of about 0.07 to reach 0.05.
    EXPECT_GT(std::sqrt(energy / pcm.samples.size()), 0.05) << "too quiet to hear over the music";
    // Soft-clipped: the peaks are rounded off below full scale, never flattened against it.
    EXPECT_LT(peak, 0.99f);

    // Every sound starts from silence; a loop also ends there, so the join has no step.
    EXPECT_LT(std::fabs(pcm.samples.front()), 0.01f);
    if (c.loops) {
        EXPECT_LT(std::fabs(pcm.samples.back()), 0.01f);
        // Two ends can each be near zero and still be too far apart: 0.008 and -0.008 pass alone
        // but differ by 0.016.
        EXPECT_LT(std::fabs(pcm.samples.back() - pcm.samples.front()), 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Generated, SoundFileTest,
                         testing::Values(SoundCase{"punch.wav", 0.1f, 0.25f, false},
                                         SoundCase{"cry.wav", 0.6f, 1.0f, false},
                                         SoundCase{"click.wav", 0.02f, 0.08f, false},
                                         SoundCase{"coin.wav", 0.2f, 1.0f, false},
                                         SoundCase{"whoosh.wav", 0.15f, 0.6f, false},
                                         SoundCase{"menu_music.wav", 15.f, 17.f, true},
                                         SoundCase{"fight_music.wav", 15.f, 17.f, true}),
                         [](const testing::TestParamInfo<SoundCase>& info) {
                             std::string name = info.param.file;
                             // Test names may not contain a dot, so "coin.wav" becomes "coin".
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
