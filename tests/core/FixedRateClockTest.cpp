#include "core/FixedRateClock.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Frames run over `pictures` displayed frames of `hz`, and the largest number in one picture.
struct Shown {
    long frames = 0;
    int most = 0;
    int fewest = 1 << 30;
};

Shown display(double hz, int pictures, double step = 1.0 / 60.0, double speed = 1.0) {
    engine::FixedRateClock clock(step);
    clock.setSpeed(speed);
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

// A slower game runs fewer frames of the same length in the same real time: ten real seconds at
// 50% are five world seconds, on any display.
TEST(FixedRateClock, ASlowerSpeedRunsFewerFramesOfTheSameLength) {
    for (const double speed : {1.0, 0.85, 0.7, 0.5})
        for (const double hz : {30.0, 60.0, 144.0}) {
            SCOPED_TRACE(testing::Message() << speed << " at " << hz << " Hz");
            const Shown r = display(hz, static_cast<int>(10 * hz), 1.0 / 60.0, speed);
            EXPECT_NEAR(r.frames, 600 * speed, 1);
            EXPECT_LE(r.most, hz <= 30 ? 2 : 1) << "never a burst of frames";
        }
    engine::FixedRateClock clock(1.0 / 60.0);
    clock.setSpeed(0.5);
    clock.setSpeed(0.0);
    clock.setSpeed(-1.0);
    EXPECT_EQ(clock.speed(), 0.5) << "a speed not above 0 is refused";
    EXPECT_EQ(clock.step(), 1.0 / 60.0) << "the world's frame keeps its length";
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

// What a front end really feeds the clock: intervals read from a nanosecond clock (1/30 s shows as
// 33,333,333 ns, never the exact third), against the console's frame time, a float. Whatever
// the rounding, a display whose rate is a whole multiple of the world's runs the same number of
// frames every picture and owes nothing: no frame is carried from one picture to the next for ever,
// which would show every state one picture late and, now and then, two states in one picture.
TEST(FixedRateClock, NanosecondReadingsOfAWholeMultipleRunEvenlyForEver) {
    struct Case {
        float step;
        long long intervalNs;
        int frames;  // every picture
    };
    for (const Case c :
         {Case{1.f / 60.f, 33'333'333, 2}, Case{1.f / 60.f, 33'333'334, 2}, Case{1.f / 60.f, 16'666'666, 1},
          Case{1.f / 60.f, 16'666'667, 1}, Case{1.f / 30.f, 33'333'333, 1}, Case{1.f / 30.f, 33'333'334, 1},
          Case{1.f / 60.f, 50'000'000, 3}, Case{1.f / 120.f, 16'666'666, 2}}) {
        SCOPED_TRACE(testing::Message() << c.intervalNs << " ns a picture, step " << c.step);
        engine::FixedRateClock clock(c.step);
        int uneven = 0;
        double mostCarried = 0.0;
        for (int k = 0; k < 200'000; ++k) {  // almost two hours at 30 pictures a second
            if (clock.advance(static_cast<double>(c.intervalNs) * 1e-9) != c.frames) ++uneven;
            mostCarried = std::max(mostCarried, clock.alpha());
        }
        EXPECT_EQ(uneven, 0);
        EXPECT_LT(mostCarried, 0.01);
    }
}

// Intervals taken as differences of a nanosecond clock's readings at any rate: over a long run the
// world keeps to real time, neither gaining nor losing a frame, and what it carries stays below one.
TEST(FixedRateClock, NanosecondReadingsKeepToRealTime) {
    for (const double hz : {30.0, 50.0, 59.94, 60.0, 75.0, 120.0, 144.0, 165.0, 240.0}) {
        SCOPED_TRACE(hz);
        const float step = 1.f / 60.f;
        engine::FixedRateClock clock(step);
        long long previous = 0;
        long frames = 0;
        const int pictures = static_cast<int>(hz * 600);  // ten minutes
        for (int k = 1; k <= pictures; ++k) {
            const long long now = static_cast<long long>(k * 1e9 / hz);  // truncated, as clocks read
            frames += clock.advance(static_cast<double>(now - previous) * 1e-9);
            previous = now;
            ASSERT_LT(clock.alpha(), 1.0) << "picture " << k;
        }
        EXPECT_NEAR(static_cast<double>(frames), previous * 1e-9 / static_cast<double>(step), 1.0);
    }
}

// Hit-stop: a hold of N frames runs no world frame for N frames' worth of pictures, then the world
// runs on at its rate; a slow-down after it runs the world at its fraction for that real time. At
// any display rate the frames lost are exactly the held ones and the slowed share, no more.
TEST(FixedRateClock, AHoldStopsTheWorldForItsFramesThenASlowDownForItsTime) {
    struct Case {
        double hz;
        int hold;
        double slowSeconds, slowSpeed;
    };
    for (const Case c : {Case{60.0, 4, 0.0, 1.0}, Case{144.0, 4, 0.0, 1.0}, Case{30.0, 5, 0.0, 1.0},
                         Case{60.0, 9, 0.5, 0.35}, Case{120.0, 9, 0.5, 0.35}}) {
        SCOPED_TRACE(c.hz);
        engine::FixedRateClock clock(1.0 / 60.0), plain(1.0 / 60.0);
        clock.hold(c.hold, c.slowSeconds, c.slowSpeed);
        EXPECT_TRUE(clock.holding());
        int frames = 0, plainFrames = 0, firstFrameAt = -1;
        const int pictures = static_cast<int>(c.hz * 2);  // two seconds
        for (int k = 0; k < pictures; ++k) {
            const int n = clock.advance(1.0 / c.hz);
            if (n > 0 && firstFrameAt < 0) firstFrameAt = k;
            frames += n;
            plainFrames += plain.advance(1.0 / c.hz);
        }
        // Still for the held frames' time; then the first world frame is due one frame's time on
        // (at the slowed speed when slowed).
        const double picturesPerFrame = c.hz / 60.0;
        const double after = c.slowSeconds > 0.0 ? 1.0 / c.slowSpeed : 1.0;
        EXPECT_GE(firstFrameAt, static_cast<int>(c.hold * picturesPerFrame));
        EXPECT_LE(firstFrameAt, static_cast<int>((c.hold + after) * picturesPerFrame));
        const double lost = c.hold + c.slowSeconds * (1.0 - c.slowSpeed) * 60.0;
        EXPECT_NEAR(plainFrames - frames, lost, 1.0);
        EXPECT_FALSE(clock.holding());
    }
}

}  // namespace
