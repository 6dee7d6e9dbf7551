// SPDX-License-Identifier: GPL-2.0-or-later
#include "UI/GameLoop.h"
#include "UI/TickCounter.h"
#include "Platform/Input.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
    // A clock that moves 3.5 ticks per reading, so frames after the first run 3 or 4 ticks
    int64_t gFakeNow;
    int64_t fastClock() noexcept {
        gFakeNow += TickCounter::NS_PER_TICK * 7 / 2;
        return gFakeNow;
    }

    struct DrawCall {
        bool bPresent;
        bool bSave;
        uint32_t ticksSoFar;
    };
    std::vector<DrawCall> gDrawCalls;
    uint32_t gTicksRun;
    uint32_t gEndOnTick;
    gameaction_e gEndAction;
    uint32_t gNumStarts, gNumStops;

    void onStart() {
        ++gNumStarts;
    }
    void onStop() {
        ++gNumStops;
    }

    gameaction_e countingTicker() {
        ++gTicksRun;
        return (gTicksRun == gEndOnTick) ? gEndAction : ga_nothing;
    }

    gameaction_e warpingTicker() {
        ++gTicksRun;

        if (gTicksRun == gEndOnTick) {
            gGameAction = ga_warped;
        }

        return ga_nothing;
    }

    void recordingDrawer(const bool bPresent, const bool bSave) {
        gDrawCalls.push_back({ bPresent, bSave, gTicksRun });
    }

    class GameLoopTest : public ::testing::Test {
    protected:
        void SetUp() override {
            gFakeNow = 0;
            TickCounter::gpClockFunc = &fastClock;
            gDrawCalls.clear();
            gTicksRun = 0;
            gEndOnTick = 0;
            gEndAction = ga_nothing;
            gNumStarts = 0;
            gNumStops = 0;
        }

        void TearDown() override {
            TickCounter::gpClockFunc = &TickCounter::monotonicClockNanoseconds;
        }
    };
}

TEST_F(GameLoopTest, FirstFrameRunsOneTickAndAnEndingTickStopsTheFrame) {
    gEndOnTick = 2;    // the second frame has 3 ticks due: only its first one runs
    gEndAction = ga_completed;
    EXPECT_EQ(RunGameLoop(onStart, onStop, countingTicker, recordingDrawer), ga_completed);

    EXPECT_EQ(gNumStarts, 1u);
    EXPECT_EQ(gNumStops, 1u);
    EXPECT_EQ(gTicksRun, 2u);
    EXPECT_EQ(gTotalGameTicks, 2u);
    ASSERT_EQ(gDrawCalls.size(), 2u);
    EXPECT_EQ(gDrawCalls[0].ticksSoFar, 1u);
    EXPECT_FALSE(gDrawCalls[0].bSave);
    EXPECT_TRUE(gDrawCalls[1].bPresent);
    EXPECT_TRUE(gDrawCalls[1].bSave);    // the last frame is kept for the next screen's wipe
}

TEST_F(GameLoopTest, WarpPostedByGameCodeEndsTheScreen) {
    gEndOnTick = 5;
    EXPECT_EQ(RunGameLoop(nullptr, nullptr, warpingTicker, recordingDrawer), ga_warped);
    EXPECT_EQ(gTicksRun, 8u);    // 1, then 3, then 4 due: the warp on tick 5 lets the rest of that frame run
    ASSERT_FALSE(gDrawCalls.empty());
    EXPECT_TRUE(gDrawCalls.back().bSave);

    // The next screen starts with no action posted
    EXPECT_EQ(
        RunGameLoop(
            nullptr, nullptr, []() { return ga_died; }, nullptr),
        ga_died);
    EXPECT_EQ(gGameAction, ga_nothing);
}

namespace {
    // A clock that moves on 50 microseconds per reading (the loop's own work) and by every sleep
    int64_t gSlowNow;
    int64_t gTotalSlept;
    uint32_t gNumSleeps;
    std::vector<int64_t> gTickTimes;

    int64_t slowClock() noexcept {
        gSlowNow += 50000;
        return gSlowNow;
    }

    void fakeSleepUntil(const int64_t deadline) noexcept {
        gNumSleeps += 1;

        if (deadline > gSlowNow) {
            gTotalSlept += deadline - gSlowNow;
            gSlowNow = deadline;
        }
    }

    gameaction_e timedTicker() {
        gTickTimes.push_back(gSlowNow);
        return (gTickTimes.size() == 120) ? ga_completed : ga_nothing;
    }
}

// While no tick is due the loop sleeps until it is due, once between ticks, and ticks keep their 1/60 s
// rhythm
TEST_F(GameLoopTest, IdleTimeIsSleptAndTicksStaySteady) {
    gSlowNow = 0;
    gTotalSlept = 0;
    gNumSleeps = 0;
    gTickTimes.clear();
    TickCounter::gpClockFunc = &slowClock;
    gpSleepUntilFunc = &fakeSleepUntil;
    EXPECT_EQ(RunGameLoop(nullptr, nullptr, timedTicker, nullptr), ga_completed);
    gpSleepUntilFunc = &sleepUntilForReal;
    ASSERT_EQ(gTickTimes.size(), 120u);
    EXPECT_EQ(gNumSleeps, 119u);

    // Each tick after the first starts between the early-tick threshold and the end of its 1/60 s
    for (size_t i = 2; i < gTickTimes.size(); ++i) {
        const int64_t gap = gTickTimes[i] - gTickTimes[i - 1];
        EXPECT_GE(
            gap, TickCounter::NS_PER_TICK - (TickCounter::NS_PER_TICK - TickCounter::ADVANCE_SIMULATE_TICK_THRESHOLD))
            << i;
        EXPECT_LE(
            gap, TickCounter::NS_PER_TICK + (TickCounter::NS_PER_TICK - TickCounter::ADVANCE_SIMULATE_TICK_THRESHOLD))
            << i;
    }

    const int64_t elapsed = gTickTimes.back() - gTickTimes.front();
    EXPECT_NEAR((double) elapsed, 119.0 * TickCounter::NS_PER_TICK, 2.0 * TickCounter::NS_PER_TICK);

    // The time between ticks is slept, not spent spinning
    EXPECT_GT((double) gTotalSlept, 0.98 * (double) elapsed);
}

// The real sleep wakes at its deadline on the monotonic clock, not before; a deadline already passed
// does not sleep
TEST(GameLoopSleep, WakesAtTheDeadline) {
    const int64_t start = TickCounter::monotonicClockNanoseconds();
    sleepUntilForReal(start + 3000000);
    EXPECT_GE(TickCounter::monotonicClockNanoseconds(), start + 3000000);

    const int64_t before = TickCounter::monotonicClockNanoseconds();
    sleepUntilForReal(before - 1000000000);
    EXPECT_LT(TickCounter::monotonicClockNanoseconds() - before, 500000000);
}

TEST_F(GameLoopTest, QuitEndsTheScreenBeforeAnyTickAndRunsStop) {
    Input::requestQuit();
    EXPECT_EQ(RunGameLoop(onStart, onStop, countingTicker, recordingDrawer), ga_quit);
    EXPECT_EQ(gTicksRun, 0u);
    EXPECT_TRUE(gDrawCalls.empty());
    EXPECT_EQ(gNumStops, 1u);
    Input::shutdown();
    EXPECT_FALSE(Input::isQuitRequested());
}

TEST_F(GameLoopTest, ARunLimitedToTicksRunsExactlyThatMany) {
    // Frames of 1, 3 and 3 or 4 ticks: a limit of 6 falls inside the third frame, whose last ticks do not run
    gRunTicksElapsed = 0;
    gQuitAfterRunTicks = 6;
    EXPECT_EQ(RunGameLoop(nullptr, nullptr, countingTicker, recordingDrawer), ga_quit);
    gQuitAfterRunTicks = 0;
    Input::shutdown();

    EXPECT_EQ(gTicksRun, 6u);
    ASSERT_EQ(gDrawCalls.size(), 3u);
    EXPECT_EQ(gDrawCalls.back().ticksSoFar, 6u);
}
