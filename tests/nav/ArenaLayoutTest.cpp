/*
 * Checks that arena layout JSON is read into a floor and boxes, and that bad input is refused with
 * a message giving file, line, column and field path. The refusal cases run through one table, so
 * a new rule needs just a row. The last test goes a step further and hands a valid layout to the
 * baker, which must refuse it when its box covers the floor.
 */
#include <gtest/gtest.h>

#include "ArenaLayout.h"
#include "NavBaker.h"

namespace {

using navbake::ArenaLayout;

TEST(ArenaLayout, ReadsTheSampleAndIgnoresSceneOnlyFields) {
    ArenaLayout layout;
    std::string error;
    ASSERT_TRUE(ArenaLayout::load(SAMPLE_ARENA, layout, error)) << error;
    EXPECT_FLOAT_EQ(layout.floor.size[0], 24.f);
    // Fatal on mismatch, because the next lines index boxes[1] and boxes[2].
    ASSERT_EQ(layout.boxes.size(), 3u);
    EXPECT_FLOAT_EQ(layout.boxes[1].center[0], 6.f);
    EXPECT_FALSE(layout.boxes[2].walkable);  // absent means blocking
}

TEST(ArenaLayout, RefusesBadLayoutsWithWhereAndWhy) {
    // This fragment is 49 characters long, and the columns below depend on it: after the opening
    // brace it fills columns 2 to 50, so in the "boxes": {} case the bad value starts at column
    // 62.
    const std::string floor = R"("floor": {"center": [0,0,0], "size": [10,0.2,10]})";
    struct Case {
        std::string text, expected;
    };
    // Each names the line and column of the value that is wrong (or of the object lacking a field).
    const Case cases[] = {
        {"{\n  \"floor\": {\n    \"center\": [0,0,0],,\n", "t.json:3:23: (syntax): expected a quoted key"},
        {"[]", "t.json:1:1: top level: expected an object"},
        {"{}", "t.json:1:1: top level: missing field \"floor\""},
        {R"({"floor": {"center": [0,0], "size": [1,1,1]}})",
         "t.json:1:22: floor.center: expected an array of 3 numbers"},
        {R"({"floor": {"center": [0,"a",0], "size": [1,1,1]}})",
         "t.json:1:25: floor.center: expected an array of 3"},
        {"{" + floor + R"(, "boxes": {}})", "t.json:1:62: boxes: expected an array"},
        {"{" + floor + R"(,
 "boxes": [{"center": [0,1,0], "size": [1,1,1]},
 {"center": [0,1,0]}]})",
         "t.json:3:2: boxes[1]: missing field \"size\""},
        {"{" + floor + R"(, "boxes": [{"center": [0,1,0], "size": [1,0,1]}]})",
         "t.json:1:91: boxes[0].size: every extent must be positive"},
        {"{" + floor + R"(, "boxes": [{"center": [0,1,0], "size": [1,1,1],
 "walkable": "no"}]})",
         "t.json:2:14: boxes[0].walkable: expected true or false"},
    };
    for (const Case& c : cases) {
        ArenaLayout layout;
        // No case describes seven boxes, so a count of 7 afterwards means parse did not touch the
        // output.
        layout.boxes.resize(7);
        std::string error;
        EXPECT_FALSE(ArenaLayout::parse(c.text, "t.json", layout, error)) << c.text;
        // rfind from position 0 matches only at the start, so an expected text may leave off the
        // message's tail.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "got: " << error;
        EXPECT_EQ(layout.boxes.size(), 7u) << "a refused layout must leave the output alone";
    }
}

TEST(NavBaker, RefusesAnArenaWithNothingWalkable) {
    ArenaLayout layout;
    std::string error;
    ASSERT_TRUE(ArenaLayout::parse(R"({"floor": {"center": [0,0,0], "size": [6,0.2,6]},
        "boxes": [{"center": [0,1,0], "size": [8,2,8]}]})",
                                   "t.json", layout, error));
    // Filled beforehand, so that the empty check below proves a failed bake clears old data.
    std::vector<unsigned char> data{1, 2, 3};
    EXPECT_FALSE(navbake::NavBaker::bake(layout, {}, data, error));
    EXPECT_NE(error.find("nothing is walkable"), std::string::npos) << error;
    EXPECT_TRUE(data.empty());
}

}  // namespace
