/*
 * Checks how the input object picks one value for a named axis from the hardware and from
 * registered on-screen controls, and how its control table behaves when entries leave or no more
 * fit. Input is a single shared object that keeps pointers to the controls, so each test starts
 * and ends with reset().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/Input.h"

using engine::input::AxisSource;
using engine::input::Input;

namespace {

// Holds two values so that a test can tell which index the input object asked for.
struct FakeControl : AxisSource {
    float values[2] = {0.f, 0.f};
    float axisValue(int which) const override { return values[which]; }
};

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override { Input::get().reset(); }
    void TearDown() override { Input::get().reset(); }
    Input& in = Input::get();
};

TEST_F(InputTest, PriorityRules) {
    struct Case {
        const char* what;
        float hardware;
        std::vector<float> controls;  // in registration order; empty: none registered
        float expected;
    };
    const Case cases[] = {
        {"hardware alone", 0.5f, {}, 0.5f},
        {"nothing anywhere", 0.f, {}, 0.f},
        {"non-zero hardware beats controls", -0.25f, {0.75f, 1.f}, -0.25f},
        {"first non-zero control", 0.f, {0.f, 0.6f, -0.9f}, 0.6f},
        {"earlier control wins", 0.f, {-0.3f, 0.6f}, -0.3f},
        {"all controls still", 0.f, {0.f, 0.f}, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        in.reset();
        // Sized once, before registration, because the input object keeps pointers to the elements
        // and a growing vector would move them.
        std::vector<FakeControl> controls(c.controls.size());
        for (std::size_t k = 0; k < controls.size(); ++k) {
            // Index 1 is used and index 0 stays zero, so an index lost on the way would read 0.
            controls[k].values[1] = c.controls[k];
            ASSERT_TRUE(in.registerControl("Vertical", &controls[k], 1));
        }
        in.setHardwareAxis("Vertical", c.hardware);
        EXPECT_FLOAT_EQ(in.axis("Vertical"), c.expected);
        EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.f);  // other names are untouched
    }
}

// Order decides which control wins. With the first gone, 0.2 leads; registered again, it goes to
// the back, so removing 0.2 leaves 0.3 ahead of 0.1.
TEST_F(InputTest, UnregisteringKeepsTheOrderOfTheRest) {
    FakeControl a, b, c;
    a.values[0] = 0.1f;
    b.values[0] = 0.2f;
    c.values[0] = 0.3f;
    for (FakeControl* f : {&a, &b, &c}) in.registerControl("LookX", f, 0);
    EXPECT_FALSE(in.registerControl("LookX", &a, 0)) << "the same source twice";
    in.unregisterControl("LookX", &a);
    EXPECT_FLOAT_EQ(in.axis("LookX"), 0.2f);
    in.registerControl("LookX", &a, 0);  // now last
    in.unregisterControl(&b);
    EXPECT_FLOAT_EQ(in.axis("LookX"), 0.3f);
    in.unregisterControl(&c);
    in.unregisterControl(&a);
    EXPECT_FALSE(in.hasControl("LookX"));
    EXPECT_EQ(in.controlCount(), 0);
}

TEST_F(InputTest, FullTablesRefuseWithoutBreakingWhatIsThere) {
    std::vector<FakeControl> many(Input::kMaxControls + 1);
    EXPECT_FALSE(in.registerControl(std::string(Input::kMaxNameLength + 1, 'x'), &many[0]));
    for (int k = 0; k < Input::kMaxControls; ++k) ASSERT_TRUE(in.registerControl("Horizontal", &many[k]));
    EXPECT_FALSE(in.registerControl("Horizontal", &many.back()));
    // Set after the refusal: the controls already in the table must still be read, here through
    // the default index 0.
    many[3].values[0] = 0.4f;
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.4f);
}

}  // namespace
