// SPDX-License-Identifier: GPL-2.0-or-later
#include "UI/TickCounter.h"

#include <gtest/gtest.h>

namespace {
    // Checks how TickCounter turns elapsed nanoseconds into whole ticks, using a clock that stands
    // still until a test moves it. The fixture installs that clock and starts the counter, and
    // updateAfter() moves the time and returns the ticks then due. The tests cover the immediate
    // first tick, the cap, the kept remainder, early ticks and a clock that runs backwards.
    int64_t gFakeNow;
    int64_t fakeClock() noexcept {
        return gFakeNow;
    }

    class TickCounterTest : public ::testing::Test {
    protected:
        void SetUp() override {
            // Far enough above zero that moving the clock back by 5 s still leaves a positive
            // time.
            gFakeNow = 1'000'000'000'000;
            TickCounter::gpClockFunc = &fakeClock;
            TickCounter::init();
        }

        void TearDown() override {
            TickCounter::shutdown();
            TickCounter::gpClockFunc = &TickCounter::monotonicClockNanoseconds;
        }

        uint32_t updateAfter(const int64_t elapsedNs) {
            gFakeNow += elapsedNs;
            return TickCounter::update();
        }
    };
}

TEST_F(TickCounterTest, FirstUpdateAlwaysGivesOneTick) {
    EXPECT_EQ(TickCounter::update(), 1u);
    EXPECT_EQ(updateAfter(0), 0u);

    // After a re-init the first update ticks at once again, whatever the clock did meanwhile
    TickCounter::init();
    gFakeNow -= 5'000'000'000;
    EXPECT_EQ(TickCounter::update(), 1u);
}

TEST_F(TickCounterTest, StallIsCappedAtTenTicksAndTheRestDropped) {
    TickCounter::update();
    // One second is about 60 ticks. Were the 50 above the cap kept as a balance, the later update
    // after a single tick's time would return more than 1.
    EXPECT_EQ(updateAfter(1'000'000'000), 10u);
    EXPECT_LT(TickCounter::gUnsimulatedNanoSeconds, TickCounter::NS_PER_TICK);
    EXPECT_EQ(updateAfter(TickCounter::NS_PER_TICK), 1u);
}

TEST_F(TickCounterTest, WholeTicksKeepTheRemainder) {
    TickCounter::update();
    EXPECT_EQ(updateAfter(3 * TickCounter::NS_PER_TICK + 1000), 3u);
    EXPECT_EQ(TickCounter::gUnsimulatedNanoSeconds, 1000);
}

TEST_F(TickCounterTest, TickRunsEarlyAboveThresholdOnly) {
    TickCounter::update();
    EXPECT_EQ(updateAfter(14'000'000), 0u);    // below 85% of a tick

    TickCounter::init();
    TickCounter::update();
    // 15 ms is 90% of the 16.67 ms tick, so it runs early and the missing 1.67 ms is owed.
    EXPECT_EQ(updateAfter(15'000'000), 1u);    // early tick: balance goes negative
    EXPECT_EQ(TickCounter::gUnsimulatedNanoSeconds, 15'000'000 - TickCounter::NS_PER_TICK);
    EXPECT_NEAR((double) TickCounter::gUnsimulatedNanoSeconds, -1'666'666.0, 1.0);
}

TEST_F(TickCounterTest, ClockGoingBackwardsIsPaidBackFirst) {
    TickCounter::update();
    EXPECT_EQ(updateAfter(-50'000'000), 0u);
    EXPECT_EQ(TickCounter::gUnsimulatedNanoSeconds, -50'000'000);
    EXPECT_EQ(updateAfter(50'000'000), 0u);
    EXPECT_EQ(updateAfter(TickCounter::NS_PER_TICK), 1u);
}
