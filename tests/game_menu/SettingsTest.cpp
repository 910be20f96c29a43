// The fight's actions in the player's settings: their names and default keys and pad buttons, the
// moves' axes, and a settings file as the game has always written it, read back unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FightActions.h"
#include "core/Log.h"
#include "input/Input.h"
#include "platform/Settings.h"

namespace {

using engine::Settings;
using game::actionOf;
using game::FightAction;

// Checks the table the game hands to the settings in both directions: from action to name, and
// from name, key and pad button back to the action.
TEST(FightActions, EachHasItsNameAndDefaultKeyAndPadButton) {
    const Settings s(game::fightActions());
    // Stops the test when the enum and the table differ in length, because the rows below use the
    // enum's values as indices into it.
    ASSERT_EQ(s.actionCount(), static_cast<int>(FightAction::Count));
    // A few names are deliberately in another case ("s", "dpaddown", "space"), since reading a
    // name ignores case.
    struct Case {
        const char* name;
        const char* key;
        const char* pad;
        FightAction action;
    } cases[] = {
        {"MoveUp", "W", "DpadUp", FightAction::MoveUp},
        {"MoveDown", "s", "dpaddown", FightAction::MoveDown},
        {"MoveLeft", "A", "DpadLeft", FightAction::MoveLeft},
        {"MoveRight", "D", "DpadRight", FightAction::MoveRight},
        {"Punch1", "J", "X", FightAction::Punch1},
        {"Punch2", "K", "Y", FightAction::Punch2},
        {"Combo", "L", "B", FightAction::Combo},
        {"Shield", "space", "A", FightAction::Shield},
        {"Pause", "Escape", "Start", FightAction::Pause},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.actionName(actionOf(c.action)), c.name);
        EXPECT_EQ(s.actionFromName(c.name), actionOf(c.action)) << c.name;
        // Goes from text to key code to action, so a row fails if the name is unknown or if the
        // key is bound to some other action by default.
        EXPECT_EQ(s.actionForKey(engine::input::keyFromName(c.key)), actionOf(c.action)) << c.key;
        EXPECT_EQ(s.actionForPadButton(engine::input::padButtonFromName(c.pad)), actionOf(c.action)) << c.pad;
    }
    // Enter and Back are real codes that no action uses by default, and the lookup has to say so
    // instead of returning an action.
    EXPECT_EQ(s.actionForKey(engine::input::Key::Enter), Settings::kNoAction);
    EXPECT_EQ(s.actionForPadButton(engine::input::PadButton::Back), Settings::kNoAction);
}

// Up and right push their axes up; down and left push them down; nothing else moves.
TEST(FightActions, OnlyTheMovesPushTheMoveAxes) {
    const Settings s(game::fightActions());
    struct Case {
        FightAction action;
        const char* axis;
        float direction;
    } cases[] = {
        {FightAction::MoveUp, engine::input::kMoveYAxis, 1.f},
        {FightAction::MoveDown, engine::input::kMoveYAxis, -1.f},
        {FightAction::MoveLeft, engine::input::kMoveXAxis, -1.f},
        {FightAction::MoveRight, engine::input::kMoveXAxis, 1.f},
    };
    for (const Case& c : cases) {
        const Settings::ActionDef& def = s.action(actionOf(c.action));
        // Has to be fatal: the next line builds a string_view from this pointer, which is
        // undefined for null.
        ASSERT_NE(def.axis, nullptr) << def.name;
        // The string_view makes this a comparison of the characters; two bare pointers would be
        // compared by address.
        EXPECT_EQ(std::string_view(def.axis), c.axis) << def.name;
        EXPECT_EQ(def.direction, c.direction) << def.name;
    }
    // A null axis marks an action that is only a button. Given an axis by mistake, a punch or the
    // pause would also move the fighter.
    for (FightAction a : {FightAction::Punch1, FightAction::Punch2, FightAction::Combo, FightAction::Shield,
                          FightAction::Pause})
        EXPECT_EQ(s.action(actionOf(a)).axis, nullptr) << s.actionName(actionOf(a));
}

// Written by the game before its actions left the engine: the same names and the same layout.
constexpr const char* kStoredFile = R"({
  "version": 1,
  "musicVolume": 3,
  "effectsVolume": 7,
  "fullscreen": true,
  "graphics": "low",
  "bindings": {
    "MoveUp": {
      "key": "Up",
      "pad": "DpadUp"
    },
    "MoveDown": {
      "key": "S",
      "pad": "DpadDown"
    },
    "MoveLeft": {
      "key": "A",
      "pad": "DpadLeft"
    },
    "MoveRight": {
      "key": "D",
      "pad": "DpadRight"
    },
    "Punch1": {
      "key": "U",
      "pad": "X"
    },
    "Punch2": {
      "key": "K",
      "pad": "Y"
    },
    "Combo": {
      "key": "L",
      "pad": "B"
    },
    "Shield": {
      "key": "Space",
      "pad": "RightShoulder"
    },
    "Pause": {
      "key": "Escape",
      "pad": "Start"
    }
  }
}
)";

// Reads the stored text, checks each value, then writes it out again. Both halves matter: a value
// could be read wrongly and still be written back as it came.
TEST(FightActions, AStoredSettingsFileReadsBackWithItsBindingsAndIsWrittenTheSame) {
    Settings s(game::fightActions());
    std::string error;
    std::vector<std::string> warnings;
    ASSERT_TRUE(s.parse(kStoredFile, error, &warnings)) << error;
    // The message is evaluated only if the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_EQ(s.musicVolume(), 3);
    EXPECT_EQ(s.effectsVolume(), 7);
    EXPECT_TRUE(s.fullscreen());
    EXPECT_EQ(s.graphics(), Settings::Graphics::Low);
    // Three bindings differ from the defaults: MoveUp on Up instead of W, Punch1 on U instead of
    // J, and Shield on RightShoulder instead of A. They show that the file's values replaced the
    // defaults.
    struct Case {
        FightAction action;
        const char* key;
        const char* pad;
    } cases[] = {
        {FightAction::MoveUp, "Up", "DpadUp"},    {FightAction::MoveDown, "S", "DpadDown"},
        {FightAction::MoveLeft, "A", "DpadLeft"}, {FightAction::MoveRight, "D", "DpadRight"},
        {FightAction::Punch1, "U", "X"},          {FightAction::Punch2, "K", "Y"},
        {FightAction::Combo, "L", "B"},           {FightAction::Shield, "Space", "RightShoulder"},
        {FightAction::Pause, "Escape", "Start"},
    };
    for (const Case& c : cases) {
        // Compared by name, so this also fixes the spelling that goes into the file, "Space" and
        // not "space".
        EXPECT_EQ(engine::input::keyName(s.binding(actionOf(c.action)).key), c.key)
            << s.actionName(actionOf(c.action));
        EXPECT_EQ(engine::input::padButtonName(s.binding(actionOf(c.action)).padButton), c.pad)
            << s.actionName(actionOf(c.action));
    }
    // Written the same, with the settings added since (at their defaults) before the bindings.
    std::string written = kStoredFile;
    // The searched text includes the two spaces of indentation, so the new lines land at the start
    // of the bindings line and leave its indentation whole.
    written.insert(written.find("  \"bindings\""),
                   "  \"shield\": \"hold\",\n  \"cameraShake\": \"full\",\n  \"hitFlash\": \"full\",\n"
                   "  \"textSize\": 100,\n  \"gameSpeed\": 100,\n  \"leftHanded\": false,\n"
                   "  \"largeButtons\": false,\n");
    // The whole text is compared, so the order of entries, the indentation and the final line
    // break all count.
    EXPECT_EQ(s.toJson(), written);
}

}  // namespace
