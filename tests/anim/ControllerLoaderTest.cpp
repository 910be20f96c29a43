// Bad controller files are refused with a message a content author can act on: file, line,
// column and field.
#include <gtest/gtest.h>

#include "AnimTestSupport.h"

using engine::anim::parseController;

namespace {

const char* kGood = R"({
  "entry": "Idle",
  "parameters": [ {"name": "Go", "type": "trigger"} ],
  "clips": [ {"name": "idle", "length": 1.0, "keyframes": [ {"time": 0} ]} ],
  "states": [ {"name": "Idle", "clip": "idle"}, {"name": "Move", "clip": "idle"} ],
  "transitions": [
    {"from": "Idle", "to": "Move", "conditions": ["Go"]}
  ]
})";

// Replaces the first match only, in a copy, so kGood stays intact for the next case. A pattern
// that no longer occurs fails the test here; otherwise the case would go on with an unbroken text
// and fail with a misleading message.
std::string withReplaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(ControllerLoader, AcceptsAValidFile) {
    auto result = parseController(kGood, "good.json");
    ASSERT_TRUE(result.ok()) << result.error;
    // Transitions refer to states by index in the order of the states list: Move comes second, so
    // its index is 1.
    EXPECT_EQ(result.controller->transitions.at(0).to, 1);
}

TEST(ControllerLoader, RefusesBadFilesNamingFileLineAndField) {
    struct Case {
        const char* what;
        std::string text;
        const char* expected;  // substring of the error
    };
    // Positions count from 1 and point at the value, not its key: the misspelt "lenght" is
    // reported at column 41, where 1.0 stands. A missing field has no value to point at, so it
    // gets the start of the object that lacks it, 1:1 for entry. Cases without a position check
    // only the field path and the reason.
    const std::vector<Case> cases = {
        {"syntax", withReplaced(kGood, "\"Go\", \"type\"", "\"Go\" \"type\""), "bad.json:3:"},
        {"unknown target state", withReplaced(kGood, "\"to\": \"Move\"", "\"to\": \"Mvoe\""),
         "bad.json:7:28: transitions[0].to: unknown state 'Mvoe'"},
        {"unknown source state", withReplaced(kGood, "\"from\": \"Idle\"", "\"from\": \"Nowhere\""),
         "bad.json:7:14: transitions[0].from: unknown state 'Nowhere'"},
        {"unknown parameter", withReplaced(kGood, "[\"Go\"]", "[\"Stop\"]"),
         "bad.json:7:51: transitions[0].conditions[0]: unknown parameter 'Stop'"},
        {"bool used as trigger", withReplaced(kGood, "\"type\": \"trigger\"", "\"type\": \"bool\""),
         "transitions[0].conditions[0]: 'Go' is a bool"},
        {"unknown field", withReplaced(kGood, "\"length\": 1.0", "\"lenght\": 1.0"),
         "bad.json:4:41: clips[0].lenght: unknown field"},
        {"unknown clip",
         withReplaced(kGood, "\"clip\": \"idle\"}, {\"name\": \"Move\"",
                      "\"clip\": \"x\"}, {\"name\": \"Move\""),
         "states[0].clip: unknown clip 'x'"},
        {"transition that never waits", withReplaced(kGood, ", \"conditions\": [\"Go\"]", ""),
         "transitions[0]: needs conditions or an exitTime"},
        {"wrong type", withReplaced(kGood, "\"length\": 1.0", "\"length\": \"long\""),
         "clips[0].length: expected a number"},
        {"keyframe past the end", withReplaced(kGood, "{\"time\": 0}", "{\"time\": 2}"),
         "clips[0].keyframes[0].time: is past the clip's length"},
        {"unknown limb",
         withReplaced(kGood, "{\"time\": 0}", "{\"time\": 0, \"limbs\": {\"Tail\": [0, 0, 0]}}"),
         "clips[0].keyframes[0].limbs.Tail: unknown limb 'Tail'"},
        // The place is that of the value as read, whatever escapes its key is written with.
        {"unknown limb with an escaped key",
         withReplaced(kGood, "{\"time\": 0}", "{\"time\": 0, \"limbs\": {\n \"T\\u0061il\": [0, 0, 0]}}"),
         "bad.json:5:15: clips[0].keyframes[0].limbs.Tail: unknown limb 'Tail'"},
        {"missing entry", withReplaced(kGood, "\"entry\": \"Idle\",", ""), "bad.json:1:1: entry: missing"},
        {"not an object", "[1, 2]", "bad.json:1:1: (top level): expected an object"},
        // Values too large to be meant, which would overflow once converted.
        {"crossfade of 2^31",
         withReplaced(kGood, "\"conditions\": [\"Go\"]",
                      "\"conditions\": [\"Go\"], \"crossfade\": 2147483648"),
         "bad.json:7:71: transitions[0].crossfade: too large (at most 3600)"},
        {"length of 1e308", withReplaced(kGood, "\"length\": 1.0", "\"length\": 1e308"),
         "bad.json:4:41: clips[0].length: too large"},
        {"limb angle of 1e99",
         withReplaced(kGood, "{\"time\": 0}", "{\"time\": 0, \"limbs\": {\"Head\": [0, 1e99, 0]}}"),
         "clips[0].keyframes[0].limbs.Head[1]: number out of range"},
    };
    for (const Case& c : cases) {
        auto result = parseController(c.text, "bad.json");
        EXPECT_FALSE(result.ok()) << c.what;
        // A refused text must leave no half-built controller behind for a caller to pick up.
        EXPECT_EQ(result.controller, nullptr);
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << c.what << "\n  got: " << result.error;
    }
}

// The error has to name the path, since there is no line or field to point to.
TEST(ControllerLoader, MissingFileIsAnErrorNotACrash) {
    auto result = engine::anim::loadControllerFile("/nonexistent/anim/fighter.json");
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("/nonexistent/anim/fighter.json"), std::string::npos);
}

// A keyframe starts from the one before it, or from its named pose if it has one, and then lays
// its own root and limbs on top. The second key lists only a root, so Head stays at 10. The third
// starts from "raised", which drops Head back to 0 and sets UpperArmR to 90, and then adds its own
// Spine of 5.
TEST(ControllerLoader, KeyframesCarryOverLimbsTheyDoNotList) {
    auto controller = animtest::parseOrFail(R"({
      "entry": "A",
      "poses": {"raised": {"limbs": {"UpperArmR": [90, 0, 0]}}},
      "clips": [ {"name": "c", "length": 1, "keyframes": [
        {"time": 0, "limbs": {"Head": [10, 0, 0]}},
        {"time": 0.5, "root": [0, -1, 0]},
        {"time": 1, "pose": "raised", "limbs": {"Spine": [5, 0, 0]}} ]} ],
      "states": [ {"name": "A", "clip": "c"} ]
    })");
    // parseOrFail records a failure but still returns, so the test must stop here before it uses a
    // null controller.
    ASSERT_TRUE(controller);
    const auto& keys = controller->clips[0].keyframes;
    EXPECT_EQ(keys[1].pose[animtest::bone("Head")].x, 10.0f);
    EXPECT_EQ(keys[1].pose.rootOffset.y, -1.0f);
    // A named pose replaces what was carried.
    EXPECT_EQ(keys[2].pose[animtest::bone("Head")].x, 0.0f);
    EXPECT_EQ(keys[2].pose[animtest::bone("UpperArmR")].x, 90.0f);
    EXPECT_EQ(keys[2].pose[animtest::bone("Spine")].x, 5.0f);
}

}  // namespace
