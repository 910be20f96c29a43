// The camera's critically damped step and its angle clamp, as tables of cases.
#include <gtest/gtest.h>

#include "combat/PlayerCamera.h"

namespace {

using game::PlayerCamera;

struct ScalarCase {
    float current, goal, velocity, time, dt;
    float result, velocityAfter;
};

// One frame from 0 towards 10 with a 0.15 s damping time, against the polynomial written out.
TEST(DampTowards, ScalarFollowsThePolynomial) {
    const float omega = 2.f / 0.15f, k = omega / 60.f;
    const float e = 1.f / (1.f + k + 0.48f * k * k + 0.235f * k * k * k);
    const float t = omega * -10.f / 60.f;
    float v = 0.f;
    float r = PlayerCamera::DampTowards(0.f, 10.f, v, 0.15f, 1.f / 60.f);
    EXPECT_FLOAT_EQ(r, 10.f + (-10.f + t) * e);
    EXPECT_FLOAT_EQ(v, -omega * t * e);
    // A damping time of 0 is taken as 0.0001: one frame lands all but on the goal.
    v = 0.f;
    EXPECT_NEAR(PlayerCamera::DampTowards(0.f, 10.f, v, 0.f, 1.f / 60.f), 10.f, 1e-3f);
}

TEST(DampTowards, ScalarTable) {
    const ScalarCase cases[] = {
        // already there: stays, no velocity
        {5.f, 5.f, 0.f, 0.15f, 1.f / 60.f, 5.f, 0.f},
        // no frame time (paused): holds still, velocity kept
        {2.f, 10.f, 3.f, 0.15f, 0.f, 2.f, 3.f},
        // a velocity that would carry it past the goal stops at the goal
        {9.9f, 10.f, 100.f, 0.15f, 1.f / 60.f, 10.f, 0.f},
        // the same from above
        {10.1f, 10.f, -100.f, 0.15f, 1.f / 60.f, 10.f, 0.f},
    };
    for (const ScalarCase& c : cases) {
        float v = c.velocity;
        float r = PlayerCamera::DampTowards(c.current, c.goal, v, c.time, c.dt);
        EXPECT_FLOAT_EQ(r, c.result) << c.current << " -> " << c.goal;
        EXPECT_FLOAT_EQ(v, c.velocityAfter) << c.current << " -> " << c.goal;
    }
}

TEST(DampTowards, ScalarSettlesWithoutOvershoot) {
    for (float goal : {10.f, -10.f}) {
        float x = 0.f, v = 0.f;
        for (int k = 0; k < 240; ++k) {
            x = PlayerCamera::DampTowards(x, goal, v, 0.15f, 1.f / 60.f);
            EXPECT_LE(x * (goal > 0 ? 1.f : -1.f), 10.f) << "frame " << k;
        }
        EXPECT_NEAR(x, goal, 1e-3f);
    }
}

// The no-overshoot rule compares with the goal: a value that starts at the goal, with a velocity,
// moves off it and is not snapped back (goal - current is 0, which is "not above").
TEST(DampTowards, ScalarRuleUsesTheSignOfTheGap) {
    float v = 5.f;
    float r = PlayerCamera::DampTowards(10.f, 10.f, v, 0.15f, 1.f / 60.f);
    EXPECT_GT(r, 10.f);
    EXPECT_GT(v, 0.f);
}

struct VectorCase {
    engine::Vec3 current, goal, velocity;
    bool snapped;  // ends exactly on the goal with zero velocity
};

TEST(DampTowards, VectorTable) {
    const VectorCase cases[] = {
        {{0, 0, 0}, {1, 2, 3}, {0, 0, 0}, false},
        {{1, 2, 3}, {1, 2, 3}, {0, 0, 0}, true},
        // the overshoot test is one dot product over all three axes
        {{0.99f, 0, 0}, {1, 0, 0}, {100, 0, 0}, true},
        // overshooting on one axis while far on another does not snap when the dot product is <= 0
        {{0.99f, 0, -5}, {1, 0, 0}, {100, 0, 0}, false},
    };
    for (const VectorCase& c : cases) {
        engine::Vec3 v = c.velocity;
        engine::Vec3 r = PlayerCamera::DampTowards(c.current, c.goal, v, 0.1f, 1.f / 60.f);
        if (c.snapped) {
            EXPECT_EQ(r, c.goal);
            EXPECT_EQ(v, engine::Vec3(0.f));
        } else {
            EXPECT_NE(r, c.goal);
            // each axis follows the scalar formula, without the scalar snap
            for (int a = 0; a < 3; ++a) {
                const float omega = 20.f, k = omega / 60.f;
                const float e = 1.f / (1.f + k + 0.48f * k * k + 0.235f * k * k * k);
                const float gap = c.current[a] - c.goal[a];
                const float t = (c.velocity[a] + omega * gap) / 60.f;
                EXPECT_FLOAT_EQ(r[a], c.goal[a] + (gap + t) * e) << "axis " << a;
                EXPECT_FLOAT_EQ(v[a], (c.velocity[a] - omega * t) * e) << "axis " << a;
            }
        }
    }
}

TEST(ClampAngle, Table) {
    struct Case {
        float angle, min, max, result;
    };
    const Case cases[] = {
        {350.f, -40.f, 60.f, 60.f},   // a slight upward look read as 350 is not wrapped
        {-10.f, -40.f, 60.f, -10.f},  // inside the limits
        {-40.f, -40.f, 60.f, -40.f},  // on the limits
        {60.f, -40.f, 60.f, 60.f},       {-50.f, -40.f, 60.f, -40.f},
        {360.f, -400.f, 400.f, 360.f},    // exactly 360 is not above 360
        {361.f, -400.f, 400.f, 1.f},      // above 360: once
        {800.f, -1000.f, 1000.f, 440.f},  // only once
        {-361.f, -400.f, 400.f, -1.f},    // below -360: once
        {-360.f, -400.f, 400.f, -360.f}, {-800.f, -1000.f, 1000.f, -440.f},
        {-370.f, -40.f, 60.f, -10.f},  // wrapped, then clamped
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(PlayerCamera::ClampAngle(c.angle, c.min, c.max), c.result) << c.angle;
}

}  // namespace
