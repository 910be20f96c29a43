// The content JSON reader: every value keeps its line and column, a bad text names its place.
#include <gtest/gtest.h>

#include <string>

#include "core/Json.h"

namespace {

using namespace engine;

TEST(Json, ReportsLineAndColumnAndRefusesDeepNesting) {
    JsonValue v;
    std::string err;
    // The second comma of the pair stands at column 14: the key, colon, spaces and bracket fill
    // columns 1 to 8, and "1, 2," runs to 13.
    EXPECT_FALSE(parseJson("{\n  \"a\": [1, 2,,]\n}", v, err));
    EXPECT_EQ(err, "line 2, column 14: unexpected character ','") << err;
    std::string deep(200, '[');
    // None of the 200 brackets is closed, so the depth limit has to trip before the end of the
    // text does.
    EXPECT_FALSE(parseJson(deep, v, err));
    EXPECT_NE(err.find("nesting too deep"), std::string::npos);
    EXPECT_TRUE(parseJson("{\"k\": \"\\u00e9\", \"n\": -1.5e2}", v, err)) << err;
    EXPECT_EQ(v.find("n")->number, -150.0);
}

TEST(Json, EveryValueKeepsItsLineAndColumn) {
    JsonValue v;
    JsonError err;
    ASSERT_TRUE(parseJson("{\"a\": 1,\n  \"b\": [true,\n\t\"x\"]}", v, err)) << err.message;
    EXPECT_EQ(v.line, 1);
    EXPECT_EQ(v.column, 1);
    EXPECT_EQ(v.find("a")->column, 7);
    const JsonValue& b = *v.find("b");
    EXPECT_EQ(b.line, 2);
    EXPECT_EQ(b.column, 8);
    EXPECT_EQ(b.items[0].column, 9);
    EXPECT_EQ(b.items[1].line, 3);
    // The tab before "x" counts as one column.
    EXPECT_EQ(b.items[1].column, 2);
    EXPECT_FALSE(parseJson("{\"a\": 1,\n \"a\": 2}", v, err));
    // The place named is where the second key starts, not its value or the first key.
    EXPECT_EQ(err.describe("f.json"), "f.json:2:2: (syntax): duplicate key 'a'");
}

}  // namespace
