// The player's settings file and bindings: a round trip through the file, every way a file can be
// unusable falling back to the defaults, keys and pad buttons to the fight's actions, and rebinds.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/Log.h"
#include "platform/Settings.h"

namespace {

using engine::Settings;
using Action = Settings::Action;

class SettingsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::path(::testing::TempDir()) /
              ("settings-" + std::to_string(::getpid()) + "-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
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
        EXPECT_EQ(s.graphics(), Settings::Graphics::Automatic);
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
    s.setGraphics(Settings::Graphics::Medium);
    s.setKey(Action::Punch1, "U");
    s.setPadButton(Action::Shield, "RightShoulder");
    ASSERT_TRUE(s.save()) << "the config folder is made on the first save";

    Settings back;
    ASSERT_TRUE(back.load(path));
    EXPECT_EQ(back.musicVolume(), 3);
    EXPECT_EQ(back.effectsVolume(), 0);
    EXPECT_TRUE(back.fullscreen());
    EXPECT_EQ(back.graphics(), Settings::Graphics::Medium);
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
        {"{\"graphics\": \"ultra\"}", "'graphics' is not automatic, low, medium or high"},
        {"{\"graphics\": 2}", "'graphics' is not automatic, low, medium or high"},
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
    write(
        "{\"musicVolume\": 40, \"effectsVolume\": -3, \"bindings\": {\"Combo\": {\"pad\": "
        "\"LeftShoulder\"}}}");
    Settings s;
    ASSERT_TRUE(s.load(path));
    EXPECT_EQ(s.musicVolume(), Settings::kMaxVolume);
    EXPECT_EQ(s.effectsVolume(), 0);
    EXPECT_EQ(s.binding(Action::Combo).padButton, "LeftShoulder");
    EXPECT_EQ(s.binding(Action::Combo).key, "L");
}

TEST_F(SettingsFileTest, AnUnusableBindingOrNumberIsReportedAndTheRestIsKept) {
    Settings::setNameChecks([](std::string_view n) { return n.size() == 1 || n == "Space" || n == "Escape"; },
                            [](std::string_view n) { return n != "Pedal"; });
    struct Case {
        const char* text;
        Action action;
        const char* key;  // what the action's key (or pad button) is after the load
        const char* pad;
        const char* logged;
    } cases[] = {
        {"{\"bindings\": {\"Punch1\": {\"key\": \"Banana\"}}}", Action::Punch1, "J", "X",
         "Punch1 names an unknown key 'Banana'; it uses its default J"},
        {"{\"bindings\": {\"Punch1\": {\"key\": \"\"}}}", Action::Punch1, "J", "X",
         "Punch1 has no key; it uses its default J"},
        {"{\"bindings\": {\"Shield\": {\"pad\": \"Pedal\"}}}", Action::Shield, "Space", "A",
         "Shield names an unknown pad button 'Pedal'; it uses its default A"},
        {"{\"bindings\": {\"Combo\": {\"key\": \"j\"}}}", Action::Combo, "L", "B",
         "key J is bound to both Punch1 and Combo; Combo uses its default L"},
        {"{\"bindings\": {\"Punch1\": {\"pad\": \"Y\"}, \"Punch2\": {\"pad\": \"Y\"}}}", Action::Punch1, "J",
         "X", "pad button Y is bound to both Punch1 and Punch2; Punch1 uses its default X"},
        {"{\"musicVolume\": 1e30}", Action::Pause, "Escape", "Start",
         "'musicVolume' 1e+30 is too large; using 10"},
        {"{\"musicVolume\": 18446744073709551615}", Action::Pause, "Escape", "Start",
         "'musicVolume' 18446744073709551615 is too large; using 10"},
        {"{\"effectsVolume\": -99999999999999999999}", Action::Pause, "Escape", "Start",
         "'effectsVolume' -1e+20 is too small; using 0"},
    };
    for (const Case& c : cases) {
        write(c.text);
        engine::clearLogLines();
        Settings s;
        EXPECT_TRUE(s.load(path)) << c.text;
        EXPECT_EQ(s.binding(c.action).key, c.key) << c.text;
        EXPECT_EQ(s.binding(c.action).padButton, c.pad) << c.text;
        const std::string log = engine::takeLogLines();
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_NE(log.find(path), std::string::npos) << log;
        for (int a = 0; a < Settings::kActions; ++a)
            for (int b = a + 1; b < Settings::kActions; ++b) {
                EXPECT_NE(s.binding(static_cast<Action>(a)).key, s.binding(static_cast<Action>(b)).key)
                    << c.text;
                EXPECT_NE(s.binding(static_cast<Action>(a)).padButton,
                          s.binding(static_cast<Action>(b)).padButton);
            }
    }
    Settings::setNameChecks(nullptr, nullptr);
}

TEST_F(SettingsFileTest, AFolderInPlaceOfTheFileIsNamedSo) {
    std::filesystem::create_directories(path);
    Settings s;
    EXPECT_FALSE(s.load(path));
    expectDefaults(s);
    EXPECT_NE(engine::takeLogLines().find("the settings path " + path + " is a folder, not a file"),
              std::string::npos);
}

TEST(SettingsPath, ARelativeConfigFolderIsIgnored) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = oldXdg ? oldXdg : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : ".";
    setenv("XDG_CONFIG_HOME", "relative/config", 1);
    EXPECT_EQ(Settings::defaultPath(), home + "/.config/brawler/settings.json");
    setenv("XDG_CONFIG_HOME", "/abs/config", 1);
    EXPECT_EQ(Settings::defaultPath(), "/abs/config/brawler/settings.json");
    oldXdg ? setenv("XDG_CONFIG_HOME", saved.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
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
