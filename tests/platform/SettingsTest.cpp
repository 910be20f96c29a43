// The player's settings file and bindings over an action table of the test's own (the engine knows
// no game's actions): a round trip through the file, every way a file can be unusable falling back
// to the defaults, keys and pad buttons to actions, rebinds, and the table itself.
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/HomeFolder.h"
#include "core/Log.h"

namespace {

using engine::Settings;
using Action = Settings::Action;
using Key = engine::input::Key;
using Pad = engine::input::PadButton;

// An Action is an index into kActions, so these numbers and the order of the rows below must
// change together.
constexpr Action kJump = 0, kWave = 1, kDuck = 2;
// A row holds the name, default key and default pad button, then optionally an axis name and a
// direction. The defaults must stay distinct: expectNoSharedBinding and the clash cases below rest
// on that.
constexpr Settings::ActionDef kActions[] = {
    {"Jump", Key::Space, Pad::A},
    {"Wave", Key::E, Pad::B},
    {"Duck", Key::C, Pad::X, "Vertical", -1.f},
};

// Every action's key and pad button differ from every other's.
void expectNoSharedBinding(const Settings& s, const std::string& context) {
    // b starts one past a, so a pair is compared once: three actions give 0-1, 0-2 and 1-2.
    for (int a = 0; a < s.actionCount(); ++a)
        for (int b = a + 1; b < s.actionCount(); ++b) {
            EXPECT_NE(s.binding(a).key, s.binding(b).key) << context;
            EXPECT_NE(s.binding(a).padButton, s.binding(b).padButton) << context;
        }
}

// Gives a test its own folder and a settings path inside it. Settings keeps the path given to
// load(), even when the load fails, so the tests call load(path) before save(), which takes none.
class SettingsFileTest : public ::testing::Test {
  protected:
    // The process id and test name keep parallel runs apart, and remove_all clears what an earlier
    // run with the same id left. The game folder is not made here, so the first save has to make
    // it.
    void SetUp() override {
        dir = std::filesystem::path(::testing::TempDir()) /
              ("settings-" + std::to_string(::getpid()) + "-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        path = (dir / "game" / "settings.json").string();
        engine::clearLogLines();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Makes the folder first, since ofstream creates none. Opening truncates, so a loop can call
    // this again, and the temporary stream closes at the end of its statement, before a load reads
    // the file.
    void write(const std::string& text) {
        std::filesystem::create_directories(dir / "game");
        std::ofstream(path) << text;
    }
    // Counts the direct entries of the game folder, subfolders included, without looking inside
    // them. The folder must exist, as directory_iterator throws otherwise.
    int filesInFolder() const {
        int files = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir / "game")) ++files;
        return files;
    }
    static void expectDefaults(const Settings& s) {
        EXPECT_EQ(s.musicVolume(), Settings::kDefaultMusicVolume);
        EXPECT_EQ(s.effectsVolume(), Settings::kDefaultEffectsVolume);
        EXPECT_FALSE(s.fullscreen());
        EXPECT_EQ(s.graphics(), Settings::Graphics::Automatic);
        EXPECT_EQ(s.binding(kJump).key, Key::Space);
        EXPECT_EQ(s.binding(kDuck).padButton, Pad::X);
    }

    std::filesystem::path dir;
    std::string path;
};

TEST_F(SettingsFileTest, SavedSettingsReadBackAndNoTemporaryFileStays) {
    Settings s(kActions);
    // A missing file gives false, yet the path is kept for the save() below.
    EXPECT_FALSE(s.load(path)) << "no file yet";
    s.setMusicVolume(3);
    s.setEffectsVolume(0);
    s.setFullscreen(true);
    s.setGraphics(Settings::Graphics::Medium);
    s.setKey(kJump, Key::U);
    s.setPadButton(kWave, Pad::RightShoulder);
    s.setShieldMode(Settings::ShieldMode::Toggle);
    s.setCameraShake(Settings::Effect::Off);
    s.setHitFlash(Settings::Effect::Reduced);
    EXPECT_TRUE(s.setTextSize(150));
    EXPECT_TRUE(s.setGameSpeed(70));
    s.setLeftHanded(true);
    s.setLargeButtons(true);
    ASSERT_TRUE(s.save()) << "the config folder is made on the first save";

    // A second object, so that the values it reports come from the file and not from memory left
    // in s.
    Settings back(kActions);
    ASSERT_TRUE(back.load(path));
    EXPECT_EQ(back.musicVolume(), 3);
    EXPECT_EQ(back.effectsVolume(), 0);
    EXPECT_TRUE(back.fullscreen());
    EXPECT_EQ(back.graphics(), Settings::Graphics::Medium);
    EXPECT_EQ(back.binding(kJump).key, Key::U);
    EXPECT_EQ(back.binding(kWave).padButton, Pad::RightShoulder);
    EXPECT_EQ(back.shieldMode(), Settings::ShieldMode::Toggle);
    EXPECT_EQ(back.cameraShake(), Settings::Effect::Off);
    EXPECT_EQ(back.hitFlash(), Settings::Effect::Reduced);
    EXPECT_EQ(back.textSize(), 150);
    EXPECT_EQ(back.gameSpeed(), 70);
    EXPECT_TRUE(back.leftHanded());
    EXPECT_TRUE(back.largeButtons());
    EXPECT_EQ(back.toJson(), s.toJson());
    EXPECT_EQ(filesInFolder(), 1);
}

// A fault of form, a wrong type or an unknown graphics name refuses the whole file here, whereas
// an unknown key name or a number out of range costs that entry alone.
TEST_F(SettingsFileTest, AnUnusableFileLeavesTheDefaultsWithAWarning) {
    // The last case has a valid volume of 2 ahead of its bad binding: the defaults expected
    // afterwards show that values read before the fault are not kept.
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
        {"{\"bindings\": {\"Jump\": \"J\"}}", "the binding of Jump is not an object"},
        {"{\"musicVolume\": 2, \"bindings\": {\"Jump\": {\"key\": 7}}}", "'key' of Jump is not a name"},
    };
    for (const Case& c : cases) {
        write(c.text);
        Settings s(kActions);
        // Set before the load, so that expectDefaults also checks that a refused file puts the
        // default volume back over an earlier choice.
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
    // 40 is held to kMaxVolume and -3 to 0. Wave's entry has a pad button but no key, so the two
    // halves of a binding must fall back separately: LeftShoulder from the file, E from the table.
    write(
        "{\"musicVolume\": 40, \"effectsVolume\": -3, \"bindings\": {\"Wave\": {\"pad\": "
        "\"LeftShoulder\"}}}");
    Settings s(kActions);
    ASSERT_TRUE(s.load(path));
    EXPECT_EQ(s.musicVolume(), Settings::kMaxVolume);
    EXPECT_EQ(s.effectsVolume(), 0);
    EXPECT_EQ(s.binding(kWave).padButton, Pad::LeftShoulder);
    EXPECT_EQ(s.binding(kWave).key, Key::E);
}

// Here load() succeeds, and the faulty entry takes its default or the nearest limit. In the
// clashes, the action whose own default is the contested input keeps it. With Duck on "e", read as
// E, Wave keeps E and Duck goes back to C; with Jump and Wave both on B, Wave keeps B and Jump
// goes back to A.
TEST_F(SettingsFileTest, AnUnusableBindingOrNumberIsReportedAndTheRestIsKept) {
    // The number cases name Duck with its defaults, which checks that a bad number leaves the
    // binding alone. The log shows the number as a double: 18446744073709551615 is 2 to the 64th
    // minus 1, which rounds up to a final 6.
    struct Case {
        const char* text;
        Action action;
        Key key;  // what the action's key (or pad button) is after the load
        Pad pad;
        const char* logged;
    } cases[] = {
        {"{\"bindings\": {\"Jump\": {\"key\": \"Banana\"}}}", kJump, Key::Space, Pad::A,
         "Jump names an unknown key 'Banana'; it uses its default Space"},
        {"{\"bindings\": {\"Jump\": {\"key\": \"\"}}}", kJump, Key::Space, Pad::A,
         "Jump has no key; it uses its default Space"},
        {"{\"bindings\": {\"Wave\": {\"pad\": \"Pedal\"}}}", kWave, Key::E, Pad::B,
         "Wave names an unknown pad button 'Pedal'; it uses its default B"},
        {"{\"bindings\": {\"Duck\": {\"key\": \"e\"}}}", kDuck, Key::C, Pad::X,
         "key E is bound to both Wave and Duck; Duck uses its default C"},
        {"{\"bindings\": {\"Jump\": {\"pad\": \"B\"}, \"Wave\": {\"pad\": \"B\"}}}", kJump, Key::Space,
         Pad::A, "pad button B is bound to both Jump and Wave; Jump uses its default A"},
        {"{\"musicVolume\": 1e30}", kDuck, Key::C, Pad::X, "'musicVolume' 1e+30 is too large; using 10"},
        {"{\"musicVolume\": 18446744073709551615}", kDuck, Key::C, Pad::X,
         "'musicVolume' 18446744073709551616 is too large; using 10"},
        {"{\"effectsVolume\": -99999999999999999999}", kDuck, Key::C, Pad::X,
         "'effectsVolume' -1e+20 is too small; using 0"},
    };
    for (const Case& c : cases) {
        write(c.text);
        engine::clearLogLines();
        Settings s(kActions);
        EXPECT_TRUE(s.load(path)) << c.text;
        EXPECT_EQ(s.binding(c.action).key, c.key) << c.text;
        EXPECT_EQ(s.binding(c.action).padButton, c.pad) << c.text;
        const std::string log = engine::takeLogLines();
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_NE(log.find(path), std::string::npos) << log;
        // A fallback to a default could collide with another action, so the whole table is
        // checked, not just the case's own action.
        expectNoSharedBinding(s, c.text);
    }
}

TEST_F(SettingsFileTest, AFolderInPlaceOfTheFileIsNamedSo) {
    std::filesystem::create_directories(path);
    Settings s(kActions);
    EXPECT_FALSE(s.load(path));
    expectDefaults(s);
    EXPECT_NE(engine::takeLogLines().find("the settings path " + path + " is a folder, not a file"),
              std::string::npos);
}

TEST_F(SettingsFileTest, ASaveThatCannotReplaceTheFileFailsWithALogLineAndLeavesNoTemporaryFile) {
    // A folder where the file should be: the rename is refused whatever the rights.
    std::filesystem::create_directories(std::filesystem::path(path) / "in-the-way");
    Settings s(kActions);
    // This load fails as well; it is called for the path that save() uses.
    s.load(path);
    s.setMusicVolume(2);
    EXPECT_FALSE(s.save());
    EXPECT_NE(engine::takeLogLines().find("cannot write the settings file"), std::string::npos);
    // The one entry is the settings.json folder itself. Its child is not counted, and a leftover
    // temporary file would make two.
    EXPECT_EQ(filesInFolder(), 1) << "only the folder in the way";
}

// The file names each binding by its action, so a table that lists the same actions in another
// order reads every binding back onto its own action.
TEST_F(SettingsFileTest, BindingsGoByNameNotByPlaceInTheTable) {
    Settings s(kActions);
    s.load(path);  // no file yet: the path for save()
    s.setKey(kJump, Key::U);
    s.setPadButton(kDuck, Pad::Y);
    ASSERT_TRUE(s.save());
    // Wave moves to 0, Duck to 1 and Jump to 2, so a reader that went by place would hand Jump's U
    // to Wave.
    const Settings::ActionDef reordered[] = {kActions[1], kActions[2], kActions[0]};
    Settings back(reordered);
    ASSERT_TRUE(back.load(path));
    EXPECT_EQ(back.binding(back.actionFromName("Jump")).key, Key::U);
    EXPECT_EQ(back.binding(back.actionFromName("Duck")).padButton, Pad::Y);
    EXPECT_EQ(back.binding(back.actionFromName("Wave")).key, Key::E);
}

// The presentation settings: every offered value reads back, the defaults are hold, full, 100%,
// right-handed and normal size, and a value this build does not offer leaves that setting alone.
TEST_F(SettingsFileTest, PresentationSettingsReadTheirOfferedValuesAndKeepDefaultsForOthers) {
    {
        Settings fresh(kActions);
        EXPECT_EQ(fresh.shieldMode(), Settings::ShieldMode::Hold);
        EXPECT_EQ(fresh.cameraShake(), Settings::Effect::Full);
        EXPECT_EQ(fresh.hitFlash(), Settings::Effect::Full);
        EXPECT_EQ(fresh.textSize(), 100);
        EXPECT_EQ(fresh.gameSpeed(), 100);
        EXPECT_FALSE(fresh.leftHanded());
        EXPECT_FALSE(fresh.largeButtons());
        EXPECT_FALSE(fresh.setTextSize(110));
        EXPECT_FALSE(fresh.setGameSpeed(0));
        EXPECT_EQ(fresh.textSize(), 100);
    }
    // Pairs the offered sizes with the offered speeds. The speed is written as in 70.0, so a whole
    // number with a fraction part must match an offered value too.
    for (int size : Settings::kTextSizes)
        for (int speed : Settings::kGameSpeeds) {
            write("{\"textSize\": " + std::to_string(size) + ", \"gameSpeed\": " + std::to_string(speed) +
                  ".0}");
            Settings s(kActions);
            ASSERT_TRUE(s.load(path));
            EXPECT_EQ(s.textSize(), size);
            EXPECT_EQ(s.gameSpeed(), speed);
        }
    // The logged column is where the value begins, counted from 1 after the insertion below. For
    // shield the value starts at column 12 of text, and the 18 inserted characters move it to 30.
    struct Case {
        const char* text;
        const char* logged;
    } cases[] = {
        {"{\"shield\": \"press\"}",
         "'shield' (line 1, column 30) is not hold or toggle; it keeps its default"},
        {"{\"cameraShake\": 0}", "'cameraShake' (line 1, column 35) is not full, reduced or off"},
        {"{\"hitFlash\": \"Full\"}", "'hitFlash' (line 1, column 32) is not full, reduced or off"},
        {"{\"textSize\": 175}", "'textSize' (line 1, column 32) is not 100, 125 or 150"},
        {"{\"textSize\": 125.5}", "'textSize' (line 1, column 32) is not 100, 125 or 150"},
        {"{\"gameSpeed\": 25}", "'gameSpeed' (line 1, column 33) is not 100, 85, 70 or 50"},
        {"{\"leftHanded\": \"yes\"}", "'leftHanded' (line 1, column 34) is not true or false"},
        {"{\"largeButtons\": 1}", "'largeButtons' (line 1, column 36) is not true or false"},
    };
    for (const Case& c : cases) {
        // Position 1 is just after the opening brace, so a good setting comes before the bad one.
        // Changing the inserted text shifts the columns expected above.
        write(std::string(c.text).insert(1, "\"musicVolume\": 4, "));
        engine::clearLogLines();
        Settings s(kActions);
        ASSERT_TRUE(s.load(path)) << c.text;
        EXPECT_EQ(s.musicVolume(), 4) << "the rest of the file counts: " << c.text;
        EXPECT_EQ(s.shieldMode(), Settings::ShieldMode::Hold);
        EXPECT_EQ(s.cameraShake(), Settings::Effect::Full);
        EXPECT_EQ(s.hitFlash(), Settings::Effect::Full);
        EXPECT_EQ(s.textSize(), 100);
        EXPECT_EQ(s.gameSpeed(), 100);
        EXPECT_FALSE(s.leftHanded());
        EXPECT_FALSE(s.largeButtons());
        const std::string log = engine::takeLogLines();
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
}

// A whole number is one however it is written: a player who chose silence keeps it.
TEST_F(SettingsFileTest, AWholeVolumeWrittenWithAFractionReadsAsThatNumber) {
    // 0.5e1 is 5 and 3e0 is 3, while 12.0 is read as 12 and then held to 10. The zeros matter
    // because a reader that took 0.0 for a missing value would give the default instead.
    struct Case {
        const char* written;
        int read;
    } cases[] = {{"0.0", 0}, {"5.0", 5}, {"10.0", 10}, {"3e0", 3}, {"-0.0", 0}, {"0.5e1", 5}, {"12.0", 10}};
    for (const Case& c : cases) {
        write(std::string("{\"musicVolume\": ") + c.written + ", \"effectsVolume\": " + c.written + "}");
        Settings s(kActions);
        ASSERT_TRUE(s.load(path)) << c.written << ": " << engine::takeLogLines();
        EXPECT_EQ(s.musicVolume(), c.read) << c.written;
        EXPECT_EQ(s.effectsVolume(), c.read) << c.written;
    }
}

// A file from a newer build names actions this one lacks: what this build knows is kept, the rest
// is named in the log.
TEST_F(SettingsFileTest, AnUnknownActionIsReportedAndEverythingKnownIsKept) {
    write(
        "{\"musicVolume\": 2, \"fullscreen\": true, \"bindings\": {\"Fly\": {\"key\": \"F\"},\n"
        "\"Wave\": {\"key\": \"Q\"}, \"Teleport\": 5}}");
    Settings s(kActions);
    ASSERT_TRUE(s.load(path));
    EXPECT_EQ(s.musicVolume(), 2);
    EXPECT_TRUE(s.fullscreen());
    EXPECT_EQ(s.binding(kWave).key, Key::Q);
    EXPECT_EQ(s.binding(kJump).key, Key::Space);
    const std::string log = engine::takeLogLines();
    EXPECT_NE(log.find("'bindings' names an unknown action 'Fly' (line 1, column 60); it is left out"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("unknown action 'Teleport' (line 2, column 35)"), std::string::npos) << log;
}

// Only a plain file of a settings file's size is read: a device that never ends, a pipe nobody
// writes to and a huge file each give the defaults at once, with the reason.
TEST_F(SettingsFileTest, ADeviceAPipeOrAHugeFileIsRefusedAtOnce) {
    std::filesystem::create_directories(dir / "game");
    const std::string fifo = (dir / "game" / "fifo").string();
    // A blocking open of a pipe for reading waits for a writer, so a load that opened it that way
    // would hang here instead of failing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = (dir / "game" / "huge.json").string();
    {
        std::ofstream out(huge);
        // The spaces stand inside the object, so the text stays valid JSON and its size alone is
        // the reason for refusal: 100 KiB of padding against a limit of 64 KiB.
        out << "{\"musicVolume\": 3" << std::string(100 * 1024, ' ') << "}";
    }
    struct Case {
        std::string file;
        const char* reason;
    } cases[] = {
        {"/dev/zero", "is not a plain file"},
        {fifo, "is not a plain file"},
        {huge, "is larger than 64 KiB"},
    };
    for (const Case& c : cases) {
        engine::clearLogLines();
        Settings s(kActions);
        s.setMusicVolume(1);
        EXPECT_FALSE(s.load(c.file)) << c.file;
        expectDefaults(s);
        const std::string log = engine::takeLogLines();
        EXPECT_NE(log.find("the settings path " + c.file + " " + c.reason), std::string::npos) << log;
        EXPECT_NE(log.find("using the default settings"), std::string::npos) << log;
        EXPECT_EQ(s.path(), c.file) << "a save replaces what stands there";
    }
}

// Without HOME the settings follow the save: both under the account's home, never the working
// folder.
TEST(SettingsPath, WithoutHomeTheSettingsGoWhereTheSaveGoes) {
    const passwd* account = ::getpwuid(::getuid());
    if (!account || !account->pw_dir || account->pw_dir[0] != '/')
        GTEST_SKIP() << "no home in the user database";
    const std::string accountHome = account->pw_dir;
    // The environment belongs to the whole process, so the three variables are put back at the
    // end. setenv may invalidate what getenv returned: the texts are copied at once, and
    // afterwards the pointers just tell a variable that was unset from one that was empty.
    const char* oldHome = std::getenv("HOME");
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const char* oldData = std::getenv("XDG_DATA_HOME");
    const std::string home = oldHome ? oldHome : "", xdg = oldXdg ? oldXdg : "",
                      data = oldData ? oldData : "";
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    // The first pass removes HOME, the second sets it to an empty string. Both must count as
    // having no home, or the empty one would give a path starting at /.config.
    for (const bool set : {false, true}) {
        set ? setenv("HOME", "", 1) : unsetenv("HOME");
        const std::string settings = Settings::defaultPath();
        EXPECT_EQ(settings, accountHome + "/.config/brawler/settings.json") << "HOME set: " << set;
        EXPECT_EQ(engine::homeFolder(), accountHome) << "the save's folder starts there too";
    }
    oldHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
    oldXdg ? setenv("XDG_CONFIG_HOME", xdg.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
    oldData ? setenv("XDG_DATA_HOME", data.c_str(), 1) : unsetenv("XDG_DATA_HOME");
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

TEST(SettingsActions, TheTableGivesNamesDefaultsAndAxes) {
    Settings s(kActions);
    ASSERT_EQ(s.actionCount(), 3);
    // The last two rows belong to no action: a key and button the table leaves free, then
    // Key::Unknown and Pad::Count, which must give kNoAction and not match a row by accident.
    struct Case {
        Key key;
        Pad pad;
        Action action;
    } cases[] = {
        {Key::Space, Pad::A, kJump},
        {Key::E, Pad::B, kWave},
        {Key::C, Pad::X, kDuck},
        {Key::Enter, Pad::Back, Settings::kNoAction},
        {Key::Unknown, Pad::Count, Settings::kNoAction},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.actionForKey(c.key), c.action) << engine::input::keyName(c.key);
        EXPECT_EQ(s.actionForPadButton(c.pad), c.action) << engine::input::padButtonName(c.pad);
    }
    for (int k = 0; k < s.actionCount(); ++k) EXPECT_EQ(s.actionFromName(s.actionName(k)), k);
    EXPECT_EQ(s.actionFromName("jump"), kJump) << "names compare without regard to case";
    EXPECT_EQ(s.actionFromName("Fly"), Settings::kNoAction);
    // axis is a C string; the string_view makes this compare characters, not addresses.
    EXPECT_EQ(s.action(kDuck).axis, std::string_view("Vertical"));
    EXPECT_EQ(s.action(kDuck).direction, -1.f);
    EXPECT_EQ(s.action(kJump).axis, nullptr);
    // Two indexes outside the table: kNoAction, which a failed lookup by name returns, and 3, one
    // past Duck. Lookups give empty answers, and a rebind or capture is refused.
    for (Action outside : {Settings::kNoAction, 3}) {
        EXPECT_EQ(s.actionName(outside), "");
        EXPECT_EQ(s.action(outside).name, nullptr);
        EXPECT_EQ(s.binding(outside).key, Key::Unknown);
        EXPECT_FALSE(s.setKey(outside, Key::Q));
        s.beginCapture(outside);
        EXPECT_FALSE(s.capturing());
    }
}

TEST(SettingsActions, ANewTableReplacesTheOldOneWithItsDefaults) {
    Settings s(kActions);
    // Leaves a rebound key and an open capture behind, both tied to the old table, so that
    // setActions has to drop them.
    s.setKey(kJump, Key::U);
    s.beginCapture(kWave);
    const auto before = s.revision();
    constexpr Settings::ActionDef kOther[] = {{"Fire", Key::F, Pad::RightShoulder},
                                              {"Reload", Key::R, Pad::Y}};
    s.setActions(kOther);
    EXPECT_GT(s.revision(), before);
    EXPECT_FALSE(s.capturing());
    ASSERT_EQ(s.actionCount(), 2);
    EXPECT_EQ(s.actionFromName("Jump"), Settings::kNoAction);
    EXPECT_EQ(s.binding(0).key, Key::F);
    EXPECT_EQ(s.binding(1).padButton, Pad::Y);
    // U belonged to Jump through the rebind, not through the table, and must go with it.
    EXPECT_EQ(s.actionForKey(Key::U), Settings::kNoAction);
    EXPECT_NE(s.toJson().find("\"Reload\""), std::string::npos);
    EXPECT_EQ(s.toJson().find("\"Jump\""), std::string::npos);

    // Without a table there is nothing to bind, and the file has no bindings for it to read.
    Settings none;
    EXPECT_EQ(none.actionCount(), 0);
    EXPECT_EQ(none.actionForKey(Key::F), Settings::kNoAction);
    std::string error;
    std::vector<std::string> warnings;
    // parse() works on text without a file. The entry is well formed but has no action to go to,
    // so the call succeeds with a warning; column 23 is the brace that opens Fire's value.
    EXPECT_TRUE(none.parse("{\"bindings\": {\"Fire\": {\"key\": \"G\"}}}", error, &warnings));
    EXPECT_EQ(warnings, std::vector<std::string>{
                            "'bindings' names an unknown action 'Fire' (line 1, column 23); it is left out"});
}

TEST(SettingsBindings, ARebindTakesTheKeyAndHandsBackTheOldOne) {
    Settings s(kActions);
    // E is Wave's key, so the two swap: Jump goes from Space to E and Wave gets Space. That keeps
    // the keys unique and leaves neither action without one.
    ASSERT_TRUE(s.setKey(kJump, Key::E));
    EXPECT_EQ(s.actionForKey(Key::E), kJump);
    EXPECT_EQ(s.binding(kWave).key, Key::Space) << "Wave gets Jump's old key";
    ASSERT_TRUE(s.setPadButton(kDuck, Pad::A));
    EXPECT_EQ(s.binding(kJump).padButton, Pad::X);
    EXPECT_FALSE(s.setKey(kWave, Key::Unknown)) << "nothing is left unbound";
    expectNoSharedBinding(s, "after the rebinds");
    s.resetBindings();
    EXPECT_EQ(s.binding(kJump).key, Key::Space);
    EXPECT_EQ(s.binding(kDuck).padButton, Pad::X);
}

TEST(SettingsBindings, TheNextInputOfACaptureBecomesTheBindingAndEscapeCancels) {
    Settings s(kActions);
    EXPECT_FALSE(s.offerKey(Key::Q)) << "nothing is captured without a rebind";
    // Opening a capture changes no binding, yet it must raise the revision.
    const auto before = s.revision();
    s.beginCapture(kWave);
    EXPECT_GT(s.revision(), before);
    EXPECT_EQ(s.captureAction(), kWave);
    EXPECT_TRUE(s.offerKey(Key::Q));
    EXPECT_FALSE(s.capturing());
    EXPECT_EQ(s.actionForKey(Key::Q), kWave);

    s.beginCapture(kWave);
    // Escape is taken as well, so the answer is true although the binding stays Q: the caller
    // learns that the key was used up.
    EXPECT_TRUE(s.offerKey(Key::Escape));
    EXPECT_FALSE(s.capturing());
    EXPECT_EQ(s.binding(kWave).key, Key::Q) << "Escape leaves the binding as it was";

    s.beginCapture(kDuck);
    // A pad button ends the same kind of capture and replaces the pad half of the binding; Duck's
    // key stays C.
    EXPECT_TRUE(s.offerPadButton(Pad::RightShoulder));
    EXPECT_EQ(s.actionForPadButton(Pad::RightShoulder), kDuck);
    EXPECT_EQ(s.binding(kDuck).key, Key::C);
}

}  // namespace
