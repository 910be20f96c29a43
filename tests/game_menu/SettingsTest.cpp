// The player's settings file and bindings: a round trip through the file, every way a file can be
// unusable falling back to the defaults, keys and pad buttons to the fight's actions, and rebinds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "core/Log.h"
#include "platform/Settings.h"

namespace {

using engine::Settings;
using Action = Settings::Action;

class SettingsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::path(::testing::TempDir()) /
              ("settings-" + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        path = (dir / "brawler" / "settings.json").string();
        engine::clearLogLines();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void write(const std::string& text) {
        std::filesystem::create_directories(dir / "brawler");
        std::ofstream(path) << text;
    }
    static void expectDefaults(const Settings& s) {
        EXPECT_EQ(s.musicVolume(), Settings::kDefaultMusicVolume);
        EXPECT_EQ(s.effectsVolume(), Settings::kDefaultEffectsVolume);
        EXPECT_FALSE(s.fullscreen());
        EXPECT_EQ(s.binding(Action::Punch1).key, "J");
        EXPECT_EQ(s.binding(Action::Pause).padButton, "Start");
    }

    std::filesystem::path dir;
    std::string path;
};

TEST_F(SettingsFileTest, SavedSettingsReadBackAndNoTemporaryFileStays) {
    Settings s;
    EXPECT_FALSE(s.load(path)) << "no file yet";
    s.setMusicVolume(3);
    s.setEffectsVolume(0);
    s.setFullscreen(true);
    s.setKey(Action::Punch1, "U");
    s.setPadButton(Action::Shield, "RightShoulder");
    ASSERT_TRUE(s.save()) << "the config folder is made on the first save";

    Settings back;
    ASSERT_TRUE(back.load(path));
    EXPECT_EQ(back.musicVolume(), 3);
    EXPECT_EQ(back.effectsVolume(), 0);
    EXPECT_TRUE(back.fullscreen());
    EXPECT_EQ(back.binding(Action::Punch1).key, "U");
    EXPECT_EQ(back.binding(Action::Shield).padButton, "RightShoulder");
    EXPECT_EQ(back.toJson(), s.toJson());
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir / "brawler")) ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(SettingsFileTest, AnUnusableFileLeavesTheDefaultsWithAWarning) {
    struct Case {
        const char* text;
        const char* reason;
    } cases[] = {
        {"{ \"musicVolume\": 3, ", "not valid JSON"},
        {"[1, 2]", "does not hold a JSON object"},
        {"{\"musicVolume\": \"loud\"}", "'musicVolume' is not a whole number"},
        {"{\"effectsVolume\": 2.5}", "'effectsVolume' is not a whole number"},
        {"{\"fullscreen\": 1}", "'fullscreen' is not true or false"},
        {"{\"bindings\": []}", "'bindings' is not an object"},
        {"{\"bindings\": {\"Fly\": {\"key\": \"F\"}}}", "unknown action 'Fly'"},
        {"{\"bindings\": {\"Punch1\": \"J\"}}", "the binding of Punch1 is not an object"},
        {"{\"musicVolume\": 2, \"bindings\": {\"Punch1\": {\"key\": 7}}}", "'key' of Punch1 is not a name"},
    };
    for (const Case& c : cases) {
        write(c.text);
        Settings s;
        s.setMusicVolume(1);
        EXPECT_FALSE(s.load(path)) << c.text;
        expectDefaults(s);
        const std::string log = engine::takeLogLines();
        EXPECT_NE(log.find("is damaged"), std::string::npos) << log;
        EXPECT_NE(log.find(c.reason), std::string::npos) << log;
        EXPECT_NE(log.find(path), std::string::npos) << log;
    }
}

TEST_F(SettingsFileTest, AnOlderFileKeepsDefaultsForWhatItLacksAndVolumesAreHeldInRange) {
    write("{\"musicVolume\": 40, \"effectsVolume\": -3, \"bindings\": {\"Combo\": {\"pad\": \"Y\"}}}");
    Settings s;
    ASSERT_TRUE(s.load(path));
    EXPECT_EQ(s.musicVolume(), Settings::kMaxVolume);
    EXPECT_EQ(s.effectsVolume(), 0);
    EXPECT_EQ(s.binding(Action::Combo).padButton, "Y");
    EXPECT_EQ(s.binding(Action::Combo).key, "L");
}

TEST_F(SettingsFileTest, ASaveThatCannotReplaceTheFileFailsWithALogLineAndLeavesNoTemporaryFile) {
    // A folder where the file should be: the rename is refused whatever the rights.
    std::filesystem::create_directories(std::filesystem::path(path) / "in-the-way");
    Settings s;
    s.load(path);
    s.setMusicVolume(2);
    EXPECT_FALSE(s.save());
    EXPECT_NE(engine::takeLogLines().find("cannot write the settings file"), std::string::npos);
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir / "brawler")) ++files;
    EXPECT_EQ(files, 1) << "only the folder in the way";
}

TEST(SettingsBindings, KeysAndPadButtonsMapToActions) {
    Settings s;
    struct Case {
        const char* key;
        const char* pad;
        Action action;
    } cases[] = {
        {"W", "DpadUp", Action::MoveUp},
        {"s", "dpaddown", Action::MoveDown},
        {"A", "DpadLeft", Action::MoveLeft},
        {"D", "DpadRight", Action::MoveRight},
        {"J", "X", Action::Punch1},
        {"K", "Y", Action::Punch2},
        {"L", "B", Action::Combo},
        {"space", "A", Action::Shield},
        {"Escape", "Start", Action::Pause},
        {"Enter", "Back", Action::Count},
        {"", "", Action::Count},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.actionForKey(c.key), c.action) << c.key;
        EXPECT_EQ(s.actionForPadButton(c.pad), c.action) << c.pad;
    }
    for (int k = 0; k < Settings::kActions; ++k) {
        const auto a = static_cast<Action>(k);
        EXPECT_EQ(Settings::actionFromName(Settings::actionName(a)), a);
    }
    EXPECT_EQ(Settings::actionFromName("Fly"), Action::Count);
}

TEST(SettingsBindings, ARebindTakesTheKeyAndHandsBackTheOldOne) {
    Settings s;
    ASSERT_TRUE(s.setKey(Action::Punch1, "K"));
    EXPECT_EQ(s.actionForKey("K"), Action::Punch1);
    EXPECT_EQ(s.binding(Action::Punch2).key, "J") << "Punch 2 gets Punch 1's old key";
    ASSERT_TRUE(s.setPadButton(Action::Shield, "Start"));
    EXPECT_EQ(s.binding(Action::Pause).padButton, "A");
    EXPECT_FALSE(s.setKey(Action::Count, "Q"));
    s.resetBindings();
    EXPECT_EQ(s.binding(Action::Punch1).key, "J");
    EXPECT_EQ(s.binding(Action::Shield).padButton, "A");
}

TEST(SettingsBindings, TheNextInputOfACaptureBecomesTheBindingAndEscapeCancels) {
    Settings s;
    EXPECT_FALSE(s.offerKey("Q")) << "nothing is captured without a rebind";
    const auto before = s.revision();
    s.beginCapture(Action::Combo);
    EXPECT_GT(s.revision(), before);
    EXPECT_TRUE(s.offerKey("Q"));
    EXPECT_FALSE(s.capturing());
    EXPECT_EQ(s.actionForKey("Q"), Action::Combo);

    s.beginCapture(Action::Combo);
    EXPECT_TRUE(s.offerKey("Escape"));
    EXPECT_FALSE(s.capturing());
    EXPECT_EQ(s.binding(Action::Combo).key, "Q") << "Escape leaves the binding as it was";

    s.beginCapture(Action::Punch2);
    EXPECT_TRUE(s.offerPadButton("RightShoulder"));
    EXPECT_EQ(s.actionForPadButton("RightShoulder"), Action::Punch2);
    EXPECT_EQ(s.binding(Action::Punch2).key, "K");
}

}  // namespace
