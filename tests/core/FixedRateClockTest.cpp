#include "core/FixedRateClock.h"

#include <gtest/gtest.h>

namespace {

// Frames run over `pictures` displayed frames of `hz`, and the largest number in one picture.
struct Shown {
    long frames = 0;
    int most = 0;
    int fewest = 1 << 30;
};

Shown display(double hz, int pictures, double step = 1.0 / 60.0) {
    engine::FixedRateClock clock(step);
    Shown r;
    for (int k = 0; k < pictures; ++k) {
        const int n = clock.advance(1.0 / hz);
        r.frames += n;
        r.most = std::max(r.most, n);
        r.fewest = std::min(r.fewest, n);
    }
    return r;
}

TEST(FixedRateClock, TenSecondsOfAnyDisplayRunTheSameFrames) {
    struct Case {
        double hz;
        int most, fewest;
    };
    for (const Case c : {Case{30, 2, 2}, Case{60, 1, 1}, Case{144, 1, 0}, Case{50, 2, 1}, Case{20, 3, 3}}) {
        SCOPED_TRACE(c.hz);
        const Shown r = display(c.hz, static_cast<int>(10 * c.hz));
        EXPECT_NEAR(r.frames, 600, 1);
        EXPECT_EQ(r.most, c.most);
        EXPECT_EQ(r.fewest, c.fewest);
    }
}

TEST(FixedRateClock, AStallRunsAHandfulOfFramesAndDropsTheRest) {
    engine::FixedRateClock clock(1.0 / 60.0, 5);
    EXPECT_EQ(clock.advance(2.0), 5);
    EXPECT_EQ(clock.alpha(), 0.0);
    // Afterwards play goes on at the normal rate, with nothing owed.
    EXPECT_EQ(clock.advance(1.0 / 60.0), 1);
}

TEST(FixedRateClock, CarriesPartsOfAFrameOver) {
    engine::FixedRateClock clock(0.1);
    EXPECT_EQ(clock.advance(0.04), 0);
    EXPECT_NEAR(clock.alpha(), 0.4, 1e-9);
    EXPECT_EQ(clock.advance(0.07), 1);
    EXPECT_NEAR(clock.alpha(), 0.1, 1e-9);
    EXPECT_EQ(clock.advance(-5.0), 0);  // time never runs back
    clock.reset();
    EXPECT_EQ(clock.alpha(), 0.0);
    clock.setStep(0.05);
    EXPECT_EQ(clock.advance(0.1), 2);
}

}  // namespace
