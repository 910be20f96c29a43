// The contract both backends keep, run against each; the mixer runs on SDL's dummy driver and is
// skipped where even that cannot open.
#include <gtest/gtest.h>

#include "AllocationCounter.h"

#include <unistd.h>
#include <array>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "audio/AudioDevice.h"
#include "audio/AudioService.h"
#include "core/Log.h"

namespace {}  // namespace

namespace {

using engine::audio::AudioDevice;
using engine::audio::SoundId;

// Position matters here: loadAll returns ids in this order and the tests pick by index, 0 for
// punch, 5 for menu_music and 6 for fight_music. The first five are the effects that
// PlayingDoesNotAllocate cycles through, so a name added or moved shifts what those tests play.
const std::array<const char*, 7> kSounds{"punch",  "cry",        "click",      "coin",
                                         "whoosh", "menu_music", "fight_music"};

std::string soundPath(const std::string& name) {
    return std::string(BRAWLER_TEST_SOUND_DIR) + "/" + name + ".wav";
}

enum class Backend { Silent, Mixer };
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Backend; failures then name the backend instead of printing a raw value.
void PrintTo(Backend b, std::ostream* os) {
    *os << (b == Backend::Silent ? "silent" : "mixer");
}

class AudioDeviceTest : public testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        // Set before any device is created, since SDL picks its driver when audio opens; the final
        // 1 overrides a value inherited from the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (GetParam() == Backend::Silent) {
            device_ = engine::audio::createSilentAudio();
        } else {
            std::string error;
            device_ = engine::audio::createMixerAudio(error);
            // Skipping in SetUp also keeps the test body from running, which is why the tests use
            // device_ without checking it for null.
            if (!device_) GTEST_SKIP() << "no mixer on the dummy driver: " << error;
        }
        // Drops whatever was logged while the device was opened, so a test that reads the log sees
        // its own lines.
        engine::clearLogLines();
    }

    // Loads every generated sound under its base name; ids in load order.
    std::array<SoundId, kSounds.size()> loadAll() {
        // Nothing is checked here: a sound that fails to load leaves -1 in its slot for the caller
        // to notice.
        std::array<SoundId, kSounds.size()> ids{};
        for (std::size_t i = 0; i < kSounds.size(); ++i)
            ids[i] = device_->load(kSounds[i], soundPath(kSounds[i]));
        return ids;
    }

    std::unique_ptr<AudioDevice> device_;
};

TEST_P(AudioDeviceTest, LoadsEachNameOnceAndFindsIt) {
    const auto ids = loadAll();
    for (std::size_t i = 0; i < kSounds.size(); ++i) {
        // Ids are dense and start at zero: punch gets 0, cry 1, and so on up to fight_music with
        // 6.
        EXPECT_EQ(ids[i], static_cast<SoundId>(i)) << kSounds[i];
        EXPECT_EQ(device_->find(kSounds[i]), ids[i]) << kSounds[i];
    }
    // A known name is not read again, even from another path.
    EXPECT_EQ(device_->load("punch", "/nonexistent/other.wav"), ids[0]);
    EXPECT_EQ(device_->find("kick"), -1);
    // Neither the repeated load nor the lookup of an unknown name may log anything; "-" is how an
    // empty log reads.
    EXPECT_EQ(engine::takeLogLines(), "-");
}

TEST_P(AudioDeviceTest, RefusesMissingAndDamagedFilesWithAWarning) {
    // The process id keeps test processes running at the same time out of each other's files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("brawler_audio_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the text is on disk before load
    // reads it.
    std::ofstream(dir / "text.wav") << "this is not audio at all, just words in a file";
    std::ofstream(dir / "empty.wav");
    // The warnings are expected, so they are kept off stderr; they must still reach the log that
    // takeLogLines returns.
    engine::setLogStderrEnabled(false);
    for (const std::filesystem::path& path : {dir / "missing.wav", dir / "text.wav", dir / "empty.wav"}) {
        EXPECT_EQ(device_->load("bad", path.string()), -1) << path;
        EXPECT_NE(engine::takeLogLines().find("audio: sound 'bad'"), std::string::npos) << path;
    }
    engine::setLogStderrEnabled(true);
    EXPECT_EQ(device_->find("bad"), -1);
    // A failed load does not use up an id.
    EXPECT_EQ(device_->load("punch", soundPath("punch")), 0);
}

TEST_P(AudioDeviceTest, CountsEveryRequestUntilReset) {
    const auto ids = loadAll();
    // Indices into kSounds, not ids written out by hand.
    const SoundId punch = ids[0], menu = ids[5], fight = ids[6];
    // More overlapping hits than the mixer has channels: every one still counts.
    for (int i = 0; i < 40; ++i) device_->play(punch, 0.5f);
    device_->playMusic(menu);
    device_->playMusic(menu);  // already playing: keeps going, still counted
    device_->playMusic(fight, false);
    device_->stopMusic();
    engine::setLogStderrEnabled(false);
    // Seven sounds are loaded, so valid ids run from 0 to 6. One below and one far above must be
    // harmless for both play and playMusic, and must read back as a count of 0 further down.
    device_->play(-1);
    device_->play(99);
    device_->playMusic(99);
    engine::setLogStderrEnabled(true);
    EXPECT_EQ(device_->playCount(punch), 40);
    // Music is counted by id just as effects are: both requests for the menu track count, though
    // the second found it already playing.
    EXPECT_EQ(device_->playCount(menu), 2);
    EXPECT_EQ(device_->playCount(fight), 1);
    EXPECT_EQ(device_->playCount(ids[1]), 0);
    EXPECT_EQ(device_->playCount(-1), 0);
    EXPECT_EQ(device_->playCount(99), 0);
    device_->resetCounts();
    EXPECT_EQ(device_->playCount(punch), 0);
    EXPECT_EQ(device_->playCount(menu), 0);
}

TEST_P(AudioDeviceTest, PlayingDoesNotAllocate) {
    const auto ids = loadAll();
    device_->setEffectsVolume(0.7f);
    device_->setMusicVolume(0.4f);
    // Loading and setting volumes come before this point, so only the playing itself is measured.
    testsupport::resetCounted();
    testsupport::setCounting(true);
    for (int frame = 0; frame < 200; ++frame) {
        device_->play(ids[frame % 5], 0.8f);
        // Frames 0, 50, 100 and 150 ask for ids 5, 6, 5 and 6, so switching from one track to the
        // other is measured too.
        if (frame % 50 == 0) device_->playMusic(ids[5 + (frame / 50) % 2]);
    }
    device_->stopMusic();
    // Counting ends before the check, so that nothing GoogleTest allocates is charged to the
    // device.
    testsupport::setCounting(false);
    EXPECT_EQ(testsupport::counted(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, AudioDeviceTest, testing::Values(Backend::Silent, Backend::Mixer),
                         [](const testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::Silent ? "Silent" : "Mixer";
                         });

// Sound names come from scene files: a path is refused by the content-name rule, never opened.
TEST(AudioService, RefusesASoundNameThatIsAPath) {
    // The service is handed a bare pointer while this test keeps ownership, so the device has to
    // outlive its installation.
    auto device = engine::audio::createSilentAudio();
    const std::string dir = BRAWLER_TEST_SOUND_DIR;
    engine::audio::AudioService::install(device.get(), dir);
    engine::setLogStderrEnabled(false);
    engine::clearLogLines();
    // A plain name must work first; otherwise the refusals below could come from a wrong folder
    // rather than from the name rule.
    EXPECT_NE(engine::audio::AudioService::sound("click"), engine::audio::kNoSound);
    const std::string folder = std::filesystem::path(dir).filename().string();
    // Joined to the sound folder, this path would lead back to the real coin file, so only the
    // name rule can be what refuses it.
    EXPECT_EQ(engine::audio::AudioService::sound("../" + folder + "/coin"), engine::audio::kNoSound);
    EXPECT_EQ(engine::audio::AudioService::sound(dir + "/coin"), engine::audio::kNoSound);
    const std::string log = engine::takeLogLines();
    EXPECT_NE(log.find("bad sound name '../" + folder + "/coin'"), std::string::npos) << log;
    EXPECT_EQ(device->find("coin"), engine::audio::kNoSound);
    // Uninstalls before the device is destroyed at the end of the scope, so the service is not
    // left pointing at it.
    engine::audio::AudioService::install(nullptr, "");
}

TEST(MixerAudio, ReportsWhyItCannotOpenSoTheGameCanRunMuted) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    std::string error;
    const auto device = engine::audio::createMixerAudio(error);
    // The environment is shared by the whole process, so the dummy driver is put back before
    // anything is checked.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(device, nullptr);
    EXPECT_FALSE(error.empty());
}

// Linux lists every file mapped into the process here, shared libraries included. Where the list
// cannot be opened, the loop ends at once and the answer is false.
bool mixerLibraryLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libSDL2_mixer") != std::string::npos) return true;
    return false;
}

// A headless run never loads the audio stack: the mixer library comes in with the first device.
// Checked in a fresh process of its own, since other tests here open the mixer (native only: the
// web build has no processes to start).
#if GTEST_HAS_DEATH_TEST
TEST(MixerAudioDeathTest, TheMixerLibraryLoadsOnlyWhenADeviceOpens) {
    // In this style the child runs the test binary anew instead of continuing from a fork, so it
    // does not inherit a mixer library that an earlier test loaded.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit status tells the failures apart: 1 means the library was there before any device
    // was asked for, 2 that it was still absent afterwards.
    EXPECT_EXIT(
        {
            if (mixerLibraryLoaded()) std::exit(1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            std::string error;
            auto device = engine::audio::createMixerAudio(error);
            std::exit(mixerLibraryLoaded() ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
}
#endif

TEST(MixerAudio, OpensOnceAtATime) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto first = engine::audio::createMixerAudio(error);
    if (!first) GTEST_SKIP() << "no mixer on the dummy driver: " << error;
    std::string secondError;
    // While the first device lives, a second is refused with a reason; destroying the first must
    // free the mixer for the creation at the end.
    EXPECT_EQ(engine::audio::createMixerAudio(secondError), nullptr);
    EXPECT_FALSE(secondError.empty());
    first.reset();
    EXPECT_NE(engine::audio::createMixerAudio(error), nullptr) << error;
}

}  // namespace
