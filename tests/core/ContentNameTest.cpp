// One rule for every content name: plain names only, so no name from a scene file or the console
// can open a file outside the content folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ContentName.h"

namespace {

TEST(ContentName, PlainNamesOnly) {
    for (const char* good : {"Gameplay", "level0", "fight_music", "hit-react", "A", "0"}) {
        std::string error;
        EXPECT_TRUE(engine::checkContentName("scene", good, error)) << good;
        EXPECT_EQ(error, "");
    }
    const std::string longest(64, 'x');
    std::string error;
    EXPECT_TRUE(engine::checkContentName("scene", longest, error));
    for (const std::string& bad : std::vector<std::string>{
             "", "..", "../etc/passwd", "/etc/passwd", "anim/fighter", "a\\b", "fighter.json", "two words",
             "caf\xc3\xa9", longest + "x", std::string("a\0b", 3)}) {
        EXPECT_FALSE(engine::checkContentName("sound", bad, error)) << bad;
        EXPECT_EQ(error.rfind("bad sound name '" + bad + "': ", 0), 0u) << error;
    }
}

}  // namespace
